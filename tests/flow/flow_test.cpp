// The game flow: transitions, loading, stage reset and start, restarts, the end of a stage,
// the start values, the high score shown and the replay's stage values.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/StageResources.h"

using namespace flowtest;

namespace {

// A world playing `stage` of `difficulty` as the flow leaves it after the countdown.
FlowWorld& Playing(FlowWorld& f, uint8_t stage, int32_t difficulty = 1) {
  f.W().Difficulty = difficulty;
  f.EnterStage(stage);
  return f;
}

}  // namespace

TEST(Transitions, EachSetsItsFieldsAndLeavesNoDeadObject) {
  struct Case {
    TTransition transition;
    int32_t difficulty;
    TPlayState stateAfter;
    uint8_t stageAfter;
    uint8_t loadAction;    // pending load action after it, when it loads
    const char* added;     // a class that must be present after it ("" none)
    bool frozen;
  };
  const Case cases[] = {
      {TTransition::StartStage, 1, TPlayState::Playing, 2, 0, "TStage3StartingDemo", false},
      {TTransition::Title, 1, TPlayState::NoGame, kStageTitle, kLoadTitle, "TLoadingScreen", false},
      {TTransition::Pause, 1, TPlayState::Paused, 2, 0, "TPause2", true},
      {TTransition::Resume, 1, TPlayState::Playing, 2, 0, "", false},
      {TTransition::ReplayList, 1, TPlayState::NoGame, kStageTitle, kLoadReplayList, "TLoadingScreen", false},
      {TTransition::Difficulty, 1, TPlayState::NoGame, 2, 0, "TDifficultySelect", false},
      {TTransition::Retry, 1, TPlayState::Ready, 2, 0, "TReady", false},
      {TTransition::NextStage, 1, TPlayState::NoGame, 3, kLoadStartStageNext, "TLoadingScreen", false},
      {TTransition::Opening, 1, TPlayState::NoGame, kStageTitle, kLoadOpening, "TLoadingScreen", false},
      {TTransition::Ending, 1, TPlayState::NoGame, kStageEnding, kLoadEnding, "TLoadingScreen", false},
      {TTransition::RestartSequence, 1, TPlayState::NoGame, 0, kLoadRestart, "TLoadingScreen", false},
      {TTransition::RestartStage, 3, TPlayState::Ready, 2, 0, "TStage3StartingDemo", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.transition));
    FlowWorld f;
    Playing(f, 2, c.difficulty);
    f.W().State = c.transition == TTransition::Resume ? TPlayState::Paused : TPlayState::Playing;
    f.W().Frozen = c.transition == TTransition::Resume;
    f.W().ReplayPlaying = c.transition == TTransition::ReplayList || c.transition == TTransition::Ending;
    f.W().Transition = c.transition;
    f.W().ScrollStart = 1234;
    f.W().Update();
    EXPECT_EQ(f.W().Transition, TTransition::None);
    EXPECT_EQ(f.W().StageIndex, c.stageAfter);
    EXPECT_EQ(f.W().Frozen, c.frozen);
    if (c.loadAction) {
      EXPECT_EQ(f.W().PendingLoadAction, c.loadAction);
      EXPECT_TRUE(f.W().SkipDraw);
      EXPECT_TRUE(f.W().StageLoaded[c.stageAfter]);
      EXPECT_FALSE(f.W().ReplayPlaying);
      EXPECT_EQ(f.W().PlayerObject(), nullptr);
    } else {
      EXPECT_EQ(f.W().State, c.stateAfter);
    }
    if (*c.added) {
      EXPECT_EQ(CountLive(f.W(), c.added), 1) << c.added;
    }
    EXPECT_EQ(CountDead(f.W()), 0);
  }
}

