// The answer layouts, byte for byte.
#include <gtest/gtest.h>

#include <cstring>

#include "Answers.h"

using namespace ranking;

namespace {

Entry MakeEntry(int64_t id, int32_t score, int32_t time, uint8_t machine = 0) {
  Entry e;
  e.id = id;
  for (int i = 0; i < kNameLength; ++i) e.name[i] = static_cast<uint8_t>(id + i);
  e.score = score;
  e.time = time;
  e.boostType = 1;
  e.shipVariant = static_cast<uint8_t>(id % 2);
  e.frameSkip = 3;
  e.year = 2026;
  e.month = 12;
  e.day = 13;
  e.machineId[0] = machine;
  return e;
}

int32_t At(const std::string& bytes, size_t offset) {
  int32_t v;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// The 72-byte record as the game reads it.
std::vector<int32_t> Record(const std::string& bytes, size_t index) {
  std::vector<int32_t> r(18);
  std::memcpy(r.data(), bytes.data() + index * kRecordSize, kRecordSize);
  return r;
}

}  // namespace

TEST(server_answers, RecordsCarryRanksSharedByEqualValues) {
  // Best first; two equal scores share rank 2 and the next is 4th.
  const std::vector<Entry> entries = {MakeEntry(9, 500, 0), MakeEntry(8, 300, 0), MakeEntry(5, 300, 0),
                                      MakeEntry(7, 100, 0)};
  const std::string list = EncodeList(entries, Order::Score);
  ASSERT_EQ(list.size(), 4 * kRecordSize);
  EXPECT_EQ(Record(list, 0), (std::vector<int32_t>{1, 9, 10, 11, 12, 13, 14, 15, 16, 500, 0, 1, 1, 3, 2026, 12, 13, 9}));
  EXPECT_EQ(Record(list, 1)[0], 2);
  EXPECT_EQ(Record(list, 2)[0], 2);
  EXPECT_EQ(Record(list, 2)[17], 5);  // replay id
  EXPECT_EQ(Record(list, 3)[0], 4);
  // By time, the time decides the ranks.
  const std::string byTime = EncodeList({MakeEntry(1, 10, 900), MakeEntry(2, 99, 900), MakeEntry(3, 5, 800)}, Order::Time);
  EXPECT_EQ(Record(byTime, 1)[0], 1);
  EXPECT_EQ(Record(byTime, 2)[0], 3);
  EXPECT_EQ(EncodeList({}, Order::Score), "");
}

TEST(server_answers, UploadAnswerLayout) {
  const std::vector<Entry> byScore = {MakeEntry(4, 900, 0, 7), MakeEntry(6, 800, 0), MakeEntry(3, 700, 0, 7)};
  const std::vector<Entry> byTime = {MakeEntry(2, 100, 5000)};

  Upload episode;
  episode.set = RankingSet::Episode;
  const std::string e = UploadAnswer(episode, 6, byScore, byTime);
  // status, score row, time row (not listed), score list length and records, time list.
  ASSERT_EQ(e.size(), 5 * 4 + 4 * kRecordSize);
  EXPECT_EQ(At(e, 0), 0);
  EXPECT_EQ(At(e, 4), 1);
  EXPECT_EQ(At(e, 8), -1);
  EXPECT_EQ(At(e, 12), 3 * 72);
  EXPECT_EQ(e.substr(16, 3 * 72), EncodeList(byScore, Order::Score));
  EXPECT_EQ(At(e, 16 + 3 * 72), 72);
  EXPECT_EQ(e.substr(20 + 3 * 72), EncodeList(byTime, Order::Time));

  // A Sequence game also gets the rows of the player's own best entries.
  Upload sequence;
  sequence.set = RankingSet::Sequence;
  sequence.machineId[0] = 7;
  const std::string s = UploadAnswer(sequence, 3, byScore, byTime);
  ASSERT_EQ(s.size(), 7 * 4 + 4 * kRecordSize);
  EXPECT_EQ(At(s, 4), 2);    // the new game
  EXPECT_EQ(At(s, 8), -1);
  EXPECT_EQ(At(s, 12), 0);   // the player's best by score is an older game
  EXPECT_EQ(At(s, 16), -1);  // nothing of theirs in the time list
  EXPECT_EQ(At(s, 20), 3 * 72);
  // A player without a machine identifier owns nothing.
  sequence.machineId[0] = 0;
  const std::string none = UploadAnswer(sequence, 3, byScore, byTime);
  EXPECT_EQ(At(none, 12), -1);

  EXPECT_EQ(StatusAnswer(kNotBorneOut), std::string("\x03\0\0\0", 4));
}
