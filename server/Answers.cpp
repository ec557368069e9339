/*
 * Encodes the server's answers as little-endian byte strings through one ByteWriter. Each list
 * entry becomes a fixed record of int32 values. The upload answer puts the new game's rows first,
 * then the player's own rows for a Sequence game, then each list preceded by its byte length.
 */
#include "Answers.h"

#include "ByteStream.h"

namespace ranking {
namespace {

int32_t Value(const Entry& e, Order order) { return order == Order::Score ? e.score : e.time; }

void WriteList(ByteWriter& w, const std::vector<Entry>& entries, Order order) {
  int32_t rank = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    // Equal values share the rank of the first of them, and the next different value takes its own
    // 1-based position: scores 90, 90, 80 get ranks 1, 1, 3.
    if (i == 0 || Value(e, order) != Value(entries[i - 1], order)) rank = static_cast<int32_t>(i + 1);
    w.Write(rank);
    for (uint8_t g : e.name) w.Write(int32_t{g});
    w.Write(e.score);
    w.Write(e.time);
    w.Write(int32_t{e.boostType});
    w.Write(int32_t{e.shipVariant});
    w.Write(e.frameSkip);
    w.Write(e.year);
    w.Write(e.month);
    w.Write(e.day);
    w.Write(static_cast<int32_t>(e.id));
  }
}

int32_t RowOf(const std::vector<Entry>& entries, int64_t id) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].id == id) return static_cast<int32_t>(i);
  return -1;
}

// Without a machine id there is no own row to look for. Otherwise the first match is returned,
// which is the best such entry because the lists come best first.
int32_t OwnRow(const std::vector<Entry>& entries, const Upload& u) {
  if (!u.HasMachineId()) return -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].machineId == u.machineId) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace

std::string EncodeList(const std::vector<Entry>& entries, Order order) {
  ByteWriter w;
  WriteList(w, entries, order);
  return w.TakeString();
}

std::string UploadAnswer(const Upload& u, int64_t id, const std::vector<Entry>& byScore,
                         const std::vector<Entry>& byTime) {
  ByteWriter w;
  w.Write(int32_t{kAccepted});
  w.Write(RowOf(byScore, id));
  w.Write(RowOf(byTime, id));
  if (u.set == RankingSet::Sequence) {
    w.Write(OwnRow(byScore, u));
    w.Write(OwnRow(byTime, u));
  }
  // Each length is the entry count times kRecordSize, so it matches the byte count WriteList
  // writes for each entry only while that record layout stays kRecordSize bytes long.
  w.Write(static_cast<int32_t>(byScore.size() * kRecordSize));
  WriteList(w, byScore, Order::Score);
  w.Write(static_cast<int32_t>(byTime.size() * kRecordSize));
  WriteList(w, byTime, Order::Time);
  return w.TakeString();
}

std::string StatusAnswer(UploadStatus status) {
  ByteWriter w;
  w.Write(int32_t{status});
  return w.TakeString();
}

}  // namespace ranking