TEST(LoadActions, EachRunsItsSteps) {
  struct Case {
    uint8_t action, stage;
    int32_t netReplayIndex;
    TTransition transition;  // pending afterwards
    const char* added;
  };
  const Case cases[] = {
      {kLoadStartStage, 0, -1, TTransition::StartStage, ""},
      {kLoadStartStageNext, 3, -1, TTransition::StartStage, ""},
      {kLoadTitle, kStageTitle, -1, TTransition::None, "TTitle2"},
      {kLoadReplayList, kStageTitle, -1, TTransition::None, "TLocalReplayViewer"},
      {kLoadReplayList, kStageTitle, 3, TTransition::None, "TNetRankingReplayViewer"},
      {kLoadOpening, kStageTitle, -1, TTransition::None, "TMovieManager"},
      {kLoadEnding, kStageEnding, -1, TTransition::None, "TDemoManager"},
      {kLoadRestart, 0, -1, TTransition::RestartStage, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    FlowWorld f;
    f.W().StageIndex = c.stage;
    f.W().NetReplayIndex = c.netReplayIndex;
    f.W().Practice = f.W().ReplayPlaying = true;
    f.W().Frame = 50;
    RunLoadAction(f.W(), c.action);
    EXPECT_EQ(f.W().Transition, c.transition);
    if (*c.added) {
      EXPECT_EQ(CountLive(f.W(), c.added), 1);
      EXPECT_EQ(f.W().Frame, 0);
    }
    if (c.action == kLoadTitle) {
      EXPECT_FALSE(f.W().Practice);
      EXPECT_FALSE(f.W().ReplayPlaying);
    }
  }
}

TEST(Transitions, RetryPutsTheStageBackToItsStartPosition) {
  FlowWorld f;
  Playing(f, 0);
  f.W().ScrollStart = 700;
  f.W().ScrollPos = 9000;
  f.W().TimeLeft = 5;
  f.W().RandomSeed = 99;
  f.W().DemoRunning = true;
  f.W().Transition = TTransition::Retry;
  f.W().Update();
  EXPECT_EQ(f.W().Frame, 0);
  EXPECT_EQ(f.W().ScrollPos, 700);
  EXPECT_EQ(f.W().TimeLeft, 180000);
  EXPECT_EQ(f.W().RandomSeed, 1u);
  EXPECT_FALSE(f.W().DemoRunning);
  EXPECT_EQ(f.W().State, TPlayState::Ready);
  ASSERT_NE(f.W().PlayerObject(), nullptr);
}

TEST(Loading, TheStageLoadsOnTheTenthUpdateAndItsDemoLeadsToTheCountdown) {
  FlowWorld f;
  f.W().Difficulty = 1;
  BeginLoad(f.W(), 0, kLoadStartStage);
  EXPECT_EQ(CountLive(f.W(), "TLoadingScreen"), 1);
  f.Run(9);
  EXPECT_EQ(CountLive(f.W(), "TLoadingScreen"), 1);
  EXPECT_EQ(f.W().State, TPlayState::NoGame);
  f.Run(1);  // the tenth: load, start the stage (transition 1)
  EXPECT_EQ(CountLive(f.W(), "TLoadingScreen"), 0);
  EXPECT_EQ(f.W().State, TPlayState::Playing);
  ASSERT_NE(f.W().PlayerObject(), nullptr);
  EXPECT_EQ(f.W().PlayerObject()->X, 320);
  EXPECT_EQ(CountLive(f.W(), "TStage1StartingDemo"), 1);
  EXPECT_EQ(f.W().PlayerShieldMax, 6000);
  f.Run(430);
  EXPECT_EQ(f.W().State, TPlayState::Playing) << "the opening plays";
  f.Run(1);  // its end point: retry reset and the countdown
  EXPECT_EQ(f.W().State, TPlayState::Ready);
  EXPECT_EQ(CountLive(f.W(), "TReady"), 1);
  EXPECT_FALSE(f.W().DemoRunning);
  EXPECT_TRUE(f.RunUntil([&] { return f.W().State == TPlayState::Playing; }, 400));
  EXPECT_EQ(CountLive(f.W(), "THPGauge2"), 1);
  EXPECT_EQ(CountLive(f.W(), "TFPSIndicator"), 1);
  EXPECT_EQ(CountLive(f.W(), "TPracticeTitle"), 0);
}

TEST(Loading, EveryStageIndexLoadsAndStartsWithoutData) {
  for (uint8_t stage : {uint8_t{0}, uint8_t{1}, uint8_t{2}, uint8_t{3}, uint8_t{4}}) {
    SCOPED_TRACE(static_cast<int>(stage));
    FlowWorld f;
    f.W().Difficulty = 3;
    f.W().StageChoice = stage;
    f.W().Transition = TTransition::NextStage;
    f.W().Update();
    ASSERT_EQ(f.W().StageIndex, stage);
    EXPECT_TRUE(f.RunUntil([&] { return f.W().State == TPlayState::Playing && CountLive(f.W(), "TReady") == 0 &&
                                        f.W().Frame > 0 && !f.W().DemoRunning; },
                           600, true));  // the shot ends episode 2's sprite demo
    ASSERT_NE(f.W().PlayerObject(), nullptr);
    EXPECT_EQ(f.W().PlayerShieldMax, 7000);  // Episode mode's fixed values
    static constexpr int32_t kEpisodeScripts[5] = {0, 1, 3, 4, 5};
    EXPECT_EQ(f.W().ScriptIndex, kEpisodeScripts[stage]);
  }
}

TEST(Loading, TheTitleLoadsThroughTheOpeningMovieAndStartsASequenceGame) {
  FlowWorld f(true);
  EXPECT_TRUE(f.RunUntil([&] { return CountLive(f.W(), "TTitle2") == 1; }, 100));
  EXPECT_EQ(f.W().StageIndex, kStageTitle);
  EXPECT_EQ(CountLive(f.W(), "TStageSelectScreenMng"), 1);
  EXPECT_FALSE(f.W().Practice);
  EXPECT_TRUE(f.StartSequenceFromTitle(true));
  EXPECT_EQ(f.W().Difficulty, 1);
  EXPECT_TRUE(f.RunUntil([&] { return f.W().State == TPlayState::Playing && !f.W().DemoRunning; }, 800));
  ASSERT_NE(f.W().PlayerObject(), nullptr);
  EXPECT_TRUE(IsClass(*f.W().PlayerObject(), "TJiki2"));
}

TEST(Restart, SequenceRestartsFromEpisodeOneAndEpisodeModeRestartsTheStage) {
  {  // Sequence: transition 12 loads episode 1 and restarts it without its opening demo
    FlowWorld f;
    Playing(f, 2, 1);
    f.W().GameScore = 5000;
    f.W().Transition = TTransition::RestartSequence;
    f.W().Update();
    EXPECT_TRUE(f.RunUntil([&] { return f.W().State == TPlayState::Ready; }, 20));
    EXPECT_EQ(f.W().StageIndex, 0);
    EXPECT_EQ(CountLive(f.W(), "TReady"), 1);
    EXPECT_EQ(CountLive(f.W(), "TStage1StartingDemo"), 0);
    EXPECT_EQ(f.W().GameScore, 0);
    EXPECT_EQ(f.W().Frame, 0);
  }
  {  // Episode: transition 2 restarts the same stage with its demo jumped to the countdown
    FlowWorld f;
    Playing(f, 2, 3);
    f.W().Transition = TTransition::RestartStage;
    f.W().Update();
    EXPECT_EQ(f.W().StageIndex, 2);
    EXPECT_EQ(f.W().State, TPlayState::Ready);
    EXPECT_EQ(CountLive(f.W(), "TStage3StartingDemo"), 1);
  }
  {  // a restart of episode 2 does not bring its sprite demo back
    FlowWorld f;
    Playing(f, 1, 3);
    EXPECT_EQ(CountLive(f.W(), "TDemoManager"), 1);
    f.W().Transition = TTransition::RestartStage;
    f.W().Update();
    EXPECT_EQ(CountLive(f.W(), "TDemoManager"), 0);
    EXPECT_EQ(CountLive(f.W(), "TStage2StartingDemo"), 1);
  }
}

TEST(StageEnd, ChoosesTheNextTransition) {
  struct Case {
    const char* what;
    uint8_t stage;
    int32_t difficulty;
    bool practice, replay, cleared;
    int32_t shield, mothership, time;
    TTransition transition;
    const char* added;
  };
  const Case cases[] = {
      {"sequence", 0, 1, false, false, true, 100, 100, 100, TTransition::NextStage, ""},
      {"sequence replay", 2, 1, false, true, true, 100, 100, 100, TTransition::NextStage, ""},
      {"episode", 0, 3, false, false, true, 100, 100, 100, TTransition::Title, ""},
      {"episode replay", 0, 3, false, true, true, 100, 100, 100, TTransition::ReplayList, ""},
      {"practice", 3, 0, true, false, true, 100, 100, 100, TTransition::Title, ""},
      {"shield gone", 0, 1, false, false, false, 0, 100, 100, TTransition::Title, ""},
      {"shield gone, replay", 0, 1, false, true, false, 0, 100, 100, TTransition::ReplayList, ""},
      {"mothership gone", 2, 2, false, false, false, 100, 0, 100, TTransition::Title, ""},
      {"time up", 3, 0, false, false, false, 100, 100, 0, TTransition::Title, ""},
      {"episode 2 cleared", 1, 1, false, false, true, 100, 100, 100, TTransition::None, "TSubmarineDemo"},
      {"last episode, replay", 4, 1, false, true, true, 100, 100, 100, TTransition::ReplayList, ""},
      {"last episode cleared", 4, 1, false, false, true, 100, 100, 100, TTransition::None, "TEndingStarter"},
      {"last episode, practice", 4, 1, true, false, true, 100, 100, 100, TTransition::Title, ""},
      {"last episode lost", 4, 1, false, false, false, 0, 100, 100, TTransition::Title, ""},
      {"title", kStageTitle, 1, false, false, false, 100, 100, 100, TTransition::None, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlowWorld f;
    TOBJList& w = f.W();
    w.StageIndex = c.stage;
    w.Difficulty = c.difficulty;
    w.Practice = c.practice;
    w.ReplayPlaying = c.replay;
    w.StageCleared = c.cleared;
    w.PlayerShield = c.shield;
    w.MothershipShield = c.mothership;
    w.TimeLeft = c.time;
    w.Frozen = true;
    w.Services.Flow->StageEnd(w);
    EXPECT_EQ(w.Transition, c.transition);
    if (*c.added) {
      EXPECT_EQ(CountLive(w, c.added), 1);
    }
    if (!c.replay && (c.transition == TTransition::NextStage || c.transition == TTransition::Title)) {
      EXPECT_FALSE(w.Frozen);
    }
  }
}

TEST(StageEnd, TheSubmarineSceneEndsWithTheStagesTransition) {
  for (bool replay : {false, true}) {
    FlowWorld f;
    Playing(f, 1, 1);
    f.W().ReplayPlaying = replay;
    f.W().StageCleared = true;
    f.W().Services.Flow->StageEnd(f.W());
    f.W().SubmarineSkipped = false;
    // The scene runs its course, ends and asks for the next stage, which begins loading.
    EXPECT_TRUE(f.RunUntil([&] { return f.W().StageIndex == 2; }, 600));
    EXPECT_EQ(f.W().PendingLoadAction, kLoadStartStageNext);
  }
  FlowWorld f;
  Playing(f, 1, 1);
  f.W().StageCleared = true;
  f.W().SubmarineSkipped = true;  // the boss's defeat was skipped: no scene
  f.W().Services.Flow->StageEnd(f.W());
  EXPECT_EQ(f.W().Transition, TTransition::NextStage);
}

TEST(Loss, DuringAReplayReturnsToTheReplayList) {
  FlowWorld f;
  Playing(f, 0, 1);
  f.W().ReplayPlaying = true;
  f.W().PlayerDown = true;
  f.W().Update();
  EXPECT_EQ(f.W().State, TPlayState::Lost);
  EXPECT_EQ(CountLive(f.W(), "TGameOver"), 1);
  EXPECT_TRUE(f.RunUntil([&] { return CountLive(f.W(), "TLocalReplayViewer") == 1; }, 300, true));
  EXPECT_EQ(f.W().StageIndex, kStageTitle);
  EXPECT_FALSE(f.W().ReplayPlaying);
}

TEST(Loss, ASequenceGameLostOnEpisodeOneEndsAtTheTitle) {
  FlowWorld f(true);
  ASSERT_TRUE(f.RunUntil([&] { return CountLive(f.W(), "TTitle2") == 1; }, 100));
  ASSERT_TRUE(f.StartSequenceFromTitle(false));
  ASSERT_TRUE(f.RunUntil([&] { return f.W().State == TPlayState::Playing && !f.W().DemoRunning; }, 800));
  f.Run(60);
  EXPECT_EQ(f.W().State, TPlayState::Playing);
  f.W().PlayerDown = true;
  f.W().PlayerShield = 0;  // what a destroyed ship leaves
  f.Run(1);
  EXPECT_EQ(f.W().State, TPlayState::Lost);
  ASSERT_TRUE(f.RunUntil([&] { return CountLive(f.W(), "TTitle2") == 1; }, 600, true));
  EXPECT_EQ(f.W().StageIndex, kStageTitle);
  EXPECT_EQ(f.W().State, TPlayState::NoGame);
  EXPECT_FALSE(f.W().Frozen);
  EXPECT_EQ(f.W().PlayerObject(), nullptr);
}

TEST(Values, DifficultyStartValues) {
  const int32_t expected[4][2] = {{8000, 12000}, {6000, 8000}, {5000, 7000}, {7000, 12000}};
  for (int32_t d = 0; d < 4; ++d) {
    FlowWorld f;
    f.W().Difficulty = d;
    f.W().GameScore = 77;
    f.W().SequenceTime = 88;
    f.W().MissileStock = 1;
    f.W().PlayerShield = 3;
    SetDifficultyValues(f.W());
    EXPECT_EQ(f.W().PlayerShieldMax, expected[d][0]);
    EXPECT_EQ(f.W().PlayerShield, expected[d][0]);
    EXPECT_EQ(f.W().MothershipShieldMax, expected[d][1]);
    EXPECT_EQ(f.W().MothershipShield, expected[d][1]);
    EXPECT_EQ(f.W().GameScore, 0);
    EXPECT_EQ(f.W().SequenceTime, 0);
    EXPECT_EQ(f.W().MissileStock, 8);
  }
}

TEST(Values, LaterSequenceStagesKeepTheValuesOfThePreviousOne) {
  FlowWorld f;
  f.W().Difficulty = 2;
  f.W().GameScore = 123456;
  f.W().PlayerShield = 1000;
  f.W().MissileStock = 3;
  f.EnterStage(2);
  EXPECT_EQ(f.W().GameScore, 123456);
  EXPECT_EQ(f.W().PlayerShield, 1000);
  EXPECT_EQ(f.W().MissileStock, 3);
  f.W().Practice = true;  // practice starts every stage afresh
  f.EnterStage(2);
  EXPECT_EQ(f.W().GameScore, 0);
  EXPECT_EQ(f.W().PlayerShield, 5000);
}

TEST(Values, HighScoreShownComesFromTheRankingOfTheGame) {
  FlowWorld f;
  TRankings& r = f.W().Rankings;
  r.EpisodeByScore[2].Entries[0].Score = 4242;
  r.ByScore[1].Entries[0].Score = 9999;
  f.W().Difficulty = 3;
  f.W().StageIndex = 2;
  StageReset(f.W());
  EXPECT_EQ(f.W().HiScore, 4242);
  // Back at the title after an Episode game: there is no episode ranking for it.
  for (uint8_t stage : {kStageTitle, kStageEnding}) {
    f.W().StageIndex = stage;
    f.W().HiScore = 1;
    StageReset(f.W());
    EXPECT_EQ(f.W().HiScore, 0);
  }
  f.W().Difficulty = 1;
  f.W().StageIndex = 0;
  StageReset(f.W());
  EXPECT_EQ(f.W().HiScore, 9999);
}

TEST(Values, StageResetClearsTheStageState) {
  FlowWorld f;
  TOBJList& w = f.W();
  w.PlayerDown = w.PlayerInvulnerable = w.StageCleared = w.QuakeOn = w.Recovering = w.NoResult = true;
  w.FireAllowed = false;
  w.LockTarget[5] = 9;
  w.LockFree[5] = false;
  w.FilterValues[3] = 4;
  w.ScrollPos = w.ScrollStart = 500;
  w.ScrollSpeed = 9;
  w.WaveIndex = 3;
  w.DestructionRank = 4;
  w.SubmarineSkipped = true;
  w.SunVisible = false;  // left hidden by a cloud bank cut off by the reset
  w.HazeCount = 7;
  w.Settings.InfiniteTime = true;
  w.StageIndex = 0;
  StageReset(w);
  EXPECT_FALSE(w.PlayerDown || w.PlayerInvulnerable || w.StageCleared || w.QuakeOn || w.Recovering || w.NoResult);
  EXPECT_TRUE(w.FireAllowed);
  EXPECT_EQ(w.LockTarget[5], -1);
  EXPECT_TRUE(w.LockFree[5]);
  EXPECT_EQ(w.FilterValues[3], 0);
  EXPECT_EQ(w.ScrollPos, 0);
  EXPECT_EQ(w.ScrollStart, 0);
  EXPECT_EQ(w.ScrollSpeed, 5);
  EXPECT_EQ(w.WaveIndex, 0);
  EXPECT_EQ(w.DestructionRank, 1);
  EXPECT_FALSE(w.SubmarineSkipped);
  EXPECT_TRUE(w.SunVisible);
  EXPECT_EQ(w.HazeCount, 0);
  EXPECT_TRUE(w.AutoScroll);
  EXPECT_TRUE(w.Cheated);
  EXPECT_EQ(w.State, TPlayState::NoGame);
  EXPECT_EQ(CountLive(w, "TSky2"), 1);
  EXPECT_EQ(CountLive(w, "TCountDown"), 3);
}

TEST(Replay, StageStartRecordsOrAppliesTheStageValues) {
  FlowWorld f;
  TOBJList& w = f.W();
  w.Difficulty = 1;
  w.StageIndex = 2;
  w.PlayerShield = 4100;
  w.MothershipShield = 7100;
  w.MissileStock = 5;
  StageStart(w);
  EXPECT_EQ(w.Replay.StageValues[12], 4100);
  EXPECT_EQ(w.Replay.StageValues[17], 7100);
  EXPECT_EQ(w.Replay.StageValues[22], 5);
  EXPECT_TRUE(InputLatch[0]);

  FlowWorld g;
  TOBJList& v = g.W();
  v.StageIndex = 3;
  v.ReplayPlaying = true;
  v.Replay.FileVersion = 30;
  v.Replay.RecShipVariant = 1;
  v.Replay.StageValues[13] = 3000;
  v.Replay.StageValues[18] = 2000;
  v.Replay.StageValues[23] = 2;
  StageStart(v);
  EXPECT_EQ(v.PlayerShield, 3000);
  EXPECT_EQ(v.MothershipShield, 2000);
  EXPECT_EQ(v.MissileStock, 2);
  EXPECT_TRUE(v.ShipVariant);
  ASSERT_NE(v.PlayerObject(), nullptr);
  EXPECT_TRUE(IsClass(*v.PlayerObject(), "TJiki2"));

  // A single-episode file holds no stage values: the stage keeps its own start values.
  FlowWorld e;
  TOBJList& u = e.W();
  u.Difficulty = 3;
  u.ReplayPlaying = true;
  u.Replay.FileVersion = 28;
  u.StageIndex = 0;
  StageReset(u);
  StageStart(u);
  EXPECT_EQ(u.PlayerShield, 7000);
  EXPECT_EQ(u.MothershipShield, 12000);
}

TEST(Replay, MovingOnWhileWatchingUnpacksTheNextStagesInputs) {
  for (TTransition transition : {TTransition::NextStage, TTransition::RestartSequence}) {
    FlowWorld f;
    Playing(f, 0, 1);
    TReplay& r = f.W().Replay;
    const uint8_t next = transition == TTransition::NextStage ? 1 : 0;
    r.ClearAll();
    r.Horizontal[7] = 1;
    r.Button[0][9] = true;
    r.PackStage(next, TResultBlock{});
    r.ClearAll();
    f.W().ReplayPlaying = true;
    f.W().Transition = transition;
    f.W().Update();
    EXPECT_EQ(r.Horizontal[7], 1);
    EXPECT_TRUE(r.Button[0][9]);
    EXPECT_EQ(f.W().StageIndex, next);
  }
}

TEST(Replay, PackingAStageFillsTheHeaderAndItsStream) {
  FlowWorld f;
  Playing(f, 2, 1);
  TOBJList& w = f.W();
  w.GameScore = 31337;
  w.SequenceTime = 250000;
  w.Settings.PlayerName[0] = 3;
  w.UpdatesWhilePlaying = 1000;
  w.DrawnWhilePlaying = 750;
  w.Services.Flow->PackStageReplay(w);
  EXPECT_EQ(w.ResultBlock.Score, 31337);
  EXPECT_EQ(w.ResultBlock.Time, 250000);
  EXPECT_EQ(w.ResultBlock.PlayerName[0], 3);
  EXPECT_EQ(w.ResultBlock.FrameSkip, 250);
  EXPECT_EQ(w.ResultBlock.LastStage, 2);
  EXPECT_EQ(w.ResultBlock.Difficulty, 1);
  EXPECT_GT(w.Replay.StageStreams[2].Size(), kPackedStageFixedSize);
}

TEST(Title, LoadingTheTitleClearsTheReplayAndPractice) {
  FlowWorld f;
  Playing(f, 3, 0);
  f.W().Practice = true;
  f.W().ReplayPlaying = true;
  f.W().Replay.StageValues[4] = 5;
  f.W().Replay.Horizontal[3] = 1;
  f.W().Transition = TTransition::Title;
  ASSERT_TRUE(f.RunUntil([&] { return CountLive(f.W(), "TTitle2") == 1; }, 20));
  EXPECT_FALSE(f.W().Practice);
  EXPECT_FALSE(f.W().ReplayPlaying);
  EXPECT_EQ(f.W().Replay.StageValues[4], 0);
  EXPECT_EQ(f.W().Replay.Horizontal[3], 0);
  EXPECT_FALSE(f.W().StageLoaded[3]);
  EXPECT_TRUE(f.W().StageLoaded[kStageTitle]);
}

TEST(Sequence, EpisodesFollowEachOtherThenTheEndingLeadsToTheTitle) {
  FlowWorld f;
  TOBJList& w = f.W();
  w.Difficulty = 2;
  BeginLoad(w, 0, kLoadStartStage);
  static constexpr int32_t kHardScripts[5] = {0, 14, 15, 16, 5};
  for (uint8_t stage = 0; stage <= 4; ++stage) {
    SCOPED_TRACE(static_cast<int>(stage));
    // Past the opening demo and the countdown (each restarts the frame count); the shot ends
    // episode 2's sprite demo, whose script the test world does not run.
    ASSERT_TRUE(f.RunUntil([&] { return w.State == TPlayState::Playing && !w.DemoRunning && w.Frame > 30; }, 800, true));
    EXPECT_EQ(w.StageIndex, stage);
    EXPECT_EQ(w.ScriptIndex, kHardScripts[stage]);
    EXPECT_EQ(w.PlayerShieldMax, 5000);
    if (stage > 0) {  // carried over from the stage before
      EXPECT_EQ(w.GameScore, 1000 * stage);
      EXPECT_EQ(w.MissileStock, 3);
    }
    w.GameScore = 1000 * (stage + 1);
    w.MissileStock = 3;
    w.StageCleared = true;
    w.State = TPlayState::Finished;      // the result screen's
    w.Services.Flow->StageEnd(w);  // as the fade after the recovery screen does
  }
  EXPECT_EQ(CountLive(w, "TEndingStarter"), 1);
  EXPECT_EQ(w.State, TPlayState::Finished);
  ASSERT_TRUE(f.RunUntil([&] { return w.StageIndex == kStageEnding; }, 300));
  // The shot ends the ending's sprite demo (the test world runs no script).
  EXPECT_TRUE(f.RunUntil([&] { return CountLive(w, "TTitle2") == 1; }, 100, true));
  EXPECT_EQ(w.StageIndex, kStageTitle);
}
