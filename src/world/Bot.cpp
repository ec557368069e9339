/*
 * Feeds the scripted keyboard seeded random input: each control holds a random choice for a random
 * number of updates, so one seed replays the same run.
 */
#include "world/Bot.h"

TBot::TBot(uint32_t seed) : state_(seed * 2654435761u ^ 0x9E3779B9u) {
  // Xorshift maps zero to zero, so a zero state is never kept.
  if (state_ == 0) state_ = 1;
}

uint32_t TBot::Next() {
  uint32_t x = state_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return state_ = x;
}

int32_t TBot::Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }

void TBot::Apply(int64_t, plat::input::ScriptedKeyboard& keyboard) {
  if (--stickLeft_ <= 0) {
    // Each axis gets -1, 0 or 1, held for 5 to 44 updates.
    current_.AxisX = static_cast<int8_t>(Below(3) - 1);
    current_.AxisY = static_cast<int8_t>(Below(3) - 1);
    stickLeft_ = 5 + Below(40);
  }
  if (--shotLeft_ <= 0) {
    current_.Shot = Below(4) != 0;  // mostly firing
    shotLeft_ = 10 + Below(60);
  }
  if (--boostLeft_ <= 0) {
    current_.Boost = Below(5) == 0;
    boostLeft_ = 20 + Below(80);
  }
  current_.Missile = Below(50) == 0;
  current_.Pause = false;
  ApplyRun(current_, keyboard);
}
