#include "input/Bot.h"

#include <cstdlib>


TBot::TBot(uint32_t seed) : state_(seed * 2654435761u ^ 0x9E3779B9u) {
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

void TAimBot::Observe(const IFieldView& field) {
  shipX_ = field.ShipX();
  shipY_ = field.ShipY();
  haveTarget_ = false;
  int32_t best = 0;
  for (int32_t i = 0; i < field.ObjectCount(); ++i) {
    int32_t x = 0, y = 0;
    if (!field.EnemyAt(i, x, y) || x < shipX_ || x > 660 || y < 0 || y > 480) continue;
    const int32_t d = (x - shipX_) + std::abs(y - shipY_);
    if (!haveTarget_ || d < best) {
      best = d;
      targetY_ = y;
      haveTarget_ = true;
    }
  }
}

void TAimBot::Apply(int64_t update, plat::input::ScriptedKeyboard& keyboard) {
  const int32_t wantX = 140;
  const int32_t wantY = haveTarget_ ? targetY_ : 240;
  current_.AxisX = static_cast<int8_t>(shipX_ < wantX - 12 ? 1 : shipX_ > wantX + 12 ? -1 : 0);
  current_.AxisY = static_cast<int8_t>(shipY_ < wantY - 6 ? 1 : shipY_ > wantY + 6 ? -1 : 0);
  current_.Shot = (update & 1) == 0;  // pressed and released: every press is a new shot
  current_.Missile = haveTarget_ && update % 90 == 0;
  current_.Boost = false;
  current_.Pause = false;
  ApplyRun(current_, keyboard);
}
