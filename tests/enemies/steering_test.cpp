// How steering fire turns: the homing bullet's schedule and the orthogonal laser's single
// quarter turn toward the player's side.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BulletWorld.h"
#include "enemies/EnemyHoming.h"
#include "enemies/EnemyLasers.h"

using namespace bullettest;

namespace {

TEST(HomingBullet, SetStraightAtThePlayerAtFrame40ThenTurnsEverWeaker) {
  BulletWorld s(100, 400);
  auto* b = s.Add<THoming>(600.0f, 60.0f, 3072, 2.0f);  // launched straight up, away from the ship
  int32_t turnBefore40 = 0;
  for (int f = 0; f <= 40; ++f) {
    const int32_t before = b->Heading;
    s.Run(1);
    if (f == 39) turnBefore40 = std::abs(AngleDiff(before, b->Heading));
  }
  EXPECT_EQ(b->Heading, enemyfire::AimAngle(b->X, b->Y, s.W().PlayerX, s.W().PlayerY)) << "aimed at update 40";
  EXPECT_GT(turnBefore40, 0);
  // Move the ship: the bullet now turns by difference / (frame - 40), less each update.
  s.Ship->Joints[1]->MoveBy(0.0f, -300.0f);
  int32_t last = 4096;
  for (int f = 0; f < 5; ++f) {
    s.Run(1);
    const int32_t left = std::abs(AngleDiff(b->Heading, enemyfire::AimAngle(b->X, b->Y, s.W().PlayerX, s.W().PlayerY)));
    EXPECT_LE(left, last + 64);
    last = left;
  }
  EXPECT_GT(last, 0) << "it no longer snaps onto the ship";
}

TEST(OrthLaser, TurnsOnceTowardThePlayersSideWhenPassingIt) {
  struct Case {
    int32_t playerY;
    int32_t want;
  } cases[] = {{400, 1024}, {40, 3072}};
  for (const Case& c : cases) {
    BulletWorld s(200, c.playerY);
    auto* head = s.Add<TOrthLaser>(600.0f, 240.0f, 2048, 30);
    s.Run(40);
    EXPECT_FALSE(head->Turned);
    for (int i = 0; i < 20 && !head->Turned; ++i) s.Run(1);
    EXPECT_TRUE(head->Turned);
    EXPECT_EQ(head->Heading, c.want);
    EXPECT_LE(std::abs(head->X - s.W().PlayerX), 16);
    s.Run(10);
    EXPECT_EQ(head->Heading, c.want) << "only one turn";
    EXPECT_GT(s.CountNamed("TOrthLaserPart"), 10) << "it leaves its line behind";
  }
}

}  // namespace
