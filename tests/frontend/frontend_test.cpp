// The road from the title to a game: menu keys, held-direction repeat, the practice locks and
// the screens each key sequence reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "flow/FlowFixture.h"
#include "files/Rankings.h"
#include "frontend/DemoManager.h"
#include "frontend/DifficultySelect.h"
#include "frontend/MenuInput.h"
#include "frontend/StageSelectBackdrop.h"
#include "frontend/PracticeLocks.h"
#include "frontend/Title.h"
#include "frontend/Tutorial.h"
#include "frontend/TutorialKeys.h"
#include "frontend/WeaponSelect.h"
#include "gfx/scene/FrameManager.h"
#include "gfx/scene/SceneManager.h"
#include "stages/stage2/SeaScenery.h"
#include "world/SceneServices.h"

namespace {

using namespace flowtest;
using plat::input::Key;

// A world at the title, driven by a key script: "z" shot (decide), "x" missile (cancel), "u",
// "d", "l", "r" the arrows, each tapped for one update and released for one; "wN" waits N
// updates; "t" waits until the title's menu can be used, "k" until a screen's input opens.
struct TitleRoad : FlowWorld {
  TitleRoad() : FlowWorld(true) {}

  bool ReachTitle() { return RunUntil([&] { return CountLive(W(), "TTitle2") == 1; }, 100); }

  void Play(const std::string& script) {
    size_t i = 0;
    while (i < script.size()) {
      const char c = script[i++];
      if (c == ' ') continue;
      if (c == 'w') {
        int n = 0;
        while (i < script.size() && isdigit(static_cast<unsigned char>(script[i]))) n = n * 10 + (script[i++] - '0');
        Run(n);
        continue;
      }
      switch (c) {
        case 'z': Tap(Key::Z); break;
        case 'x': Tap(Key::X); break;
        case 'u': Tap(Key::Up); break;
        case 'd': Tap(Key::Down); break;
        case 'l': Tap(Key::Left); break;
        case 'r': Tap(Key::Right); break;
        case 'k': Run(TDifficultySelect::kInputDelay + 2); break;
        default: ADD_FAILURE() << "unknown key script letter " << c;
      }
    }
  }

