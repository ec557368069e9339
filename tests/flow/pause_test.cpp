// The pause menu and the pause blur: resuming through the blur's fade-out, the menu items,
// the cursor, and the blur's own timing.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "flow/Blur.h"
#include "flow/PauseScreen.h"

namespace screentest {
namespace {

// Pauses a game in play with the pause key (A) and lets it go; returns the update count at
// which the pause screen and its blur were added.
int PauseByKey(Fixture& f) {
  f.W().State = TPlayState::Playing;
  f.Keys.Set(Key::A, true);
  f.Update();
  const int pausedAt = f.C.Updates;
  f.Keys.Set(Key::A, false);
  return pausedAt;
}

TEST(PauseScreen, PauseKeyResumesOnlyWhenTheBlurHasFadedOut) {
  struct Case {
    int CloseAt;        // pause screen update in which the pause key is pressed again
    int ExpectResumeAt; // blur update in which the resume transition is performed
  };
  // Closed during the fade-in: it keeps fading in to update 32 (alpha 248), then needs 31
  // steps of 8. Closed later: the fade-out starts at once.
  for (const Case c : {Case{10, 63}, Case{32, 63}, Case{50, 81}}) {
    SCOPED_TRACE(c.CloseAt);
    Fixture f;
    const int pausedAt = PauseByKey(f);
    ASSERT_EQ(f.TransitionsDone(), std::vector<TTransition>{TTransition::Pause});
    ASSERT_EQ(f.Find<TPause2>().size(), 1u);
    EXPECT_EQ(f.C.MusicMutes, std::vector<bool>{true}) << "the music is silent under the pause menu";
    TBlur* blur = f.Find<TBlur>().at(0);
    const ObjectHandle handle = blur->Handle();
    int alphaAt32 = -1;
    auto step = [&] {
      f.Update();
      if (auto* b = f.W().ResolveAs<TBlur>(handle); b && b->FrameCount == 32) alphaAt32 = b->Alpha;
    };
    for (int i = 1; i < c.CloseAt; ++i) step();
    f.Keys.Set(Key::A, true);  // held on through the fade-out
    step();
    EXPECT_TRUE(f.Find<TPause2>().empty());
    EXPECT_EQ(f.W().State, TPlayState::Paused);
    step();
    EXPECT_EQ(f.C.MusicMutes, (std::vector<bool>{true, false})) << "and heard again as the menu closes";
    EXPECT_EQ(f.C.MusicStops, 0);
    while (f.C.Transitions.size() < 2 && f.C.Updates < pausedAt + 200) step();
    EXPECT_EQ(alphaAt32, 248);
    ASSERT_EQ(f.TransitionsDone(), (std::vector<TTransition>{TTransition::Pause, TTransition::Resume}));
    EXPECT_EQ(f.C.Transitions[1].Update - pausedAt, c.ExpectResumeAt);
    auto* b = f.W().ResolveAs<TBlur>(handle);
    ASSERT_NE(b, nullptr);  // dead, removed in the next update
    EXPECT_TRUE(b->Dead);
    EXPECT_EQ(b->Alpha, 0);
    EXPECT_EQ(f.W().State, TPlayState::Playing);
    EXPECT_FALSE(f.W().Frozen);
    // The pause key still held after resuming does not pause again; a new press does.
    f.Update(3);
    EXPECT_EQ(f.C.Transitions.size(), 2u);
    f.Keys.Set(Key::A, false);
    f.Update();
    f.Keys.Set(Key::A, true);
    f.Update();
    EXPECT_EQ(f.TransitionsDone(), (std::vector<TTransition>{TTransition::Pause, TTransition::Resume, TTransition::Pause}));
  }
}

TEST(PauseScreen, IgnoresInputForItsFirstFourUpdates) {
  Fixture f;
  f.W().State = TPlayState::Paused;
  f.W().Frozen = true;
  f.Add<TPause2>("TPause2");
  f.Keys.Set(Key::Z, true);
  f.Update(4);
  EXPECT_EQ(f.Find<TPause2>().size(), 1u);
  f.Update();  // fifth update: the held button is a press nobody has acted on
  EXPECT_TRUE(f.Find<TPause2>().empty());
}

TEST(PauseScreen, TakesNoInputWhileTheWindowIsInactive) {
  Fixture f;
  f.W().State = TPlayState::Paused;
  f.W().Frozen = true;
  f.Add<TPause2>("TPause2");
  f.Update(5);
  f.WindowActive = false;
  Inputs[0] = true;  // as last read before the window lost focus
  f.Update(10);
  EXPECT_EQ(f.Find<TPause2>().size(), 1u);
  f.WindowActive = true;
  f.Keys.Set(Key::Z, true);
  f.Update();
  EXPECT_TRUE(f.Find<TPause2>().empty());
}

TEST(PauseScreen, MenuItemsSetTheTransition) {
  struct Case {
    const char* Name;
    int Downs;  // cursor moves from "continue"
    int32_t Difficulty;
    bool Demo, Replay;
    TTransition Expect;
    int MusicStops;
  };
  const Case cases[] = {
      {"restart in a Sequence game starts again from episode 1", 1, 0, false, false, TTransition::RestartSequence, 1},
      {"restart in Episode mode restarts the episode", 1, 3, false, false, TTransition::RestartStage, 0},
      {"restart during a demo restarts the stage", 1, 1, true, false, TTransition::RestartStage, 0},
      {"restart of a watched Sequence replay", 1, 2, false, true, TTransition::RestartSequence, 1},
      {"title", 2, 0, false, false, TTransition::Title, 1},
      {"back to the replay list while watching", 2, 0, false, true, TTransition::ReplayList, 1},
      {"up from continue wraps to the last item", -1, 3, false, true, TTransition::ReplayList, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fixture f;
    TOBJList& w = f.W();
    w.State = TPlayState::Paused;
    w.Frozen = true;
    w.Difficulty = c.Difficulty;
    w.DemoRunning = c.Demo;
    w.ReplayPlaying = c.Replay;
    w.Replay.StageValues[3] = 1234;
    f.Add<TPause2>("TPause2");
    f.Update(5);
    for (int i = 0; i < std::abs(c.Downs); ++i) f.Tap(c.Downs > 0 ? Key::Down : Key::Up);
    EXPECT_EQ(f.Find<TPause2>().at(0)->Cursor, c.Downs < 0 ? 2 : c.Downs);
    f.Tap(Key::Z);
    EXPECT_TRUE(f.Find<TPause2>().empty());
    EXPECT_EQ(f.TransitionsDone(), std::vector<TTransition>{c.Expect});
    EXPECT_EQ(f.C.MusicStops, c.MusicStops);
    f.Update();
    EXPECT_EQ(f.C.MusicMutes, (std::vector<bool>{true, false}));
    EXPECT_EQ(f.C.Sounds.back(), (std::pair<int32_t, int32_t>{29, 1}));
    // The recording is cleared on a restart of one's own game, kept while watching one.
    const bool restart = c.Expect == TTransition::RestartSequence || c.Expect == TTransition::RestartStage;
    EXPECT_EQ(w.Replay.StageValues[3], restart && !c.Replay ? 0 : 1234);
    EXPECT_EQ(w.ReplayPlaying, c.Replay);
  }
}

TEST(PauseScreen, HeldDirectionRepeatsEveryFiveUpdatesAfterThirty) {
  struct Case {
    int Held;
    int Moves;
  };
  // Moves at hold updates 1, 35, 40, 45, ...
  for (const Case c : {Case{1, 1}, Case{30, 1}, Case{34, 1}, Case{35, 2}, Case{44, 3}, Case{45, 4}}) {
    SCOPED_TRACE(c.Held);
    Fixture f;
    f.W().State = TPlayState::Paused;
    f.W().Frozen = true;
    f.Add<TPause2>("TPause2");
    f.Update(5);
    f.C.Sounds.clear();
    f.Keys.Set(Key::Down, true);
    f.Update(c.Held);
    EXPECT_EQ(f.Find<TPause2>().at(0)->Cursor, c.Moves % 3);
    EXPECT_EQ(f.C.Sounds, (std::vector<std::pair<int32_t, int32_t>>(static_cast<size_t>(c.Moves), {30, 0})));
  }
}

TEST(Blur, RequestsOneBlurAndFadesInBy8) {
  struct CountingSprites : ISpriteManager {
    int* Requests;
    explicit CountingSprites(int* r) : Requests(r) {}
    void RequestBlur() override { ++*Requests; }
  };
  Fixture f;
  int requests = 0;
  f.W().Services.Sprites = std::make_unique<CountingSprites>(&requests);
  f.W().Frozen = true;
  auto* blur = dynamic_cast<TBlur*>(SpawnObject(f.W(), "TBlur"));
  ASSERT_NE(blur, nullptr);
  EXPECT_EQ(blur->Joints[0]->Sprite().Depth, 250);
  EXPECT_EQ(blur->Joints[0]->Sprite().GetColorComponent(0), 0);
  f.Update();
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(blur->Alpha, 0);
  f.Update();
  EXPECT_EQ(blur->Alpha, 8);
  f.Update(40);  // never closed: holds after update 32
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(blur->Alpha, 248);
  EXPECT_EQ(blur->Joints[0]->Sprite().GetColorComponent(0), 248);
  EXPECT_FALSE(blur->Dead);
  // A device restore blurs the screen of that moment again and fades it in from 0.
  blur->RestoreDeviceObjects();
  EXPECT_EQ(blur->Alpha, 0);
  f.Update(2);
  EXPECT_EQ(requests, 2);
  EXPECT_EQ(blur->Alpha, 8);
  EXPECT_TRUE(f.C.Transitions.empty());
}

TEST(Blur, WhileClosingKeepsThePauseBandsAndTitlesOnScreen) {
  Fixture f;
  f.W().Frozen = true;
  auto* blur = dynamic_cast<TBlur*>(SpawnObject(f.W(), "TBlur"));
  f.Update(3);
  EXPECT_EQ(f.CountNamed("TBox"), 0);
  blur->Close();
  f.C.Glyphs = 0;
  f.Update();
  EXPECT_EQ(f.CountNamed("TBox"), 2);
  EXPECT_EQ(f.C.Glyphs, 5 + 11);  // "pause" and "vesperlance"
}

}  // namespace
}  // namespace screentest
