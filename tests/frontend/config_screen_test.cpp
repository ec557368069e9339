// The configuration screen: the key assignment, changing values page by page, storing them on
// leaving a page and keeping them in the configuration file over a restart.
#include <gtest/gtest.h>

#include "FrontRig.h"
#include "files/Settings.h"
#include "frontend/ConfigScreen.h"
#include "input/Inputs.h"

using namespace fronttest;

namespace {

TConfig2* OpenPage(Rig& r, int32_t row) {
  auto* c = r.Add<TConfig2>("TConfig2");
  r.Update();
  for (int32_t k = 0; k < row; ++k) r.Tap(Key::Down);
  r.Tap(Key::Z);
  return c;
}

TEST(ConfigScreen, KeyAssignTakesNewPressesAndRefusesAButtonStillHeld) {
  Rig r;
  TConfig2* c = OpenPage(r, 0);
  ASSERT_EQ(c->CurrentPage, TConfig2::kKeyAssign);
  r.Tap(Key::Down);  // "missile"
  r.TapButton(5);
  EXPECT_EQ(c->Buttons[1], 5);
  // Button 1 on "shot" is assigned, not taken as cancel.
  r.Tap(Key::Up);
  r.TapButton(1);
  EXPECT_EQ(c->Buttons[0], 1);
  EXPECT_EQ(c->CurrentPage, TConfig2::kKeyAssign);
  // Held on "boost" and moved to "pause": the button is not taken a second time.
  r.Tap(Key::Down);
  r.Tap(Key::Down);
  r.Joy.State().buttons = 1u << 7;
  r.Update();
  EXPECT_EQ(c->Buttons[2], 7);
  r.Tap(Key::Down);
  r.Update(3);
  EXPECT_EQ(c->Buttons[3], 3) << "a button held over from the row before is refused";
  r.Joy.State().buttons = 0;
  r.Update();
  r.TapButton(7);
  EXPECT_EQ(c->Buttons[3], 7) << "pressed anew it is taken";
  EXPECT_EQ(JoyButtonMap[0], 0) << "nothing is stored before the page is left";
  // Left and right step through the buttons too, wrapping.
  r.Tap(Key::Right);
  EXPECT_EQ(c->Buttons[3], 8);
}

TEST(ConfigScreen, EveryPageSurvivesCloseAndRestart) {
  Rig r;
  TConfig2* c = OpenPage(r, 0);
  r.Tap(Key::Right);  // shot: button 1
  for (int k = 0; k < 4; ++k) r.Tap(Key::Down);
  r.Tap(Key::Right);  // boost type: momentary
  r.Tap(Key::Down);
  r.Tap(Key::Z);  // exit
  ASSERT_EQ(c->CurrentPage, TConfig2::kTopMenu);
  EXPECT_EQ(JoyButtonMap[0], 1);

  r.Tap(Key::Down);
  r.Tap(Key::Z);  // graphics
  ASSERT_EQ(c->CurrentPage, TConfig2::kGraphics);
  r.Tap(Key::Left);  // effect level high -> middle
  r.Tap(Key::Down);
  r.Tap(Key::Down);
  r.Tap(Key::Left);  // screen mode -> window
  r.Tap(Key::Down);
  r.Tap(Key::Right);  // smoothing -> off
  r.Tap(Key::Down);
  r.Tap(Key::Right);
  r.Tap(Key::Right);
  r.Tap(Key::Right);  // resolution 640 x 480 -> 1280 x 960 -> 320 x 240 (wraps)
  EXPECT_EQ(c->Value(4), 0);
  r.Tap(Key::X);  // cancel also stores the page
  ASSERT_EQ(c->CurrentPage, TConfig2::kTopMenu);
  ASSERT_EQ(r.DisplayCalls.size(), 1u);
  EXPECT_EQ(r.DisplayCalls[0].Index, 0);
  EXPECT_FALSE(r.DisplayCalls[0].FullScreen);

  r.Tap(Key::Down);
  r.Tap(Key::Down);
  r.Tap(Key::Z);  // sound
  ASSERT_EQ(c->CurrentPage, TConfig2::kSound);
  r.Tap(Key::Left);  // se volume 80 -> 70
  r.Tap(Key::Down);
  r.Tap(Key::Right);  // bgm volume 100 -> 0: heard at once, stored on leaving
  EXPECT_EQ(r.MusicVolumes, std::vector<int32_t>{0});
  EXPECT_EQ(r.W().Settings.BgmVolume, 10);
  r.Tap(Key::Down);
  r.Tap(Key::Z);
  EXPECT_EQ(r.W().Settings.BgmVolume, 0);

  for (int k = 0; k < 3; ++k) r.Tap(Key::Down);
  r.Tap(Key::Z);  // network
  r.Tap(Key::Right);
  r.Tap(Key::X);
  for (int k = 0; k < 4; ++k) r.Tap(Key::Down);
  r.Tap(Key::Z);  // exit: the file is written
  r.Update(TConfig2::kCloseAfter + 2);
  EXPECT_EQ(r.CountNamed("TConfig2"), 0);
  EXPECT_EQ(r.Transitions(), std::vector<TTransition>{TTransition::Title});

  // What the file holds, read by a world started afresh.
  r.Start();
  const TSettings& s = r.W().Settings;
  EXPECT_EQ(JoyButtonMap[0], 1);
  EXPECT_EQ(s.BoostType, 1);
  EXPECT_EQ(s.EffectLevel, 1);
  EXPECT_FALSE(s.FullScreen);
  EXPECT_FALSE(s.Smoothing);
  EXPECT_EQ(s.ResolutionIndex, 0);
  EXPECT_EQ(s.SeVolume, 7);
  EXPECT_EQ(s.BgmVolume, 0);
  EXPECT_TRUE(s.AutoUpload);
}

TEST(ConfigScreen, ClosingFromTheTopMenuStoresNoPageAndValuesOutOfRangeShowTheFirstChoice) {
  Rig r;
  r.W().Settings.SeVolume = 42;  // as if a damaged file had slipped through
  TConfig2* c = OpenPage(r, 2);
  EXPECT_EQ(c->Value(0), 0);
  r.Tap(Key::Right);
  // Cancelling the top menu closes without storing the sound page never left.
  c->ShowPage(TConfig2::kTopMenu);
  r.Tap(Key::X);
  r.Update(TConfig2::kCloseAfter + 2);
  EXPECT_EQ(r.W().Settings.SeVolume, 42);
  TSettings read;
  ReadConfig(read, r.Dir.string(), [] { return std::string(); });
  EXPECT_EQ(read.SeVolume, 8) << "an out-of-range value reads back as its default";
}

}  // namespace
