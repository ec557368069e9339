// The stage result (bonuses, records, where it leads), the recovery between episodes and
// the fade to the next stage.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "flow/ResultScreens.h"

namespace screentest {
namespace {

struct StageEnd {
  int32_t Shield, ShieldMax, TimeLeft, Kills, Rank;
};

void SetStageEnd(TOBJList& w, const StageEnd& e) {
  w.PlayerShield = e.Shield;
  w.PlayerShieldMax = e.ShieldMax;
  w.TimeLeft = e.TimeLeft;
  w.KillCount = e.Kills;
  w.DestructionRank = e.Rank;
}

TEST(Result, Bonuses) {
  struct Case {
    const char* Name;
    StageEnd End;
    int32_t Destruction, Time, Shield, Ratio, NoDamage, Hits;
  };
  const Case cases[] = {
      {"full shield, 30 s left on easy", {8000, 8000, 30000, 0, 1}, 200000, 900000, 1000000, 1000, 1000000, 0},
      {"half shield", {4000, 8000, 12345, 17, 3}, 600000, 370200, 500000, 500, 0, 85000},
      {"a third rounds down", {2000, 6000, 9, 1, 0}, 0, 0, 333333, 333, 0, 5000},
      {"two thirds rounds up", {4000, 6000, 180000, 0, 2}, 400000, 5400000, 666667, 667, 0, 0},
      {"shield lost", {0, 5000, 0, 0, 1}, 200000, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fixture f;
    TOBJList& w = f.W();
    SetStageEnd(w, c.End);
    const TStageBonus b = ComputeStageBonus(w);
    EXPECT_EQ(b.Destruction, c.Destruction);
    EXPECT_EQ(b.Time, c.Time);
    EXPECT_EQ(b.Shield, c.Shield);
    EXPECT_EQ(b.ShieldRatio, c.Ratio);
    EXPECT_EQ(b.NoDamage, c.NoDamage);
    EXPECT_EQ(b.Hits, c.Hits);
    EXPECT_EQ(b.Total, c.Destruction + c.Time + c.Shield + c.NoDamage + c.Hits);
  }
}

TEST(Result, AddsTheBonusAndRecordsTheStage) {
  Fixture f;
  TOBJList& w = f.W();
  w.State = TPlayState::Playing;
  w.StageIndex = 2;
  w.Difficulty = 0;
  w.GameScore = 123456;
  w.SequenceTime = 50000;
  SetStageEnd(w, {8000, 8000, 30000, 7, 2});
  w.PlayerShieldMax = 8000;
  auto* r = f.Add<TResult2>("TResult2");
  ASSERT_NE(r, nullptr);
  const int32_t total = 400000 + 900000 + 1000000 + 1000000 + 35000;
  EXPECT_EQ(r->Bonus.Total, total);
  EXPECT_EQ(w.GameScore, 123456 + total);
  EXPECT_EQ(w.State, TPlayState::Finished);
  EXPECT_TRUE(w.NoResult);
  EXPECT_EQ(w.SequenceTime, 80000);
  const TResultBlock& rb = w.ResultBlock;
  EXPECT_EQ(rb.ScoreBeforeBonus, 123456);
  EXPECT_EQ(rb.DestructionRank, 2);
  EXPECT_EQ(rb.ShieldBonus, 1000000);
  EXPECT_EQ(rb.NoDamageBonus, 1000000);
  EXPECT_EQ(rb.KillCount, 7);
  EXPECT_EQ(rb.TotalBonus, total);
  EXPECT_EQ(w.Replay.StageValues[2], 123456 + total);
  EXPECT_EQ(w.Replay.StageValues[7], 30000);
  // The result music starts at update 5.
  f.Update(4);
  EXPECT_TRUE(f.C.TracksPlayed.empty());
  f.Update();
  EXPECT_EQ(f.C.TracksPlayed, std::vector<int32_t>{2});
}

TEST(Result, HiScoreAndClearFlags) {
  struct Case {
    const char* Name;
    int32_t Difficulty;
    uint8_t Stage;
    bool Replay, Cheated, Practice, Blade;
    int32_t EpisodeBest;
    bool ExpectHiScore, ExpectFlag;
  };
  const Case cases[] = {
      {"a Sequence game completed with the rifle ship", 1, 4, false, false, false, false, 0, true, true},
      {"completed with the blade ship", 2, 4, false, false, false, true, 0, true, true},
      {"a replay changes nothing", 1, 4, true, false, false, false, 0, false, false},
      {"nor do debug settings", 1, 4, false, true, false, false, 0, false, false},
      {"nor practice", 1, 4, false, false, true, false, 0, false, false},
      {"before the last episode no flag", 0, 3, false, false, false, false, 0, true, false},
      {"Episode mode sets no flag", 3, 4, false, false, false, false, 0, true, false},
      {"the episode's best still ahead", 3, 2, false, false, false, false, 99999999, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fixture f;
    TOBJList& w = f.W();
    w.Difficulty = c.Difficulty;
    w.StageIndex = c.Stage;
    w.ReplayPlaying = c.Replay;
    w.Cheated = c.Cheated;
    w.Practice = c.Practice;
    w.ShipVariant = c.Blade;
    w.Rankings.EpisodeByScore[c.Stage].Entries[0].Score = c.EpisodeBest;
    w.HiScore = 5;
    SetStageEnd(w, {100, 200, 1000, 1, 1});
    f.Add<TResult2>("TResult2");
    EXPECT_EQ(w.HiScore, c.ExpectHiScore ? w.GameScore : 5);
    for (int d = 0; d < 3; ++d)
      for (int v = 0; v < 2; ++v)
        EXPECT_EQ(w.Rankings.StageClearFlags[d][v], c.ExpectFlag && d == c.Difficulty && v == (c.Blade ? 1 : 0));
  }
}

TEST(Result, APressAfterThirtyUpdatesMovesOn) {
  enum Next { kStageEnd, kRecover, kRanking };
  struct Case {
    const char* Name;
    int32_t Difficulty;
    uint8_t Stage;
    bool Replay, Practice;
    Next Expect;
  };
  const Case cases[] = {
      {"a Sequence game goes on to the recovery", 0, 1, false, false, kRecover},
      {"a watched Sequence replay too", 1, 2, true, false, kRecover},
      {"a watched replay of the last episode ends the stage", 1, 4, true, false, kStageEnd},
      {"a watched Episode replay ends the stage", 3, 2, true, false, kStageEnd},
      {"practice ends the stage", 0, 1, false, true, kStageEnd},
      {"an Episode game goes to the ranking", 3, 2, false, false, kRanking},
      {"the last episode of a Sequence game goes to the ranking", 2, 4, false, false, kRanking},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fixture f;
    TOBJList& w = f.W();
    w.Difficulty = c.Difficulty;
    w.StageIndex = c.Stage;
    w.ReplayPlaying = c.Replay;
    w.Practice = c.Practice;
    // A button held when the result opens is not a press.
    f.Keys.Set(Key::X, true);
    f.Add<TResult2>("TResult2");
    f.Update(40);
    ASSERT_EQ(f.Find<TResult2>().size(), 1u);
    f.Keys.Set(Key::X, false);
    f.Update();
    ASSERT_EQ(f.Find<TResult2>().size(), 1u);
    f.Keys.Set(Key::C, true);
    f.Update();
    EXPECT_TRUE(f.Find<TResult2>().empty());
    EXPECT_EQ(f.C.StageEnds, c.Expect == kStageEnd ? 1 : 0);
    EXPECT_EQ(f.Find<TRecover>().size(), c.Expect == kRecover ? 1u : 0u);
    EXPECT_EQ(f.CountNamed("TNetRanking"), c.Expect == kRanking ? 1 : 0);
    // A Sequence game of one's own keeps the stage's inputs for its replay file.
    EXPECT_EQ(f.C.Packs, !c.Replay && !c.Practice && c.Expect == kRecover ? 1 : 0);
  }
}

TEST(Result, IgnoresPressesDuringItsFirstThirtyUpdates) {
  Fixture f;
  f.W().StageIndex = 0;
  f.Add<TResult2>("TResult2");
  for (int i = 0; i < 15; ++i) f.Tap(Key::Z);
  EXPECT_EQ(f.Find<TResult2>().size(), 1u);
  // The latch set when it opened is cleared by the first release it sees.
  f.Tap(Key::Z);
  EXPECT_EQ(f.Find<TResult2>().size(), 1u);
  f.Tap(Key::Z);
  EXPECT_TRUE(f.Find<TResult2>().empty());
}

// ---- Recovery ----

struct Gains {
  int32_t Shield, Mothership, Missiles;
};

Gains RecoverAll(int32_t difficulty, uint8_t stage, int32_t pool, Gains start, Fixture& f) {
  TOBJList& w = f.W();
  w.Difficulty = difficulty;
  w.StageIndex = stage;
  w.GameScore = pool;
  w.PlayerShieldMax = 8000;
  w.MothershipShieldMax = 12000;
  w.PlayerShield = start.Shield;
  w.MothershipShield = start.Mothership;
  w.MissileStock = start.Missiles;
  f.Add<TRecover>("TRecover");
  f.Update();     // inputs are latched when it opens: presses count from its second update
  f.Tap(Key::Z);  // spends the whole pool at once
  return {w.PlayerShield, w.MothershipShield, w.MissileStock};
}

TEST(Recover, SpendsThePoolOnShieldsAndMissiles) {
  struct Case {
    const char* Name;
    int32_t Difficulty;
    uint8_t Stage;
    int32_t Pool;
    Gains Start, Expect;
  };
  const Case cases[] = {
      {"1000000 on easy after episode 1: five steps, no missile", 0, 0, 1000000, {4000, 6000, 3}, {4400, 6600, 3}},
      {"3000000: fifteen steps and two missiles", 0, 0, 3000000, {4000, 6000, 3}, {5200, 7800, 5}},
      {"shields and missiles stop at their maxima", 0, 0, 3000000, {7990, 11900, 7}, {8000, 12000, 8}},
      {"below the first step nothing", 2, 3, 1999999, {100, 100, 0}, {100, 100, 0}},
      {"normal, episode 3", 1, 2, 2500000, {0, 0, 0}, {160, 240, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fixture f;
    const Gains g = RecoverAll(c.Difficulty, c.Stage, c.Pool, c.Start, f);
    EXPECT_EQ(g.Shield, c.Expect.Shield);
    EXPECT_EQ(g.Mothership, c.Expect.Mothership);
    EXPECT_EQ(g.Missiles, c.Expect.Missiles);
    EXPECT_EQ(f.W().GameScore, c.Pool);  // the score itself is kept
    auto found = f.Find<TRecover>();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Pool, 0);
  }
}

TEST(Recover, SpendsAtMost16666PointsPerUpdate) {
  Fixture f;
  TOBJList& w = f.W();
  w.Difficulty = 0;
  w.StageIndex = 0;
  w.GameScore = 1000000;
  w.PlayerShieldMax = 8000;
  w.PlayerShield = 0;
  auto* r = f.Add<TRecover>("TRecover");
  EXPECT_TRUE(w.Recovering);
  EXPECT_EQ(w.State, TPlayState::Finished);
  f.Update(12);  // 199992 points: one short of the first step
  EXPECT_EQ(r->Pool, 1000000 - 12 * 16666);
  EXPECT_EQ(w.PlayerShield, 0);
  f.Update();
  EXPECT_EQ(w.PlayerShield, 80);
  f.Update(60);  // the last update takes only what is left
  EXPECT_EQ(r->Pool, 0);
  EXPECT_EQ(w.PlayerShield, 400);
}

TEST(Recover, APressOnAnEmptyPoolEndsIt) {
  struct Case {
    uint8_t Stage;
    bool ExpectFade;
  };
  // After episode 2 the submarine scene follows the stage end; otherwise the fade.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{3, true}}) {
    SCOPED_TRACE(static_cast<int>(c.Stage));
    Fixture f;
    TOBJList& w = f.W();
    w.Difficulty = 1;
    w.StageIndex = c.Stage;
    w.GameScore = 50000;
    f.Add<TRecover>("TRecover");
    f.Update();
    f.Tap(Key::S);  // spends the pool
    ASSERT_EQ(f.Find<TRecover>().size(), 1u);
    f.Tap(Key::S);
    EXPECT_TRUE(f.Find<TRecover>().empty());
    EXPECT_FALSE(w.Recovering);  // cleared when it is removed
    EXPECT_EQ(f.Find<TFadeOuttoNextStage>().size(), c.ExpectFade ? 1u : 0u);
    EXPECT_EQ(f.C.StageEnds, c.ExpectFade ? 0 : 1);
  }
}

TEST(FadeOut, EndsTheStageAtUpdate180) {
  Fixture f;
  f.W().Frozen = true;  // it moves while frozen too
  auto* fade = f.Add<TFadeOuttoNextStage>("TFadeOuttoNextStage");
  f.Update(10);
  EXPECT_EQ(fade->Joints[0]->Sprite().GetColorComponent(0), 20);
  f.Update(169);
  EXPECT_EQ(f.C.StageEnds, 0);
  EXPECT_EQ(fade->Joints[0]->Sprite().GetColorComponent(0), 255);
  f.Update();
  EXPECT_EQ(f.C.StageEnds, 1);
  f.Update(20);
  EXPECT_EQ(f.C.StageEnds, 1);
}

}  // namespace
}  // namespace screentest
