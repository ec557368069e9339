/*
 * Tests TJoyPad, which reads a keyboard and a joystick (scripted, or SDL's own) into two axes and
 * sixteen buttons. PollInputs writes those into the global Inputs table through JoyButtonMap, and
 * FillRecordFromPad turns a pad into a replay record. Tests that touch the globals call
 * ResetInputGlobals before and after, so none leak settings into another test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "input/Inputs.h"
#include "input/JoyPad.h"

using plat::input::Key;

namespace {

// This holds the keys held down, the axes expected from them, and the button numbers that must
// read as pressed; every other button must read as released.
struct KeyCase {
  std::initializer_list<Key> held;
  int axisX, axisY;
  std::initializer_list<int> buttons;
};

// Of two opposing keys, Up or Left wins. Z, X, C and A are buttons 0 to 3, S, D, Q, W and E are 4
// to 8, and Num1 to Num7 are 9 to 15.
TEST(JoyPadKeyboard, LayoutTable) {
  const KeyCase cases[] = {
      {{Key::Up, Key::Down}, 0, -1, {}},        // Up wins
      {{Key::Left, Key::Right}, -1, 0, {}},     // Left wins
      {{Key::Down, Key::Right}, 1, 1, {}},
      {{Key::Z, Key::X, Key::C, Key::A}, 0, 0, {0, 1, 2, 3}},
      {{Key::S, Key::D, Key::Q, Key::W, Key::E}, 0, 0, {4, 5, 6, 7, 8}},
      {{Key::Num1, Key::Num7}, 0, 0, {9, 15}},
      {{Key::Escape, Key::P}, 0, 0, {}},        // window keys are not game buttons
  };
  for (const auto& c : cases) {
    plat::input::ScriptedKeyboard kb;
    plat::input::ScriptedJoystick joy(false);
    for (Key k : c.held) kb.Set(k, true);
    TJoyPad pad(kb, joy);
    pad.Read(TJoyPad::kKeyboard);
    EXPECT_EQ(pad.AxisX, c.axisX);
    EXPECT_EQ(pad.AxisY, c.axisY);
    bool expected[16] = {};
    for (int b : c.buttons) expected[b] = true;
    for (int b = 0; b < 16; ++b) EXPECT_EQ(pad.Button(b), expected[b]) << "button " << b;
  }
}

// The stick runs from 0 to 65535. Positions up to 19660 read -1, 45875 and above read 1, and
// anything between counts as centred. Down and Right are held on the keyboard, so a centred stick
// leaves both axes at 1.
TEST(JoyPadJoystick, ThresholdsAndOverride) {
  struct Case { uint32_t pos; int axis; };
  const Case cases[] = {{0, -1}, {19660, -1}, {19661, 0}, {32768, 0}, {45874, 0}, {45875, 1}, {65535, 1}};
  for (const auto& c : cases) {
    plat::input::ScriptedKeyboard kb;
    kb.Set(Key::Down, true);
    kb.Set(Key::Right, true);
    plat::input::ScriptedJoystick joy;
    TJoyPad pad(kb, joy);
    joy.State().x = c.pos;
    joy.State().y = c.pos;
    pad.Read(TJoyPad::kBoth);
    // A centred stick leaves the keyboard's direction; outside the dead zone it wins.
    EXPECT_EQ(pad.AxisY, c.axis == 0 ? 1 : c.axis) << c.pos;
    EXPECT_EQ(pad.AxisX, c.axis == 0 ? 1 : c.axis) << c.pos;
  }
}

TEST(JoyPadPoll, ButtonMapAndKeyboardBothFire) {
  ResetInputGlobals();
  // Input i fires on joystick button JoyButtonMap[i]; with this map, joystick button 3 drives
  // input 0 (the shot).
  const int32_t map[4] = {3, 2, 1, 0};
  for (int i = 0; i < 4; ++i) JoyButtonMap[i] = map[i];
  plat::input::ScriptedKeyboard kb;
  plat::input::ScriptedJoystick joy;
  TJoyPad pad(kb, joy);

  joy.State().buttons = 1u << 3;  // mapped to the shot
  pad.PollInputs();
  EXPECT_TRUE(Inputs[0]);
  EXPECT_FALSE(Inputs[3]) << "joystick buttons reach only the four mapped inputs";

  joy.State().buttons = 0;
  kb.Set(Key::Z, true);  // the keyboard shot still works
  pad.PollInputs();
  EXPECT_TRUE(Inputs[0]);

  // A damaged map entry reads as no button rather than outside the button table.
  JoyButtonMap[1] = 99;
  // All sixteen joystick buttons are pressed and the keyboard is released, so input 1 can only
  // come from its map entry of 99, which must fire nothing.
  joy.State().buttons = 0xFFFF;
  kb.ReleaseAll();
  pad.PollInputs();
  EXPECT_FALSE(Inputs[1]);
  // The button map is a global, so it is reset for the tests that run after this one.
  ResetInputGlobals();
}

TEST(JoyPadPoll, NoJoystickLeavesKeyboardAlone) {
  plat::input::ScriptedKeyboard kb;
  plat::input::ScriptedJoystick joy(false);
  TJoyPad pad(kb, joy);
  EXPECT_FALSE(pad.JoystickPresent);
  kb.Set(Key::Left, true);
  pad.PollInputs();
  EXPECT_EQ(pad.AxisX, -1);
}

// The real SDL path for a joystick without a controller layout (read raw), through SDL's
// virtual joystick.
TEST(JoyPadSdl, VirtualJoystickThresholdsAndButtons) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  // This is a flight stick with 3 axes and 16 buttons; the test drives axis 1 as the Y axis and
  // button 5.
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 3, 16, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* handle = SDL_JoystickOpen(index);
  ASSERT_NE(handle, nullptr);
  {
    auto joystick = plat::input::CreateSdlJoystick();
    plat::input::ScriptedKeyboard kb;
    TJoyPad pad(kb, *joystick);
    ASSERT_TRUE(pad.JoystickPresent);
    struct Case { int16_t raw; int axis; };
    // Raw SDL values are offset by 32768: 19660 - 32768 = -13108.
    for (const Case c : {Case{-13108, -1}, Case{-13107, 0}, Case{13107, 1}, Case{13106, 0}}) {
      SDL_JoystickSetVirtualAxis(handle, 1, c.raw);
      SDL_JoystickSetVirtualButton(handle, 5, 1);
      pad.Read(TJoyPad::kJoystick);
      EXPECT_EQ(pad.AxisY, c.axis) << c.raw;
      EXPECT_TRUE(pad.Button(5));
    }
  }
  SDL_JoystickClose(handle);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

// A controller SDL knows the layout of, plugged in after the game started and pulled out
// again: taken up at the next read, read in the standard layout, let go without a fault.
TEST(JoyPadSdl, ControllerPluggedInAndOutWhileRunning) {
  // The pad is made before any controller exists, so the check below starts with no joystick
  // present.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  auto joystick = plat::input::CreateSdlJoystick();
  plat::input::ScriptedKeyboard kb;
  TJoyPad pad(kb, *joystick);
  EXPECT_FALSE(pad.JoystickPresent);
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* handle = SDL_JoystickOpen(index);
  ASSERT_NE(handle, nullptr);
  if (!SDL_IsGameController(index)) GTEST_SKIP() << "this SDL gives virtual joysticks no controller layout";
  SDL_JoystickSetVirtualButton(handle, SDL_CONTROLLER_BUTTON_START, 1);
  SDL_JoystickSetVirtualAxis(handle, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  pad.Read(TJoyPad::kJoystick);
  EXPECT_TRUE(pad.JoystickPresent);
  EXPECT_TRUE(pad.Button(3)) << "start is the pause button";
  EXPECT_EQ(pad.AxisX, -1);
  SDL_JoystickClose(handle);
  SDL_JoystickDetachVirtual(index);
  // The detached controller is let go at this read: presence, axis and buttons all drop back to
  // rest.
  pad.Read(TJoyPad::kBoth);
  EXPECT_FALSE(pad.JoystickPresent);
  EXPECT_EQ(pad.AxisX, 0);
  EXPECT_FALSE(pad.Button(3));
  // The SDL joystick wrapper is released while the controller subsystem is still running.
  joystick.reset();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace

#include "input/Replay.h"

namespace {
// D (input 5), X (the missile) and Up are held. Z and C are not held, so buttons 0 and 2 in the
// record come from the combo input. Up becomes a Vertical of -1.
TEST(JoyPadRecord, ComboInputHoldsShotAndBoost) {
  ResetInputGlobals();
  plat::input::ScriptedKeyboard kb;
  plat::input::ScriptedJoystick joy(false);
  TJoyPad pad(kb, joy);
  kb.Set(Key::D, true);  // input 5
  kb.Set(Key::X, true);  // missile
  kb.Set(Key::Up, true);
  pad.PollInputs();
  TReplayRecord r;
  FillRecordFromPad(pad, r);
  EXPECT_EQ(r.Vertical, -1);
  EXPECT_TRUE(r.Buttons[0]);
  EXPECT_TRUE(r.Buttons[1]);
  EXPECT_TRUE(r.Buttons[2]);
  ResetInputGlobals();
}
}  // namespace
