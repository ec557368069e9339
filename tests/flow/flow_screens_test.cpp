// The ready countdown, the game-over screen and the stage 1 boss's last words.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "flow/Blur.h"
#include "gfx/Sprite.h"
#include "flow/GameOverScreen.h"
#include "flow/ReadyScreen.h"
#include "flow/ResultScreens.h"

namespace screentest {
namespace {

TEST(Ready, CountsDownThenStartsPlay) {
  struct Case {
    uint8_t Stage;
    int32_t Ms;
    int StartsAt;  // the update in which play starts
  };
  // 30 updates of bands, then one 17 ms step per update: 3000 ms take 177 steps.
  for (const Case c : {Case{0, 3000, 207}, Case{2, 3000, 207}, Case{0, 17, 31}, Case{0, 18, 32}, Case{1, 0, 1}}) {
    SCOPED_TRACE(c.Ms);
    Fixture f;
    TOBJList& w = f.W();
    w.StageIndex = c.Stage;
    w.State = TPlayState::Ready;
    w.ScrollSpeed = 5;
    auto* ready = f.Add<TReady>("TReady", {c.Ms});
    ASSERT_NE(ready, nullptr);
    f.Update(c.StartsAt - 1);
    EXPECT_EQ(w.State, TPlayState::Ready);
    EXPECT_EQ(f.C.Huds, 0);
    f.Update();
    EXPECT_EQ(w.State, TPlayState::Playing);
    EXPECT_EQ(f.C.Huds, 1);
    EXPECT_TRUE(f.Find<TReady>().empty());
    // The stage scrolls during the countdown, except on the first stage.
    EXPECT_EQ(w.ScrollPos, c.Stage == 0 ? 0 : 5 * c.StartsAt);
  }
}

TEST(Ready, NotesTheBoostButtonForTheShip) {
  Fixture f;
  TOBJList& w = f.W();
  w.State = TPlayState::Ready;
  f.Add<TReady>("TReady", {3000});
  w.Replay.Current.Buttons[2] = true;
  f.Update();
  EXPECT_TRUE(w.BoostHold);
  w.Replay.Current.Buttons[2] = false;
  f.Update();
  EXPECT_FALSE(w.BoostHold);
}

TEST(GameOver, ShotAfterSixtyUpdatesLeaves) {
  struct Case {
    const char* Name;
    bool Replay, Cheated, Practice;
    TTransition Expect;  // the transition, or none for the ranking entry
  };
  const Case cases[] = {
      {"watching a replay: back to the replay list", true, false, false, TTransition::ReplayList},
      {"debug settings: to the title", false, true, false, TTransition::Title},
      {"practice: to the title", false, false, true, TTransition::Title},
      {"otherwise the ranking entry", false, false, false, TTransition::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fixture f;
    TOBJList& w = f.W();
    w.State = TPlayState::Lost;
    w.ReplayPlaying = c.Replay;
    w.Cheated = c.Cheated;
    w.Practice = c.Practice;
    auto* over = f.Add<TGameOver>("TGameOver", {0});
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(f.C.MusicStops, 1);
    EXPECT_EQ(f.C.ChannelsStopped, std::vector<int32_t>{10});
    f.Update(29);
    EXPECT_TRUE(f.Find<TBlur>().empty());
    EXPECT_FALSE(w.Frozen);
    f.Update();
    EXPECT_EQ(f.Find<TBlur>().size(), 1u);
    f.Update();
    EXPECT_TRUE(w.Frozen);
    for (int i = 0; i < 14; ++i) f.Tap(Key::Z);  // up to update 59: too early
    EXPECT_TRUE(f.C.Transitions.empty());
    f.Tap(Key::Z);
    f.Tap(Key::Z);
    if (c.Expect != TTransition::None) {
      EXPECT_EQ(f.TransitionsDone(), std::vector<TTransition>{c.Expect});
      EXPECT_TRUE(f.Find<TGameOver>().empty());
      EXPECT_EQ(w.Frozen, c.Replay);  // the replay list transition unfreezes by itself
      EXPECT_EQ(f.CountNamed("TNetRanking"), 0);
    } else {
      EXPECT_TRUE(f.C.Transitions.empty());
      EXPECT_EQ(f.CountNamed("TNetRanking"), 1);
      ASSERT_EQ(f.Find<TGameOver>().size(), 1u);
      EXPECT_TRUE(over->Answered);
      f.Tap(Key::Z);  // answered once only (the ranking screen itself may finish on this press)
      EXPECT_LE(f.CountNamed("TNetRanking"), 1);
    }
  }
}

TEST(GameOver, MothershipLostExplainsWithItsGauge) {
  Fixture f;
  TOBJList& w = f.W();
  w.State = TPlayState::Lost;
  w.Frozen = true;
  auto* over = f.Add<TGameOver>("TGameOver", {1});
  EXPECT_FALSE(over->Joints[0]->Sprite().Visible);
  f.Update(39);
  EXPECT_FALSE(over->Explaining);
  f.C.Glyphs = 0;
  f.Update();
  EXPECT_TRUE(over->Explaining);
  EXPECT_TRUE(over->Joints[0]->Sprite().Visible);
  f.C.Glyphs = 0;
  f.Update();
  EXPECT_GT(f.C.Glyphs, 100);  // the cause, "game over" and three lines of explanation
  // Every line, the longest explanation line too, lies within the 640-pixel screen.
  EXPECT_GE(f.C.GlyphLeft, 0);
  EXPECT_LE(f.C.GlyphRight, 640);
  f.Update(20);
  f.Tap(Key::Z);
  EXPECT_FALSE(over->Explaining);
  EXPECT_FALSE(over->Joints[0]->Sprite().Visible);
  if (TOBJ* gauge = w.Resolve(over->Gauge)) {
    EXPECT_TRUE(gauge->Dead);
  }
}

TEST(Dying, FreezesForTheLastWords) {
  struct Case {
    const char* Name;
    int32_t BestTime;  // of episode 1's time ranking
    int PressAt;       // update of a shot press, 0 for none
    int EndsAt;
    bool Result;
  };
  const Case cases[] = {
      {"no press: 120 updates", 0, 0, 121, false},
      {"a press before the episode was ever cleared does nothing", 0, 50, 121, false},
      {"a press once it has been cleared skips to the result", 90000, 50, 50, true},
      {"but not in the first ten updates", 90000, 5, 121, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fixture f;
    TOBJList& w = f.W();
    w.Rankings.EpisodeByTime[0].Entries[0].Time = c.BestTime;
    f.Add<TDying>("TDying");
    EXPECT_TRUE(w.Frozen);
    int endedAt = 0;
    for (int u = 1; u <= 130 && !endedAt; ++u) {
      f.Keys.Set(Key::Z, u == c.PressAt);
      f.Update();
      if (f.Find<TDying>().empty()) endedAt = u;
    }
    EXPECT_EQ(endedAt, c.EndsAt);
    EXPECT_FALSE(w.Frozen);
    EXPECT_EQ(f.Find<TResult2>().size(), c.Result ? 1u : 0u);
  }
}

}  // namespace
}  // namespace screentest
