#include "input/Bot.h"

#include <algorithm>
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

namespace {

constexpr int32_t kShipStep = 5;     // pixels per update at cruising speed
constexpr int32_t kLookAhead = 14;   // updates
constexpr int32_t kBulletReach = 12;
constexpr int32_t kEnemyReach = 64;
constexpr int32_t kBladeReach = 60;   // from the ship to the middle of the blade's cut
constexpr int32_t kBigTarget = 1000;  // a big enemy (worth a missile salvo): hit points
constexpr int32_t kBigWidth = 180;    // or width

}  // namespace

void TAimBot::TrackFrom(const std::vector<Threat>& Last, float Near, Threat& t) {
  float nearest = Near * Near;
  for (const Threat& p : Last) {
    const float dx = t.X - p.X, dy = t.Y - p.Y, d = dx * dx + dy * dy;
    if (d < nearest) {
      nearest = d;
      t.Vx = dx;
      t.Vy = dy;
    }
  }
}

void TAimBot::Observe(const IFieldView& field) {
  shipX_ = field.ShipX();
  shipY_ = field.ShipY();
  haveTarget_ = false;
  bigInSight_ = false;
  threats_.clear();
  std::vector<Threat> bullets, enemies;
  int32_t best = 0;
  for (int32_t i = 0; i < field.ObjectCount(); ++i) {
    int32_t x = 0, y = 0;
    if (field.BulletAt(i, x, y)) {
      if (x < shipX_ - 40 || x > shipX_ + 200 || std::abs(y - shipY_) > 160) continue;
      // Its velocity from the nearest shot seen last update (an unknown shot flies left).
      Threat t{static_cast<float>(x), static_cast<float>(y), -6.0f, 0.0f, kBulletReach};
      TrackFrom(lastBullets_, 16.0f, t);
      bullets.push_back(t);
      continue;
    }
    TEnemySeen e;
    if (!field.EnemySeenAt(i, e)) continue;
    x = e.X;
    y = e.Y;
    // Its velocity from the nearest enemy seen last update (a newcomer flies in from the right).
    Threat seen{static_cast<float>(x), static_cast<float>(y), -12.0f, 0.0f, kEnemyReach};
    TrackFrom(lastEnemies_, 24.0f, seen);
    enemies.push_back(seen);
    if (x < shipX_ || x > 660 || y < 0 || y > 480) continue;
    const bool big = e.HP >= kBigTarget || e.Right - e.Left >= kBigWidth;
    if (big && x < 640) bigInSight_ = true;
    // An enemy closing in is in the way as well as a target (the blade ship goes to meet it).
    if (!(melee_ && big) && x < shipX_ + 200 && std::abs(y - shipY_) < 160) threats_.push_back(seen);
    const int32_t d = (x - shipX_) + std::abs(y - shipY_);
    if (!haveTarget_ || d < best) {
      best = d;
      targetX_ = x;
      // A big one is cut nearer its body than its outermost part.
      targetY_ = melee_ && big ? y : (e.Top + e.Bottom) / 2;
      targetLeft_ = melee_ && big ? (e.Left + 3 * x) / 4 : e.Left;
      targetBig_ = big;
      haveTarget_ = true;
    }
  }
  threats_.insert(threats_.end(), bullets.begin(), bullets.end());
  lastBullets_ = std::move(bullets);
  lastEnemies_ = std::move(enemies);
}

int32_t TAimBot::Risk(int32_t Dir) const {
  int32_t risk = 0;
  for (int32_t k = 1; k <= kLookAhead; ++k) {
    const float sy = static_cast<float>(std::clamp(shipY_ + Dir * kShipStep * k, 8, 472));
    const float sx = static_cast<float>(shipX_);
    for (const Threat& t : threats_) {
      const float tx = t.X + t.Vx * static_cast<float>(k), ty = t.Y + t.Vy * static_cast<float>(k);
      const float reach = static_cast<float>(t.Reach);
      if (std::abs(tx - sx) < reach + 8.0f && std::abs(ty - sy) < reach) risk += (kLookAhead + 1 - k) * t.Reach;
    }
  }
  return risk;
}

void TAimBot::Apply(int64_t update, plat::input::ScriptedKeyboard& keyboard) {
  // The blade ship puts its blade's reach on the enemy's leading edge, staying in the left
  // half of the screen except for a big enemy.
  const int32_t wantX = melee_ && haveTarget_ ? std::clamp(targetLeft_ - kBladeReach, 100, 460) : 140;
  const int32_t wantY = haveTarget_ ? std::clamp(targetY_, 16, 464) : 240;
  const int8_t toward = static_cast<int8_t>(shipY_ < wantY - 4 ? 1 : shipY_ > wantY + 4 ? -1 : 0);
  // Out of harm's way first; among equally safe ways, the one toward the target.
  int8_t stickY = toward;
  int32_t least = Risk(toward);
  for (int8_t dir : {int8_t{0}, int8_t{-1}, int8_t{1}}) {
    if (least == 0) break;
    const int32_t r = Risk(dir);
    if (r < least) {
      least = r;
      stickY = dir;
    }
  }
  current_.AxisX = static_cast<int8_t>(shipX_ < wantX - 12 ? 1 : shipX_ > wantX + 12 ? -1 : 0);
  current_.AxisY = stickY;
  current_.Shot = (update & 1) == 0;  // pressed and released: every press is a new shot
  current_.Missile = bigInSight_ && update % 90 == 0;
  current_.Boost = false;
  current_.Pause = false;
  ApplyRun(current_, keyboard);
}
