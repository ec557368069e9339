/*
 * Keeps the ranking tables and their file form. InsertRankEntry and CountRankEntries work on one
 * table in memory. Encoding and decoding both walk the same field order through ForEachField, so
 * reading and writing share one layout. Only the Sequence tables and clear flags are visited, so
 * the episode tables never reach the file.
 */
#include "files/Rankings.h"

#include <cstring>
#include <utility>

#include "files/Settings.h"
#include "files/SmallFiles.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"
#include "platform/sys/MemoryStream.h"

namespace {

using plat::JoinPath;

// Visits every stored field of the file in order, for reading and writing alike.
template <typename Fn>
void ForEachField(TRankings& r, Fn&& field) {
  for (int d = 0; d < kSequenceDifficulties; ++d) {
    // Records and stage values are copied as raw bytes, so the file layout is their in-memory
    // layout.
    for (TRankRecord& e : r.ByScore[d].Entries) field(&e, sizeof e);
    for (TRankRecord& e : r.ByTime[d].Entries) field(&e, sizeof e);
    for (TStageValues& v : r.ByScore[d].Stages) field(&v, sizeof v);
    for (TStageValues& v : r.ByTime[d].Stages) field(&v, sizeof v);
    for (bool& f : r.StageClearFlags[d]) {
      // Each flag travels as one byte. On write, b is left unchanged and f is reassigned its own
      // value; on read, the byte read into b becomes the flag.
      uint8_t b = f ? 1 : 0;
      field(&b, 1);
      f = b != 0;
    }
  }
}

}  // namespace

int InsertRankEntry(TRankTable& t, const TRankRecord& entry, bool byTime, const TStageValues* stages) {
  auto value = [byTime](const TRankRecord& r) { return byTime ? r.Time : r.Score; };
  int i = kRankEntries - 1;
  // Only a strictly worse value stays out; an equal one enters and replaces the last record.
  if (value(entry) < value(t.Entries[i])) return 99;
  t.Entries[i] = entry;
  t.Entries[i].Rank = kRankEntries;
  t.Stages[i] = stages ? *stages : TStageValues{};
  // Each swap raises the entry one rank, and the displaced record drops one rank unless the two
  // values are equal. Inserting 40 into 50, 40, 30 gives 50 (1), new 40 (2), old 40 (2), 30 (4),
  // and the function returns 1.
  while (i > 0 && value(t.Entries[i]) >= value(t.Entries[i - 1])) {
    std::swap(t.Entries[i], t.Entries[i - 1]);
    std::swap(t.Stages[i], t.Stages[i - 1]);
    --t.Entries[i - 1].Rank;
    if (value(t.Entries[i]) < value(t.Entries[i - 1])) ++t.Entries[i].Rank;
    --i;
  }
  return i;
}

int CountRankEntries(const TRankTable& t, bool byTime) {
  int n = 0;
  // This counts non-zero values anywhere in the table, not just a leading run.
  for (const TRankRecord& r : t.Entries) n += (byTime ? r.Time : r.Score) != 0;
  return n;
}

std::vector<uint8_t> EncodeScores(const TRankings& r) {
  plat::MemoryStream s;
  s.WriteValue<uint8_t>(kScoreVersion);
  TRankings copy = r;  // the visitor takes mutable fields; writing leaves them unchanged
  ForEachField(copy, [&](void* p, size_t n) { s.Write(p, n); });
  return s.Bytes();
}

bool DecodeWholeScores(const std::vector<uint8_t>& bytes, TRankings& r) {
  plat::MemoryStream s(bytes);
  uint8_t version = 0;
  // Any version other than kScoreVersion leaves r untouched and reports failure.
  if (!s.ReadValue(version) || version != kScoreVersion) return false;
  bool ok = true;
  ForEachField(r, [&](void* p, size_t n) {
    // Reads into a scratch copy so that a field cut short by the end of the file keeps
    // its old value.
    uint8_t tmp[sizeof(TStageValues)];
    // The scratch buffer is sized for the largest field visited, the 100-byte stage values. After
    // the first failed read ok stays false, and no later field is touched.
    if (ok && (ok = s.Read(tmp, n))) std::memcpy(p, tmp, n);
  });
  return ok;
}

// Whether the file was read whole is discarded here.
void DecodeScores(const std::vector<uint8_t>& bytes, TRankings& r) { DecodeWholeScores(bytes, r); }

void ReadScores(TRankings& r, const std::string& dir) {
  std::vector<uint8_t> bytes;
  const std::string path = JoinPath(dir, kScoreFileName);
  // A missing file returns quietly. A present file that fails to decode whole is moved aside,
  // though r may already hold the fields read before the failure.
  if (ReadSmallFile(path, bytes) && !DecodeWholeScores(bytes, r)) KeepDamagedSmallFile(path);
}

bool WriteScores(const TRankings& r, const std::string& dir) {
  const std::vector<uint8_t> bytes = EncodeScores(r);
  // On success nothing is logged; on failure the line below is logged.
  if (plat::WriteFileAtomic(JoinPath(dir, kScoreFileName), bytes.data(), bytes.size())) return true;
  plat::LogLine(std::string("could not save ") + kScoreFileName + "; the previous file is kept");
  return false;
}
