/*
 * Builds the ranking server's URLs and list-request body, and reads its answers. Both readers pass
 * their records through ReadRecords, which copies 72-byte blocks straight into TRankRecord, caps
 * their count, tallies the shown entries and always leaves the stream at the end of the byte range
 * it was given.
 */
#include "net/RankingProtocol.h"

#include <algorithm>
#include <cstring>

#include "platform/sys/MemoryStream.h"

namespace rankingnet {
namespace {

bool ReadRecord(plat::MemoryStream& s, TNetRecord& r) {
  int32_t v[18];
  if (!s.Read(v, sizeof(v))) return false;
  static_assert(sizeof(v) == kRecordSize && sizeof(TNetRecord) == kRecordSize);
  std::memcpy(&r, v, sizeof(v));
  return true;
}

// `Bytes` bytes of records from the stream into `Out` (whole records only, at most
// kMaxRecords); the stream ends up past all of them.
void ReadRecords(plat::MemoryStream& s, size_t Bytes, TNetList& Out) {
  // The end is fixed before reading, so the Seek below skips a trailing partial record and any
  // records past kMaxRecords: 150 bytes give 2 records and 6 skipped bytes.
  const size_t end = s.Position() + Bytes;
  const size_t whole = Bytes / kRecordSize;
  Out.Records.reserve(std::min(whole, kMaxRecords));
  for (size_t i = 0; i < whole && Out.Records.size() < kMaxRecords; ++i) {
    TNetRecord r;
    if (!ReadRecord(s, r)) break;
    Out.Records.push_back(r);
    // Counts any record whose Rank is 100 or less, wherever it sits in the list.
    if (r.Rank <= kShownRankLimit) ++Out.Shown;
  }
  s.Seek(end);
}

}  // namespace

std::string SetPathForCategory(int32_t Category) {
  return Category >= 0 && Category < kFirstSequenceCategory ? "ranking/v028/" : "ranking/v029/";
}

std::string SetPathForDifficulty(int32_t Difficulty) {
  return Difficulty == 3 ? "ranking/v028/" : "ranking/v029/";
}

int32_t WireCategory(int32_t Category) {
  // Sequence categories are renumbered from zero within their set, so category 6 is sent as 1;
  // categories 0..4 are sent unchanged.
  return Category >= kFirstSequenceCategory ? Category - kFirstSequenceCategory : Category;
}

std::string UploadUrl(const std::string& Base, int32_t Difficulty) {
  return Base + SetPathForDifficulty(Difficulty) + "rankingup.cgi";
}

std::string ListUrl(const std::string& Base, int32_t Category, int32_t Order) {
  return Base + SetPathForCategory(Category) + (Order == 1 ? "returntime.cgi" : "returnscore.cgi");
}

std::string ReplayUrl(const std::string& Base, int32_t Category, int32_t Id) {
  return Base + SetPathForCategory(Category) + "data/" + std::to_string(Id);
}

std::vector<uint8_t> ListBody(int32_t Category) {
  plat::MemoryStream s;
  s.WriteValue(WireCategory(Category));
  return s.Bytes();
}

bool ReadList(std::span<const uint8_t> Answer, TNetList& Out) {
  Out = TNetList{};
  plat::MemoryStream s(std::vector<uint8_t>(Answer.begin(), Answer.end()));
  ReadRecords(s, s.Size(), Out);
  return !Out.Records.empty();
}

TUploadAnswer ReadUploadAnswer(std::span<const uint8_t> Answer, int32_t Difficulty) {
  TUploadAnswer a;
  auto fail = [](int32_t code) {
    TUploadAnswer f;
    f.Failed = true;
    f.Code = code;
    return f;
  };
  plat::MemoryStream s(std::vector<uint8_t>(Answer.begin(), Answer.end()));
  int32_t status = 0;
  if (Answer.empty() || !s.ReadValue(status)) return fail(0);
  if (status != 0) return fail(status);
  if (!s.ReadValue(a.Position[0]) || !s.ReadValue(a.Position[1])) return fail(0);
  // Difficulty 3 answers carry no own-entry indices, which then stay at -1.
  if (Difficulty != 3 && (!s.ReadValue(a.OwnIndex[0]) || !s.ReadValue(a.OwnIndex[1]))) return fail(0);
  for (TNetList& list : a.Lists) {
    int32_t length = 0;
    // The length is checked against the bytes left so that ReadRecords' final Seek stays inside
    // the stream.
    if (!s.ReadValue(length) || length < 0 || static_cast<size_t>(length) > s.Remaining()) return fail(0);
    ReadRecords(s, static_cast<size_t>(length), list);
  }
  for (int i = 0; i < 2; ++i)
    if (a.Position[i] < 0) a.Position[i] = std::max(a.Lists[i].Shown, kShownRankLimit) + 1;
  return a;
}

}  // namespace rankingnet
