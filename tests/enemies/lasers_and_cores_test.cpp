// Proxy-carried lasers, homing cores and the eraser.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BulletWorld.h"
#include "effects/PolyLine2D.h"
#include "enemies/EnemyBeams.h"
#include "enemies/EnemyEraser.h"
#include "enemies/EnemyHoming.h"
#include "enemies/EnemyLasers.h"
#include "enemies/EnemyTraces.h"

using namespace bullettest;

namespace {

// The laser holds its drawn polyline only as a handle. This resolves it to TPolyLine2D and returns
// the ribbon whose points the proxies follow.
TRibbon& RibbonOf(BulletWorld& s, const TProxyLaser& l) {
  auto* line = dynamic_cast<TPolyLine2D*>(s.W().Resolve(l.Line));
  EXPECT_NE(line, nullptr);
  return line->Line;
}

TEST(CurvedLaser, ProxiesSitOnThePointsAndForwardTouches) {
  BulletWorld s(200, 240);
  s.W().PlayerShield = 7000;
  // The ship is at (200, 240) and the laser starts at (600, 240) with heading 2048, so its path
  // sweeps across the ship. The ship's shield of 7000 leaves room for the single 500 hit expected.
  auto* laser = s.Add<TCurvedLaser>(600.0f, 240.0f, 2048, 10.0f, 0.0f, 0, 0);
  const ObjectHandle h = laser->Handle();
  ASSERT_EQ(laser->Proxies.size(), 16u);
  const int32_t score = s.W().GameScore;
  for (int i = 0; i < 80 && s.Alive(h); ++i) {
    s.Run(1);
    // The laser can end inside the update just run; its ribbon and proxies are only read while it
    // is alive.
    if (!s.Alive(h)) break;
    TRibbon& r = RibbonOf(s, *laser);
    for (size_t k = 0; k < laser->Proxies.size(); ++k) {
      const TOBJ* p = s.W().Resolve(laser->Proxies[k]);
      ASSERT_NE(p, nullptr);
      // Proxy k sits on ribbon point k, rounded to the nearest integer, in every update the laser
      // lives.
      EXPECT_EQ(p->X, RoundNearest(r.Point(static_cast<int32_t>(k)).X));
      EXPECT_EQ(p->Y, RoundNearest(r.Point(static_cast<int32_t>(k)).Y));
      EXPECT_EQ(p->Damage, 500);
      EXPECT_TRUE(p->EraseImmune);
    }
  }
  EXPECT_EQ(7000 - s.W().PlayerShield, 500) << "the ship is hurt once through a proxy";
  EXPECT_GE(laser->GrazesPaid, 1) << "the laser itself pays the graze its proxies report";
  // With at most 80 updates and a graze once per 40, only 1 or 2 can be paid, each worth 500 to
  // the score.
  EXPECT_LE(laser->GrazesPaid, 2) << "once per 40 updates";
  EXPECT_EQ(s.W().GameScore - score, 500 * laser->GrazesPaid);
}

TEST(CurvedLaser, KillTakesThePolylineAndProxiesAlong) {
  BulletWorld s(100, 400);
  auto* laser = s.Add<TCurvedLaser>(300.0f, 100.0f, 0, 5.0f, 1.0f, 32, 1);
  s.Run(3);
  const std::vector<ObjectHandle> proxies = laser->Proxies;
  const ObjectHandle line = laser->Line;
  // Kill is called twice to check that a repeated kill does nothing more.
  laser->Kill();
  laser->Kill();
  // The polyline and the proxies are gone at once, before any further update runs.
  EXPECT_FALSE(s.Alive(line));
  for (ObjectHandle p : proxies) EXPECT_FALSE(s.Alive(p));
  s.Run(1);
  EXPECT_EQ(s.CountNamed("TCollisionSpr"), 0);
}

TEST(CurvedLaser, EveryModeLeavesTheScreenInTime) {
  struct Case {
    float speed, decel;
    int32_t turn, mode;
  } cases[] = {{10, 1.0f, 32, 0}, {10, 0.5f, -32, 0}, {10, 2.0f, 0, 0}, {6, 0, 48, 1}, {10, 40.0f, 64, 0}};
  for (const Case& c : cases) {
    BulletWorld s(100, 400);
    const ObjectHandle h = s.Add<TCurvedLaser>(320.0f, 240.0f, 2048, c.speed, c.decel, c.turn, c.mode)->Handle();
    s.Run(TCurvedLaser::kMaxLife + 1);
    EXPECT_FALSE(s.Alive(h)) << "mode " << c.mode << " turn " << c.turn;
    EXPECT_EQ(s.CountNamed("TPolyLine2D"), 0);
  }
}

TEST(CollisionProxy, DiesOnceItsOwnerIsGone) {
  BulletWorld s;
  auto* owner = s.Add<TFunLaser>(10.0f, 10.0f, 0, 10);
  // The proxy takes its owner's damage when it is made.
  auto* p = s.W().Spawn<TCollisionSpr>(10.0f, 10.0f, 16, 16, owner->Handle());
  EXPECT_EQ(p->Damage, owner->Damage);
  const ObjectHandle h = p->Handle();
  s.Run(3);  // the slice lives one update
  EXPECT_FALSE(s.Alive(h));
}

TEST(HomingCore, ReachingItsPointEarlyStillFliesUntilFrame30) {
  BulletWorld s(100, 400);
  // Target and start are the same point, (400, 100).
  auto* core = s.Add<TZakoHomingCore>(400.0f, 100.0f, 0, 1, 400.0f, 100.0f);  // already on its target
  const ObjectHandle h = core->Handle();
  s.Run(1);
  bool moved = false;
  for (int n = 0; n < 30; ++n) {
    // For 30 updates it does not burst, even though it starts on its target.
    EXPECT_FALSE(core->Burst) << "update " << n;
    s.Run(1);
    moved = moved || core->X != 400 || core->Y != 100;
  }
  EXPECT_TRUE(moved) << "it flew away from the point and back";
  // Afterwards it bursts within 60 updates, exactly back on its point.
  for (int i = 0; i < 60 && !core->Burst; ++i) s.Run(1);
  ASSERT_TRUE(core->Burst);
  EXPECT_EQ(core->X, 400);
  EXPECT_EQ(core->Y, 100);
  // The burst leaves kRingBalls energy balls plus one more.
  EXPECT_EQ(s.CountNamed("TEnergyBall"), 1 + TZakoHomingCore::kRingBalls);
  // The core outlives its burst until its trail ribbon has run out, and it takes its THomingTrace
  // with it.
  s.Run(400);
  EXPECT_FALSE(s.Alive(h)) << "it dies once its ribbon has run out";
  EXPECT_EQ(s.CountNamed("THomingTrace"), 0);
}

TEST(HomingCore, EpisodeModeAndSizeThreeBurstOnTheFifthCloseUpdate) {
  // The pairs are episode difficulty with size 1, and normal difficulty with size 3.
  for (auto [difficulty, size] : {std::pair{3, 1}, std::pair{1, 3}}) {
    BulletWorld s(100, 400, difficulty);
    auto* core = s.Add<TZakoHomingCore>(400.0f, 100.0f, 0, size, 400.0f, 100.0f);
    int closeUpdate = 0;
    for (int i = 0; i < 120 && !core->Burst; ++i) {
      s.Run(1);
      if (core->CloseFrames == 1 && closeUpdate == 0) closeUpdate = i;
      if (core->Burst) {
        // Four updates after CloseFrames first reads 1, it reads 5 and the core bursts.
        EXPECT_EQ(i - closeUpdate, 4);
      }
    }
    EXPECT_TRUE(core->Burst);
    EXPECT_EQ(core->CloseFrames, 5);
  }
}

// Angles run 0 to 4095. From 0 to 3096 the short way is −1000: ceil(1000 / 20) + 1 = 51, and 0 −
// 51 wraps to 4045. From 4000 to 10 the gap is +106: 53 + 1 = 54 gives 4054. From 100 to 101 a
// step of 2 would overshoot, so it stops at 101. Equal angles stay put.
TEST(HomingCore, TurnStepNeverOvershootsAndTakesTheShortWay) {
  struct Case {
    int32_t from, to;
    long double divisor;
    int32_t want;
  } cases[] = {
      {0, 1000, 20, 51},       // ceil(1000 / 20) + 1
      {0, 3096, 20, 4045},     // the short way is down through 0
      {100, 101, 2, 101},      // never past the target
      {4000, 10, 2, 4054 % 4096},
      {500, 500, 2, 500},
  };
  for (const Case& c : cases)
    EXPECT_EQ(enemyfire::TurnTowardCeil(c.from, c.to, c.divisor), c.want) << c.from << " -> " << c.to;
}

TEST(EnergyBall, LivesItsTimeThenShrinksAwayWithoutColliding) {
  BulletWorld s(100, 400, 2);  // hard: life x 1.5
  auto* ball = s.Add<TEnergyBall>(400.0f, 100.0f, 1.0f, 40);
  // On hard the life of 40 is scaled by 1.5, giving 60.
  EXPECT_EQ(ball->Life, 60);
  const ObjectHandle h = ball->Handle();
  // Two updates past its life it is ending and its joint no longer collides. The 30 updates that
  // follow let it shrink away.
  s.Run(62);
  EXPECT_TRUE(ball->Ending);
  EXPECT_FALSE(ball->Joints[0]->Sprite().HitEnabled);
  s.Run(30);
  EXPECT_FALSE(s.Alive(h));
}

TEST(EnergyBall, BurstReleasesItsCountFiveUpdatesApart) {
  BulletWorld s(100, 400);
  s.Add<TEnergyBallBurst>(400.0f, 200.0f, 1.0f, 200, 4);
  std::vector<int> counts;
  for (int i = 0; i < 22; ++i) {
    s.Run(1);
    counts.push_back(s.CountNamed("TEnergyBall"));
  }
  // The first ball is out after two updates and the second after seven, five apart. By 22 updates
  // all four are out and the burst object has removed itself.
  EXPECT_EQ(counts[1], 1);
  EXPECT_EQ(counts[6], 2);
  EXPECT_EQ(counts.back(), 4);
  EXPECT_EQ(s.CountNamed("TEnergyBallBurst"), 0);
}

TEST(Eraser, EveryPartPastTheLeftEdgeCostsTheMothership) {
  BulletWorld s(320, 460);  // far below the stream: the ship is never touched
  const int32_t mothership = s.W().MothershipShield, shield = s.W().PlayerShield;
  // Three parts at X 200, 240 and 280 on Y 60, far above the ship at Y 460.
  for (int i = 0; i < 3; ++i) s.Add<TEraserPart>(200.0f + 40.0f * i, 60.0f);
  // Twelve updates carry all three past the left edge, each costing kMothershipPenalty once.
  s.Run(12);
  EXPECT_EQ(mothership - s.W().MothershipShield, 3 * TEraserPart::kMothershipPenalty);
  EXPECT_EQ(s.W().PlayerShield, shield);
  EXPECT_EQ(s.CountNamed("TEraserPart"), 0);
}

TEST(Eraser, CoreDescendsAndSendsAPartEveryFourUpdates) {
  BulletWorld s(320, 460);
  auto* core = s.Add<TEraserCore>(500.0f, 0.0f);
  s.Run(20);
  // The descent from 15 down to 1 pixels adds up to 120, so by 20 updates the core has stopped
  // descending.
  EXPECT_EQ(core->Y, 120) << "15 + 14 + ... + 1 pixels";
  const int32_t before = s.W().MothershipShield;
  s.Run(40);
  EXPECT_LT(s.W().MothershipShield, before);
  // The shield only ever falls by whole penalties, one per part that passes the edge.
  EXPECT_EQ((before - s.W().MothershipShield) % TEraserPart::kMothershipPenalty, 0);
}

TEST(Lightning, PathEndsAtItsTargetOrAtItsBound) {
  // Straight at the target: it ends within a step of it.
  const auto direct = TLightning::Path(100, 100, 0, 400, 100);
  // Path is a static function, so no world is needed. The start is (100, 100) with heading 0, and
  // the target lies straight ahead at (400, 100).
  ASSERT_GE(direct.size(), 2u);
  EXPECT_FLOAT_EQ(direct.back().X, 400.0f);
  EXPECT_LE(direct.size(), 22u);
  // A little off the line: it bends in and still ends at the target.
  const auto bent = TLightning::Path(100, 100, 4000, 400, 150);
  EXPECT_FLOAT_EQ(bent.back().Y, 150.0f);
  EXPECT_LT(bent.size(), 40u);
  // Starting across the target at the circling distance, a sixteenth turn per step settles
  // into an orbit: the path stops at its bound instead of searching forever.
  const auto orbit = TLightning::Path(300, 137, 0, 300, 300);
  EXPECT_LE(orbit.size(), static_cast<size_t>(TLightning::kMaxPoints) + 1);
}

TEST(Lightning, RevealsThenFadesAndItsProxiesStopColliding) {
  BulletWorld s(100, 400);
  auto* bolt = s.Add<TLightning>(500.0f, 50.0f, 2048, 200.0f, 300.0f);
  const ObjectHandle h = bolt->Handle();
  // The bolt itself is Misc; the damage is carried by its TCollisionSpr proxies.
  EXPECT_EQ(bolt->Kind, ObjKind::Misc);
  s.Run(200);
  EXPECT_FALSE(s.Alive(h));
  // After 200 updates the bolt is gone and none of its proxies remain.
  EXPECT_EQ(s.CountNamed("TCollisionSpr"), 0);
}

TEST(Beams, LongBeamGrowsToItsLengthThenSlides) {
  BulletWorld s(100, 400);
  // The zoom grows by 0.25 per update: 2.0 after 8 updates, capped at 4.0 from the 16th update.
  auto* beam = s.Add<TLongBeam>(300.0f, 100.0f, 0, 8, 4);  // full length after 16 updates
  s.Run(8);
  EXPECT_NEAR(beam->Joints[0]->Sprite().ZoomX, 2.0f, 1e-4f);
  EXPECT_EQ(beam->X, 300) << "its root stays while it grows";
  s.Run(12);
  EXPECT_NEAR(beam->Joints[0]->Sprite().ZoomX, 4.0f, 1e-4f);
  // Once the zoom is full, the root X moves instead.
  EXPECT_GT(beam->X, 300) << "then it slides along its direction";
}

TEST(Beams, WideBeamGoesWithItsCarrier) {
  BulletWorld s(100, 400);
  auto* carrier = s.Add<TEyeLaser>(300.0f, 100.0f, 0);  // any object that ends by itself
  auto* beam = s.Add<TZBeam2>(300.0f, 100.0f, 2048);
  // The carrier is set by handle after creation. The beam lives while the carrier does and goes
  // within 15 updates, once the TEyeLaser has ended.
  beam->Carrier = carrier->Handle();
  const ObjectHandle h = beam->Handle();
  s.Run(5);
  EXPECT_TRUE(s.Alive(h));
  EXPECT_GT(beam->Alpha, 0);
  s.Run(10);
  EXPECT_FALSE(s.Alive(h));
}

TEST(Traces, BossBeamRibbonCollidesOnlyWhenFullyLit) {
  BulletWorld s(100, 400);
  auto* trace = s.Add<TBoss2BeamTrace>();
  trace->Reset(300.0f, 100.0f);
  // Ten points are added from X 300 leftward in steps of 20. Point 0 is the newest one, 300 − 9 ×
  // 20 = 120.
  for (int i = 0; i < 10; ++i) trace->AddPoint(300.0f - 20.0f * i, 100.0f, 2048);
  EXPECT_FLOAT_EQ(trace->Point(0).X, 120.0f);
  EXPECT_FALSE(trace->Joints[0]->Sprite().HitEnabled);
  trace->SwitchOn();
  // After 63 updates the alpha is still under 255 and the ribbon stays harmless. Collision turns
  // on only in the update the alpha reaches 255.
  s.Run(63);
  EXPECT_LT(trace->Alpha, 255);
  EXPECT_FALSE(trace->Joints[0]->Sprite().HitEnabled);
  s.Run(2);
  EXPECT_EQ(trace->Alpha, 255);
  EXPECT_TRUE(trace->Joints[0]->Sprite().HitEnabled);
  // Switching off drops the alpha by 16 in the next update and turns collision off at once.
  trace->SwitchOff();
  s.Run(1);
  EXPECT_EQ(trace->Alpha, 255 - 16);
  EXPECT_FALSE(trace->Joints[0]->Sprite().HitEnabled);
}

}  // namespace
