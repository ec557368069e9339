#include "input/JoyPad.h"

#include "input/Inputs.h"
#include "input/Replay.h"

using plat::input::Key;

bool Inputs[kInputCount];
bool InputLatch[kInputCount];
int32_t JoyButtonMap[kJoyMappedInputs] = {0, 1, 2, 3};

void ResetInputGlobals() {
  for (int i = 0; i < kInputCount; ++i) Inputs[i] = InputLatch[i] = false;
  for (int i = 0; i < kJoyMappedInputs; ++i) JoyButtonMap[i] = i;
}

namespace {
// Keys for buttons 0..15, in button order.
constexpr Key kButtonKeys[16] = {Key::Z,    Key::X,    Key::C,    Key::A,    Key::S,    Key::D,
                                 Key::Q,    Key::W,    Key::E,    Key::Num1, Key::Num2, Key::Num3,
                                 Key::Num4, Key::Num5, Key::Num6, Key::Num7};
}  // namespace

TJoyPad::TJoyPad(plat::input::Keyboard& keyboard, plat::input::Joystick& joystick)
    : keyboard_(keyboard), joystick_(joystick) {
  JoystickPresent = joystick_.Read(JoyInfo);
}

void TJoyPad::Read(int mode) {
  AxisX = 0;
  AxisY = 0;
  for (bool& b : Buttons) b = false;
  if (mode == kKeyboard || mode == kBoth) ReadKeyboard();
  if (mode == kJoystick || mode == kBoth) ReadJoystick();
}

void TJoyPad::ReadKeyboard() {
  if (keyboard_.IsDown(Key::Up)) AxisY = -1;
  else if (keyboard_.IsDown(Key::Down)) AxisY = 1;
  if (keyboard_.IsDown(Key::Left)) AxisX = -1;
  else if (keyboard_.IsDown(Key::Right)) AxisX = 1;
  for (int i = 0; i < 16; ++i) {
    if (keyboard_.IsDown(kButtonKeys[i])) Buttons[i] = true;
  }
}

// Every read asks the device, so a pad plugged in or pulled out while the game runs is
// followed; without one the keyboard works alone.
void TJoyPad::ReadJoystick() {
  JoystickPresent = joystick_.Read(JoyInfo);
  if (!JoystickPresent) return;
  // A reading outside the dead zone overrides the keyboard's direction on that axis.
  if (JoyInfo.y < kLowThreshold) AxisY = -1;
  if (JoyInfo.y > kHighThreshold) AxisY = 1;
  if (JoyInfo.x < kLowThreshold) AxisX = -1;
  if (JoyInfo.x > kHighThreshold) AxisX = 1;
  for (int b = 0; b < 16; ++b) {
    if (JoyInfo.buttons & (1u << b)) Buttons[b] = true;
  }
}

void TJoyPad::PollInputs() {
  for (bool& in : Inputs) in = false;
  Read(kKeyboard);
  for (int i = 0; i < kInputCount; ++i) Inputs[i] = Buttons[i];
  Read(kJoystick);
  for (int i = 0; i < kJoyMappedInputs; ++i) {
    // A map entry outside 0..15 (a damaged configuration) maps to no button.
    if (Button(JoyButtonMap[i])) Inputs[i] = true;
  }
  Read(kBoth);
}

void FillRecordFromPad(const TJoyPad& pad, TReplayRecord& record) {
  record.Vertical = pad.AxisY;
  record.Horizontal = pad.AxisX;
  const bool combo = Inputs[5];
  record.Buttons[0] = combo || Inputs[0];
  record.Buttons[1] = Inputs[1];
  record.Buttons[2] = combo || Inputs[2];
}
