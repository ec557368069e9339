// A standard game controller read as the game's joystick: which button number each standard
// button gives, and the stick and D-pad positions.
#include <gtest/gtest.h>

#include "platform/input/PadMapping.h"

namespace {

using plat::input::PadState;

TEST(PadMapping, StandardButtonsGiveTheGamesButtonNumbers) {
  struct Case {
    bool PadState::*button;
    int expected;
  };
  // Shot, missile, boost and pause come first (the default assignment of the four action
  // inputs); the shoulder on the right is the shot-and-boost input.
  const Case cases[] = {{&PadState::a, 0},         {&PadState::b, 1},          {&PadState::x, 2},
                        {&PadState::start, 3},     {&PadState::y, 4},          {&PadState::rightShoulder, 5},
                        {&PadState::leftShoulder, 6}, {&PadState::back, 7},    {&PadState::leftStick, 8},
                        {&PadState::rightStick, 9}, {&PadState::guide, 12}};
  for (const Case& c : cases) {
    PadState p;
    p.*c.button = true;
    EXPECT_EQ(plat::input::ReadPad(p).buttons, 1u << c.expected) << c.expected;
  }
  PadState triggers;
  triggers.leftTrigger = 16384;  // half way: not yet
  triggers.rightTrigger = 16385;
  EXPECT_EQ(plat::input::ReadPad(triggers).buttons, 1u << 11);
}

TEST(PadMapping, StickAndDpadPositions) {
  struct Case {
    int16_t stickX;
    bool left, right;
    uint32_t expected;
  };
  const Case cases[] = {
      {0, false, false, 32768},  {-32768, false, false, 0}, {32767, false, false, 65535},
      {20000, true, false, 0},   // the D-pad wins over the stick
      {-20000, false, true, 65535},
      {-20000, true, true, 12768},  // both ways at once: the stick alone
  };
  for (const Case& c : cases) {
    PadState p;
    p.leftX = c.stickX;
    p.left = c.left;
    p.right = c.right;
    const plat::input::JoyInfo j = plat::input::ReadPad(p);
    EXPECT_EQ(j.x, c.expected) << c.stickX << " " << c.left << c.right;
    EXPECT_EQ(j.y, 32768u);
    EXPECT_EQ(j.z, 32768u);
  }
}

}  // namespace
