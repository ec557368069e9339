// The episode openings: each plays its scene as a demo and hands over to the ready countdown at
// its end point; skipped at the first or the last chance it lands play in the same state as
// played through, and no demo leaves its mark in the replay or leaves the demo flag set.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "flow/FlowFixture.h"
#include "player/ShipBase.h"
#include "stages/EpisodeOpening.h"

namespace {

using namespace flowtest;
using plat::input::Key;

TEpisodeOpening* FindOpening(TOBJList& w) {
  for (int32_t i = 0; i < w.Count(); ++i)
    if (auto* o = dynamic_cast<TEpisodeOpening*>(w.Item(i)); o && !o->Dead) return o;
  return nullptr;
}

// Episode `stage` of a normal game started as the flow starts a loaded stage; its opening (on
// episode 2 the one after the sprite demo, which is ended) has been made and not yet moved.
TEpisodeOpening* StartOpening(FlowWorld& f, uint8_t stage) {
  f.W().Difficulty = 1;
  f.W().StageIndex = stage;
  f.W().Transition = TTransition::StartStage;
  f.W().Update();
  for (int32_t i = 0; i < f.W().Count(); ++i)
    if (IsClass(*f.W().Item(i), "TDemoManager")) f.W().Item(i)->Kill();  // its end adds the opening
  return FindOpening(f.W());
}

// What play after an opening depends on.
struct PlayState {
  TPlayState state;
  int32_t frame, timeLeft, scrollPos, scrollStart, scrollSpeed;
  bool autoScroll, demoRunning;
  uint32_t seed;
  int32_t shield, mothership, missiles, score;
  float shipX, shipY;
  int32_t boost, countdowns;
  std::vector<int32_t> shipAngles;  // the ship's pose, joint by joint
  bool operator==(const PlayState&) const = default;
};
void PrintTo(const PlayState& s, std::ostream* os) {
  *os << "state " << static_cast<int>(s.state) << " frame " << s.frame << " time " << s.timeLeft << " scroll "
      << s.scrollPos << "/" << s.scrollStart << "/" << s.scrollSpeed << (s.autoScroll ? " auto" : " fixed")
      << (s.demoRunning ? " demo" : "") << " seed " << s.seed << " shields " << s.shield << "/" << s.mothership
      << " missiles " << s.missiles << " score " << s.score << " ship " << s.shipX << "," << s.shipY << " boost "
      << s.boost << " countdowns " << s.countdowns << " pose";
  for (int32_t a : s.shipAngles) *os << " " << a;
}

PlayState Snapshot(TOBJList& w) {
  const auto* ship = dynamic_cast<const TShipBase*>(w.PlayerObject());
  std::vector<int32_t> angles;
  for (int32_t j = 0; ship && j < ship->JointCount; ++j) angles.push_back(ship->JointAngle(j));
  return {w.State,         w.Frame,       w.TimeLeft,      w.ScrollPos,   w.ScrollStart,
          w.ScrollSpeed,   w.AutoScroll,  w.DemoRunning,   w.RandomSeed,  w.PlayerShield,
          w.MothershipShield, w.MissileStock, w.GameScore, ship ? ship->BodyX() : -1.0f,
          ship ? ship->BodyY() : -1.0f,   w.Services.Ship->BoostState(), CountLive(w, "TReady"), angles};
}

enum class Way { Played, SkippedAtFirst, SkippedAtLast };

struct Outcome {
  int updates = -1;  // until the countdown had begun
  PlayState atCountdown{}, inPlay{};
};

// Runs episode `stage`'s opening the given way: the shot button is pressed at the first update
// that can skip it (the one after an update with it released) or at the last one before the end
// point; then the countdown and some play with nothing pressed.
Outcome RunOpening(uint8_t stage, Way way) {
  FlowWorld f;
  TEpisodeOpening* opening = StartOpening(f, stage);
  EXPECT_NE(opening, nullptr);
  if (!opening) return {};
  const int32_t end = opening->EndAt;
  Outcome out;
  for (int t = 0; t < 1000 && out.updates < 0; ++t) {
    f.Keys.Set(Key::Z, (way == Way::SkippedAtFirst && t == 1) || (way == Way::SkippedAtLast && t == end - 1));
    f.W().Update();
    if (f.W().State == TPlayState::Ready && CountLive(f.W(), "TReady") == 1) out.updates = t + 1;
  }
  f.Keys.Set(Key::Z, false);
  out.atCountdown = Snapshot(f.W());
  out.atCountdown.shipAngles.clear();  // the ship's pose settles during the countdown
  f.Run(300);  // the countdown and two seconds of play
  out.inPlay = Snapshot(f.W());
  return out;
}

TEST(EpisodeOpenings, SkippedAtTheFirstOrLastChanceEachEndsAsPlayedThrough) {
  struct Case {
    uint8_t stage;
    int playedUpdates;  // the end point's update, plus one
    bool skippable;
  };
  const Case cases[] = {{0, 431, true}, {1, 156, true}, {2, 521, true}, {3, 2, false}, {4, 61, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    const Outcome played = RunOpening(c.stage, Way::Played);
    EXPECT_EQ(played.updates, c.playedUpdates);
    EXPECT_FALSE(played.atCountdown.demoRunning);
    EXPECT_EQ(played.atCountdown.frame, 0);
    EXPECT_EQ(played.inPlay.state, TPlayState::Playing);
    for (Way way : {Way::SkippedAtFirst, Way::SkippedAtLast}) {
      SCOPED_TRACE(way == Way::SkippedAtFirst ? "skipped at the first chance" : "skipped at the last chance");
      const Outcome skipped = RunOpening(c.stage, way);
      if (c.skippable && way == Way::SkippedAtFirst) EXPECT_LT(skipped.updates, 4);
      EXPECT_EQ(skipped.atCountdown, played.atCountdown);
      EXPECT_EQ(skipped.inPlay, played.inPlay);
    }
  }
}

TEST(EpisodeOpenings, AShotButtonHeldFromTheStartDoesNotSkip) {
  FlowWorld f;
  f.Keys.Set(Key::Z, true);
  StartOpening(f, 2);
  f.Run(100);
  EXPECT_TRUE(f.W().DemoRunning);
  EXPECT_EQ(CountLive(f.W(), "TStage3StartingDemo"), 1);
  f.Keys.Set(Key::Z, false);
  f.W().Update();
  f.Keys.Set(Key::Z, true);
  f.Run(2);  // the press, then the end point
  EXPECT_FALSE(f.W().DemoRunning);
  EXPECT_EQ(f.W().State, TPlayState::Ready);
  EXPECT_EQ(f.W().ScrollPos, 2600);
}

TEST(EpisodeOpenings, EpisodeOnesSkipRestartsTheStage) {
  FlowWorld f;
  StartOpening(f, 0);
  f.Run(50);
  ASSERT_TRUE(f.W().DemoRunning);
  EXPECT_EQ(CountLive(f.W(), "TFriend"), 10);
  EXPECT_EQ(CountLive(f.W(), "TMotherShip"), 1);
  f.Tap(Key::Z);
  EXPECT_FALSE(f.W().DemoRunning);
  EXPECT_EQ(CountLive(f.W(), "TStage1StartingDemo"), 0);
  EXPECT_EQ(CountLive(f.W(), "TFriend"), 0) << "the restart cleared the scene";
  EXPECT_EQ(CountLive(f.W(), "TReady"), 1);
}

// While a demo runs the world neither records the player's input nor runs the clock; once it
// has handed over, the demo flag is down. Here the stick is held up all along.
TEST(Demos, LeaveTheDemoFlagClearedAndRecordNothing) {
  for (uint8_t stage : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{4}}) {
    SCOPED_TRACE(static_cast<int>(stage));
    FlowWorld f;
    f.W().Difficulty = 1;
    f.W().StageIndex = stage;
    f.W().Transition = TTransition::StartStage;
    f.Keys.Set(Key::Up, true);
    f.Run(stage == 1 ? 40 : 1);  // episode 2 begins with its sprite demo
    ASSERT_TRUE(f.W().DemoRunning);
    f.Keys.Set(Key::Z, true);  // ends the sprite demo; held on, it does not skip the opening
    TEpisodeOpening* opening = nullptr;
    for (int i = 0; i < 1000; ++i) {
      opening = FindOpening(f.W());
      if (opening && opening->FrameCount >= opening->EndAt) break;  // the next update is the end point
      if (opening && opening->FrameCount > 1) f.Keys.Set(Key::Z, false);
      f.W().Update();
    }
    ASSERT_NE(opening, nullptr);
    ASSERT_EQ(opening->FrameCount, opening->EndAt);
    EXPECT_TRUE(f.W().DemoRunning);
    EXPECT_GT(f.W().Frame, 30);
    EXPECT_EQ(f.W().TimeLeft, 180000) << "the clock stood still";
    bool recorded = false;
    for (int32_t i = 0; i <= f.W().Frame && i < kReplayCapacity; ++i) recorded |= f.W().Replay.Vertical[i] != 0;
    EXPECT_FALSE(recorded);
    f.W().Update();
    EXPECT_FALSE(f.W().DemoRunning);
    EXPECT_EQ(f.W().State, TPlayState::Ready);
  }
}

// The demos that end by leaving the stage (the ending's sprite demo to the title, the submarine
// scene to the next episode) leave the demo flag down too.
TEST(Demos, ThoseThatLeaveTheStageLeaveTheDemoFlagDown) {
  {
    FlowWorld f;
    f.W().StageIndex = kStageEnding;
    SpawnObject(f.W(), "TDemoManager", {1});
    ASSERT_TRUE(f.W().DemoRunning);
    f.Keys.Set(Key::Z, true);  // held: the sprite demo ends
    f.W().Update();
    EXPECT_EQ(f.W().PendingLoadAction, kLoadTitle);
    EXPECT_FALSE(f.W().DemoRunning);
  }
  {
    FlowWorld f;
    f.W().Difficulty = 1;
    f.EnterStage(1);
    f.W().StageCleared = true;
    f.W().State = TPlayState::Finished;
    f.W().Services.Flow->StageEnd(f.W());
    ASSERT_TRUE(f.W().DemoRunning);
    EXPECT_TRUE(f.RunUntil([&] { return f.W().StageIndex == 2; }, 600));
    EXPECT_FALSE(f.W().DemoRunning);
  }
}

}  // namespace
