#pragma once
// TJoyPad reads the keyboard and the first joystick into two direction axes and sixteen
// button states, and turns them once per update into the sixteen game inputs.
#include <cstdint>

#include "platform/input/Input.h"

struct TReplayRecord;

class TJoyPad {
 public:
  enum ReadMode { kKeyboard = 1, kJoystick = 2, kBoth = 3 };
  // Reading thresholds: 30 % and 70 % of the 0..65535 range.
  static constexpr double kLowThreshold = 19660.5;
  static constexpr double kHighThreshold = 45874.5;

  // The devices must outlive the pad. The joystick is probed once, here: one plugged in
  // later is not seen.
  TJoyPad(plat::input::Keyboard& keyboard, plat::input::Joystick& joystick);

  void Read(int mode);
  bool Button(int i) const { return i >= 0 && i < 16 && Buttons[i]; }
  // Fills the game inputs: the keyboard layout straight through, the joystick through the
  // button map for inputs 0..3; then leaves the combined direction in the axes for the ship.
  void PollInputs();

  plat::input::JoyInfo JoyInfo;
  int8_t AxisX = 0;
  int8_t AxisY = 0;
  bool Buttons[16] = {};
  bool JoystickPresent = false;

 private:
  void ReadKeyboard();
  void ReadJoystick();

  plat::input::Keyboard& keyboard_;
  plat::input::Joystick& joystick_;
};

// The ship's input record of an update taken from the pad: the combined axes and the shot,
// missile and boost inputs; input 5 holds shot and boost together.
void FillRecordFromPad(const TJoyPad& pad, TReplayRecord& record);
