/*
 * Converts a standard-layout controller state into the game's joystick reading. Stick values are
 * shifted to unsigned positions, the D-pad overrides either axis, and each listed button sets its
 * game bit.
 */
#include "platform/input/PadMapping.h"

namespace plat::input {

namespace {

// Shifts -32768..32767 to 0..65535, so a centred stick value of 0 reads 32768.
uint32_t Position(int16_t v) { return static_cast<uint32_t>(static_cast<int32_t>(v) + 32768); }

uint32_t AxisWithPad(int16_t stick, bool low, bool high) {
  // When both opposite directions are held they cancel, and the stick value is used.
  if (low && !high) return 0;
  if (high && !low) return 65535;
  return Position(stick);
}

}  // namespace

JoyInfo ReadPad(const PadState& p) {
  JoyInfo j;
  j.x = AxisWithPad(p.leftX, p.left, p.right);
  j.y = AxisWithPad(p.leftY, p.up, p.down);
  j.z = 32768;
  const struct {
    bool held;
    int button;
  } buttons[] = {
      {p.a, kPadA}, {p.b, kPadB}, {p.x, kPadX}, {p.start, kPadStart}, {p.y, kPadY},
      {p.rightShoulder, kPadRightShoulder}, {p.leftShoulder, kPadLeftShoulder}, {p.back, kPadBack},
      {p.leftStick, kPadLeftStick}, {p.rightStick, kPadRightStick}, {p.leftTrigger > 16384, kPadLeftTrigger},
      {p.rightTrigger > 16384, kPadRightTrigger}, {p.guide, kPadGuide},
  };
  j.buttons = 0;
  for (const auto& b : buttons) {
    if (b.held) j.buttons |= 1u << b.button;
  }
  return j;
}

}  // namespace plat::input