  // The game has started: an episode loaded and its play (or its opening) begun.
  bool GameStarted() {
    return RunUntil([&] { return W().StageIndex <= 4 && W().State != TPlayState::NoGame; }, 400);
  }
};

void NameEntered(TOBJList& w) {
  for (int32_t i = 0; i < 8; ++i) w.Settings.PlayerName[i] = i;  // "01234567"
}

// The menu road: from the title, a key sequence either starts a game with these choices or
// ends at a screen.
TEST(MenuRoad, KeySequencesReachTheirScreensAndStartTheChosenGame) {
  struct Case {
    const char* what;
    bool named;            // a name was entered before (no network question)
    int reachedEpisode;    // -1: none (the practice locks' ranking)
    const char* keys;
    const char* screen;    // the screen reached, or "" when a game starts
    int difficulty, stage;
    bool blade, practice;
  };
  const Case cases[] = {
      // title: z opens the menu, z "Game Start"; tutorial: z ends it; k waits for the
      // difficulty select's input; weapon select: z confirms.
      {"Sequence on normal, rifle", true, -1, "z z z k z w2 z", "", 1, 0, false, false},
      {"Sequence on easy, blade", true, -1, "z z z k u z w2 r z", "", 0, 0, true, false},
      {"practice of episode 1, rifle (2 to 5 locked)", true, -1, "z z z k z w2 d z", "", 1, 0, false, true},
      {"practice of episode 1 upwards past the locks", true, -1, "z z z k z w2 u u u u u z", "", 1, 0, false, true},
      {"practice of episode 3 once a game reached it", true, 2, "z z z k z w2 d d z", "", 1, 2, false, true},
      {"hard is locked: down from normal wraps to easy", true, -1, "z z z k d z w2 z", "", 0, 0, false, false},
      {"cancel on the weapon select goes back to the difficulty select", true, -1, "z z z k z w2 x w5", "TDifficultySelect",
       0, 0, false, false},
      {"cancel on the difficulty select goes back to the title", true, -1, "z z z k x w20", "TTitle2", 0, 0, false, false},
      {"cancel on the network question goes back to the title", false, -1, "z z x w20", "TTitle2", 0, 0, false, false},
      {"the first decide only opens the menu", true, -1, "z", "TTitle2", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TitleRoad f;
    if (c.named) NameEntered(f.W());
    if (c.reachedEpisode >= 0) f.W().Rankings.ByScore[1].Stages[3].Values[10 + c.reachedEpisode] = 6000;
    ASSERT_TRUE(f.ReachTitle());
    f.Play(c.keys);
    if (*c.screen) {
      EXPECT_EQ(CountLive(f.W(), c.screen), 1);
      EXPECT_EQ(f.W().StageIndex, kStageTitle);
      continue;
    }
    ASSERT_TRUE(f.GameStarted());
    EXPECT_EQ(f.W().StageIndex, c.stage);
    EXPECT_EQ(f.W().Difficulty, c.difficulty);
    EXPECT_EQ(f.W().ShipVariant, c.blade);
    EXPECT_EQ(f.W().Practice, c.practice);
  }
}

// Without a name the network question comes first; its answer is kept and leads on to the
// name entry (or, while the game has none, to the tutorial).
TEST(MenuRoad, TheFirstGameAsksAboutTheNetworkFirst) {
  for (bool yes : {false, true}) {
    TitleRoad f;
    ASSERT_TRUE(f.ReachTitle());
    f.Play(yes ? "z z u z" : "z z z");
    EXPECT_EQ(f.W().Settings.AutoUpload, yes);
    EXPECT_EQ(CountLive(f.W(), "TConnectAsk"), 0);
    EXPECT_EQ(CountLive(f.W(), ObjectClassKnown("TNameEntry2") ? "TNameEntry2" : "TTutorial"), 1);
  }
}

TEST(MenuRoad, AnItemWhoseScreenIsNotPartOfTheGameDoesNothing) {
  if (ObjectClassKnown("TConfig2")) GTEST_SKIP() << "the config screen exists";
  TitleRoad f;
  ASSERT_TRUE(f.ReachTitle());
  f.Play("z d d z w40");
  EXPECT_EQ(CountLive(f.W(), "TTitle2"), 1);
  EXPECT_EQ(f.W().StageIndex, kStageTitle);
}

TEST(MenuRoad, QuitEndsTheGame) {
  TitleRoad f;
  NameEntered(f.W());
  ASSERT_TRUE(f.ReachTitle());
  f.Play("z u z");  // up from "Game Start" wraps to "Quit"
  EXPECT_TRUE(f.W().QuitRequested);
}

TEST(MenuRoad, HoldingADecideThroughTheWeaponSelectDoesNotConfirmIt) {
  TitleRoad f;
  NameEntered(f.W());
  ASSERT_TRUE(f.ReachTitle());
  f.Play("z z z k");
  f.Keys.Set(Key::Z, true);  // decides "normal" and stays held
  f.Run(60);
  auto* weapons = [&]() -> TWeaponSelect* {
    for (int32_t i = 0; i < f.W().Count(); ++i)
      if (auto* s = dynamic_cast<TWeaponSelect*>(f.W().Item(i)); s && !s->Dead) return s;
    return nullptr;
  }();
  ASSERT_NE(weapons, nullptr);
  EXPECT_EQ(weapons->ConfirmFrame, -1);
}

// Held directions: a move at once, again after 30 updates, then every 5; a release and a new
// press move at once.
TEST(MenuInput, HeldDirectionRepeatsAfterThirtyThenEveryFive) {
  TRepeatAxis axis;
  std::vector<int> moves;
  for (int frame = 0; frame < 51; ++frame)
    if (axis.Step(1)) moves.push_back(frame);
  EXPECT_EQ(moves, (std::vector<int>{0, 30, 35, 40, 45, 50}));
  EXPECT_EQ(axis.Step(0), 0);
  EXPECT_EQ(axis.Step(1), 1);
  EXPECT_EQ(axis.Step(-1), -1) << "turning straight to the other side is a new press";
  TPressAxis once;
  EXPECT_EQ(once.Step(1), 1);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(once.Step(1), 0);
}

TEST(MenuInput, HoldingDownOnTheTitleMenuMovesAtOnceThenAfterThirtyThenEveryFive) {
  TitleRoad f;
  ASSERT_TRUE(f.ReachTitle());
  f.Play("z");
  TTitle2* title = nullptr;
  for (int32_t i = 0; i < f.W().Count(); ++i)
    if (auto* t = dynamic_cast<TTitle2*>(f.W().Item(i))) title = t;
  ASSERT_NE(title, nullptr);
  f.Keys.Set(Key::Down, true);
  std::vector<int> cursor;
  for (int i = 0; i < 41; ++i) {
    f.W().Update();
    cursor.push_back(title->Cursor);
  }
  EXPECT_EQ(cursor[0], 1);
  EXPECT_EQ(cursor[29], 1);
  EXPECT_EQ(cursor[30], 2);
  EXPECT_EQ(cursor[34], 2);
  EXPECT_EQ(cursor[35], 3);
  EXPECT_EQ(cursor[40], 4);
  f.Keys.Set(Key::Down, false);
  f.W().Update();
  f.Keys.Set(Key::Down, true);
  f.W().Update();
  EXPECT_EQ(title->Cursor, 5);
}

TEST(PracticeLocks, EpisodesOpenOnceARankedGameOfThatDifficultyReachedThem) {
  TRankings r;
  for (int e = 0; e <= 5; ++e) EXPECT_EQ(PracticeLocked(r, 1, e), e >= 1 && e <= 4) << e;
  r.ByScore[1].Stages[9].Values[10 + 3] = 4000;  // the last ranked game reached episode 4
  EXPECT_FALSE(PracticeLocked(r, 1, 3));
  EXPECT_TRUE(PracticeLocked(r, 1, 2)) << "each episode on its own";
  EXPECT_TRUE(PracticeLocked(r, 0, 3)) << "each difficulty on its own";
  EXPECT_TRUE(PracticeLocked(r, 2, 3));
  r.ByTime[2].Stages[0].Values[10 + 3] = 4000;
  EXPECT_TRUE(PracticeLocked(r, 2, 3)) << "the score ranking holds the summaries that count";
  for (int e = 0; e < 5; ++e) EXPECT_FALSE(PracticeLocked(r, 3, e)) << "the single-episode mode has no locks";
  EXPECT_FALSE(PracticeLocked(r, -1, 2));
  EXPECT_FALSE(PracticeLocked(r, 7, 2));
}

// The tutorial: its keyboard shows what the script presses and writes the ship's record;
// ending it (by the script and by a shot press in the same update) asks for the difficulty
// select once, and the clear that follows removes the tutorial, its keyboard and lights.
TEST(Tutorial, KeysLightAndTheEndLeadsOnceToTheDifficultySelect) {
  TitleRoad f;
  NameEntered(f.W());
  ASSERT_TRUE(f.ReachTitle());
  f.Play("z z");
  ASSERT_TRUE(f.RunUntil([&] { return CountLive(f.W(), "TTutorial") == 1; }, 60));
  TTutorial* tutorial = nullptr;
  TKeyBoard* keys = nullptr;
  for (int32_t i = 0; i < f.W().Count(); ++i) {
    if (auto* t = dynamic_cast<TTutorial*>(f.W().Item(i))) tutorial = t;
    if (auto* k = dynamic_cast<TKeyBoard*>(f.W().Item(i))) keys = k;
  }
  ASSERT_NE(tutorial, nullptr);
  ASSERT_NE(keys, nullptr);
  EXPECT_TRUE(f.W().DemoRunning);
  TReplayRecord r;
  r.Horizontal = -1;
  r.Vertical = 1;
  r.Buttons[1] = true;
  tutorial->TutorialInput(r);
  const bool lit[TKeyBoard::kKeyCount] = {false, true, false, true, false, false, true};
  for (int k = 0; k < TKeyBoard::kKeyCount; ++k) EXPECT_EQ(keys->KeyLit(k), lit[k]) << k;
  EXPECT_EQ(f.W().Replay.Current.Horizontal, -1);
  EXPECT_TRUE(f.W().Replay.Current.Buttons[1]);
  tutorial->Kill();
  f.W().Transition = TTransition::None;
  tutorial->Kill();  // a second end changes nothing
  EXPECT_EQ(f.W().Transition, TTransition::None);
  f.W().Transition = TTransition::Difficulty;
  f.W().Update();
  EXPECT_EQ(CountLive(f.W(), "TTutorial"), 0);
  EXPECT_EQ(CountLive(f.W(), "TKeyBoard"), 0);
  EXPECT_EQ(CountLive(f.W(), "TGlassCursor"), 1) << "only the difficulty select's";
  EXPECT_EQ(CountLive(f.W(), "TDifficultySelect"), 1);
  EXPECT_FALSE(f.W().DemoRunning);
  EXPECT_FALSE(f.W().Replay.Current.Buttons[1]);
}

// The sprite demo before episode 2: ended twice (the script's "Kill" and a held shot in one
// update) it hands over once (one opening demo follows, not two); while it runs nothing is
// recorded, and once the opening has handed over to the countdown the demo flag is down.
TEST(SpriteDemo, EndsOnceAndLeavesNoDemoFlagNorRecording) {
  FlowWorld f;
  f.W().Difficulty = 1;
  f.EnterStage(1);
  TDemoManager* demo = nullptr;
  for (int32_t i = 0; i < f.W().Count(); ++i)
    if (auto* d = dynamic_cast<TDemoManager*>(f.W().Item(i))) demo = d;
  ASSERT_NE(demo, nullptr);
  EXPECT_TRUE(f.W().DemoRunning);
  for (int k = 0; k < 10; ++k) f.W().Replay.Horizontal[k] = 7;  // a mark a recording would overwrite
  f.Keys.Set(Key::Right, true);
  f.Run(5);
  f.Keys.Set(Key::Right, false);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(f.W().Replay.Horizontal[k], 7) << k;
  demo->Kill();  // what the script's "Kill" does, and a held shot in the same update
  demo->Kill();
  EXPECT_EQ(CountLive(f.W(), "TStage2StartingDemo"), 1);
  ASSERT_TRUE(f.RunUntil([&] { return f.W().State == TPlayState::Ready; }, 200));  // the opening plays through
  EXPECT_FALSE(f.W().DemoRunning);
  EXPECT_EQ(f.W().Frame, 0) << "the countdown starts the stage's recording from its first update";
}

TEST(SpriteDemo, TextureListsSkipBlankAndCommentLinesAndStayBounded) {
  EXPECT_EQ(TDemoManager::ParseTextureList("a.bmp\r\n\n// the sea\n  b.bmp  \nc.bmp"),
            (std::vector<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
  EXPECT_TRUE(TDemoManager::ParseTextureList("").empty());
  std::string many;
  for (int i = 0; i < 1000; ++i) many += "t" + std::to_string(i) + ".bmp\n";
  EXPECT_EQ(TDemoManager::ParseTextureList(many).size(), 64u);
}

// The backdrop keeps the episode a practice game starts at (the Sequence entry and anything
// out of range count as episode 1); episode 2 brings its sea and takes it away again; episode
// 5's camera drift starts over every ten units.
TEST(Backdrop, KeepsTheEpisodeAndItsScenery) {
  FlowWorld f;
  auto* b = SpawnIn<TStageSelectScreenMng>(f.W());
  for (auto [value, kept] : {std::pair{3, 3}, {5, 0}, {-2, 0}, {99, 0}, {4, 4}}) {
    b->SetEpisode(value);
    EXPECT_EQ(b->Episode(), kept) << value;
    EXPECT_EQ(f.W().StageChoice, kept) << value;
  }
  for (int i = 0; i < 250; ++i) b->Move();
  EXPECT_NEAR(b->Drift(), 2.5f, 0.01f) << "200 steps of 0.05 made one round of 10";
  b->SetEpisode(1);
  EXPECT_EQ(CountLive(f.W(), "TSea"), 1);
  EXPECT_EQ(CountLive(f.W(), "TDawncloud"), 1);
  b->SetEpisode(1);
  EXPECT_EQ(CountLive(f.W(), "TSea"), 1) << "choosing it again adds no second sea";
  b->SetEpisode(2);
  EXPECT_EQ(CountLive(f.W(), "TSea"), 0);
  EXPECT_EQ(CountLive(f.W(), "TUnderSea"), 0);
}

// The backdrop turns the title's 3D scene to each episode's view: the long lens of episodes
// 4 and 5, a clear colour of its own, episode 2's sea in front of the camera, and only episode
// 5's camera moving as the updates go (forward, then back after ten units). Leaving the title
// gives the stages their black clear again.
TEST(Backdrop, TurnsTheTitleSceneToTheEpisode) {
  FlowWorld f;
  f.W().Services.Scene = std::make_unique<TSceneService>(nullptr);
  TSceneManager& scene = *SceneManagerOf(f.W());
  auto* b = SpawnIn<TStageSelectScreenMng>(f.W());
  const auto camera = [&] { return scene.GetCameraPosition(); };
  const auto moved = [](TSXVector a, TSXVector c) { return std::hypot(a.x - c.x, a.y - c.y, a.z - c.z); };
  const float fov[5] = {90, 90, 90, 45, 45};
  for (int e : {0, 1, 2, 3, 4}) {
    b->SetEpisode(e);
    EXPECT_EQ(scene.FieldOfView(), fov[e]) << e;
    EXPECT_NE(scene.ClearColour(), 0u) << e;
    const TSXVector before = camera();
    for (int i = 0; i < 60; ++i) b->Move();
    if (e == 4)
      EXPECT_NEAR(moved(before, camera()), 3.0f, 0.01f) << "a second of 0.05 steps along the line of sight";
    else
      EXPECT_EQ(moved(before, camera()), 0.0f) << e;
  }
  const TSXVector start = [&] { b->SetEpisode(0), b->SetEpisode(4); return camera(); }();
  for (int i = 0; i < 200; ++i) b->Move();
  EXPECT_LT(moved(start, camera()), 0.01f) << "ten units on, the drift starts over";
  b->SetEpisode(1);
  const TSea* sea = nullptr;
  for (int32_t i = 0; i < f.W().Count(); ++i)
    if (auto* s = dynamic_cast<const TSea*>(f.W().Item(i)); s && !s->Dead) sea = s;
  ASSERT_TRUE(sea && sea->Frame());
  f.Run(1);
  EXPECT_FLOAT_EQ(sea->Frame()->GetZ(), 3.0f) << "the sea lies ahead of the camera, as in the second episode";
  b->Kill();
  f.Run(2);
  EXPECT_EQ(scene.ClearColour(), 0u);
}

}  // namespace
