#pragma once
// How a game controller with a standard layout reads as the game's joystick: the left stick
// or the D-pad for the position, and its buttons at the game's button numbers, so a common pad
// plays without set-up (the configuration screen's assignment still applies on top).
#include <cstdint>

#include "platform/input/Input.h"

namespace plat::input {

// A controller's state in the standard layout (the values SDL's game-controller API reports).
struct PadState {
  int16_t leftX = 0, leftY = 0;      // -32768..32767
  int16_t leftTrigger = 0, rightTrigger = 0;  // 0..32767
  bool a = false, b = false, x = false, y = false;
  bool back = false, guide = false, start = false;
  bool leftStick = false, rightStick = false, leftShoulder = false, rightShoulder = false;
  bool up = false, down = false, left = false, right = false;
};

// Game button numbers of the standard buttons: 0 shot, 1 missile, 2 boost, 3 pause by the
// default assignment; 5 is the shot-and-boost input.
enum PadButton : int {
  kPadA = 0, kPadB = 1, kPadX = 2, kPadStart = 3, kPadY = 4, kPadRightShoulder = 5, kPadLeftShoulder = 6,
  kPadBack = 7, kPadLeftStick = 8, kPadRightStick = 9, kPadLeftTrigger = 10, kPadRightTrigger = 11, kPadGuide = 12,
};

// The joystick reading of a pad: position 0..65535 per axis (the D-pad pushes to the ends and
// wins over the stick), Z centred, and the button mask. A trigger counts as pressed past half.
JoyInfo ReadPad(const PadState& pad);

}  // namespace plat::input
