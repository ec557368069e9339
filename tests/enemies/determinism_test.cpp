// Fire that draws on the game generator (spray beams of the beam rain, the transformer's
// beam, energy-ball bursts) and homing fire that follows the ship: the same input gives the
// same world, update for update.
#include <gtest/gtest.h>

#include "BulletWorld.h"
#include "enemies/EnemyBeams.h"
#include "enemies/EnemyEraser.h"
#include "enemies/EnemyHoming.h"
#include "enemies/EnemyLasers.h"
#include "enemies/EnemyShots.h"

using namespace bullettest;

namespace {

uint64_t FireworksHash(int updates) {
  BulletWorld s(200, 300, 2);
  s.W().PlayerShield = 1000000;
  for (int f = 0; f < updates; f += 10) {
    const int8_t dy = static_cast<int8_t>((f / 40) % 3 - 1);
    s.Set(f, f + 9, {.X = 0, .Y = dy});
  }
  s.Add<TBeamRain>(updates);
  for (int f = 0; f < updates; ++f) {
    switch (f % 60) {
      case 0: s.Add<TTransBeamCore>(640.0f, 100.0f + static_cast<float>(f % 200), 2048, f % 120 == 0 ? 0 : 1); break;
      case 10: s.Add<TEnergyBallBurst>(500.0f, 240.0f, 1.0f, 60, 3); break;
      case 20: s.Add<TZakoHomingCore>(600.0f, 50.0f, 2048, 1, 300.0f, 300.0f); break;
      case 30: s.Add<TZ05Missile>(600.0f, 400.0f, f % 8); break;
      case 40: s.Add<TZakoHomingCore3>(600.0f, 240.0f, 2048, 5.0f, 1.0f); break;
      case 50: s.Add<T8WayBeam>(450.0f, 240.0f, f % 512); break;
      default: break;
    }
    s.Run(1);
  }
  return s.W().StateHash();
}

TEST(FireDeterminism, SameInputSameWorld) {
  const uint64_t a = FireworksHash(600);
  EXPECT_EQ(a, FireworksHash(600));
}

}  // namespace
