// The local rankings screen: the pages by difficulty and order, and how it shows equal scores.
#include <gtest/gtest.h>

#include "FrontRig.h"
#include "files/Rankings.h"
#include "frontend/LocalRanking.h"

using namespace fronttest;

namespace {

// Builds a record with one fixed date, so every row's date text is the same and the checks can
// compare it with one string; only the first name cell is set, and the checks read back just that
// one letter.
TRankRecord Entry(int32_t score, int32_t time, int32_t firstGlyph) {
  TRankRecord e;
  e.Score = score;
  e.Time = time;
  e.Name[0] = firstGlyph;
  e.Year = 2026;
  e.Month = 3;
  e.Day = 7;
  return e;
}

TEST(LocalRanking, EqualScoresShareARankWithTheNewestAbove) {
  Rig r(false);
  TRankTable& t = r.W().Rankings.ByScore[1];
  InsertRankEntry(t, Entry(500, 0, 10), false, nullptr);  // "a"
  InsertRankEntry(t, Entry(900, 0, 11), false, nullptr);  // "b"
  // Inserted last with the same score as "a", so the expected order below puts this newer entry
  // above the older one.
  InsertRankEntry(t, Entry(500, 0, 12), false, nullptr);  // "c", equal to "a", newer
  auto* s = r.Add<TLocalRanking>("TLocalRanking");
  r.Update();
  r.Tap(Key::Down);  // normal
  ASSERT_EQ(s->Category, TLocalRanking::kNormal);
  // Three inserts give three rows, so none of the entries was merged or dropped.
  ASSERT_EQ(s->RowsShown(s->Category, s->Order), 3);
  // Each row holds the rank text, the first letter and the score padded to nine digits; the two
  // 500s both show rank 2, and no row shows rank 3.
  const std::string expected[3][3] = {{"1", "b", "000000900"}, {"2", "c", "000000500"}, {"2", "a", "000000500"}};
  for (int32_t k = 0; k < 3; ++k) {
    const auto row = s->RowText(k);
    EXPECT_EQ(row.Rank, expected[k][0]) << k;
    EXPECT_EQ(row.Name.substr(0, 1), expected[k][1]) << k;
    EXPECT_EQ(row.Value, expected[k][2]) << k;
    EXPECT_EQ(row.Date, "03/07/2026");
  }
}

TEST(LocalRanking, HardOnlyAfterNormalIsClearedAndOrderIsKeptAcrossDifficulties) {
  for (bool cleared : {false, true}) {
    Rig r(false);
    // This flag alone decides whether hard can be reached: with false, Up from easy stops on
    // normal, and with true it reaches hard.
    r.W().Rankings.StageClearFlags[1][1] = cleared;
    // The only entry anywhere is in the easy by-time table, so RowsShown for easy in time order is
    // 1.
    InsertRankEntry(r.W().Rankings.ByTime[0], Entry(10, 95000, 10), true, nullptr);
    auto* s = r.Add<TLocalRanking>("TLocalRanking");
    r.Update();
    // Right switches the order from score to time before the difficulty changes, so the later
    // checks show that the order is kept across difficulties.
    r.Tap(Key::Right);
    EXPECT_EQ(s->Order, TLocalRanking::kByTime);
    EXPECT_EQ(s->RowsShown(TLocalRanking::kEasy, s->Order), 1);
    r.Tap(Key::Up);  // below easy: the highest difficulty
    EXPECT_EQ(s->Category, cleared ? TLocalRanking::kHard : TLocalRanking::kNormal);
    EXPECT_EQ(s->Order, TLocalRanking::kByTime);
    // Down from the highest difficulty that can be reached wraps back to easy.
    r.Tap(Key::Down);
    EXPECT_EQ(s->Category, TLocalRanking::kEasy);
    r.Tap(Key::Left);
    EXPECT_EQ(s->Order, TLocalRanking::kByScore);
    // C is used here because it is neither decide nor cancel; the title transition shows that any
    // of the eight buttons is enough.
    r.Tap(Key::C);  // any of the eight buttons leaves
    EXPECT_EQ(r.Transitions(), std::vector<TTransition>{TTransition::Title});
  }
}

}  // namespace
