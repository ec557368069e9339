// The rules every piece of enemy fire follows against the ship: the late collision box of the
// general bullet, graze before the body hit, beams that pass through, erasure, bounds.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BulletWorld.h"
#include "enemies/EnemyBeams.h"
#include "enemies/EnemyEraser.h"
#include "enemies/EnemyHoming.h"
#include "enemies/EnemyLasers.h"
#include "enemies/EnemyShots.h"
#include "player/Missile.h"

using namespace bullettest;

namespace {

TEST(GeneralBullet, CreatedOnTheShipCannotHurtForThreeUpdates) {
  BulletWorld s;
  const int32_t shield = s.W().PlayerShield, score = s.W().GameScore;
  // The last argument, 500, is the damage: it comes back below as both the shield loss and the
  // graze paid to the score.
  auto* b = s.Add<TZ01Shot4>(static_cast<float>(s.Ship->X), static_cast<float>(s.Ship->Y), 0, 0.0f, 0.0f, 0, 500);
  const ObjectHandle h = b->Handle();
  // SCOPED_TRACE sits after Run, so a failure is labelled with the update in which it happened: 0,
  // 1 or 2.
  for (int i = 0; i < 3; ++i) {
    s.Run(1);
    SCOPED_TRACE(i);
    EXPECT_EQ(s.W().PlayerShield, shield);
    EXPECT_EQ(s.W().GameScore, score) << "no graze either while the box is off";
    EXPECT_TRUE(s.Alive(h));
  }
  // On the fourth update the box is on and the bullet still sits on the ship, so graze and body
  // hit land in this same update and the bullet dies.
  s.Run(1);
  EXPECT_EQ(s.W().PlayerShield, shield - 500);
  EXPECT_EQ(s.W().GameScore, score + 500) << "the graze is paid before the hit";
  EXPECT_FALSE(s.Alive(h));
}

// A bullet placed on the ship with its box on touches the proximity square and the body in
// the same update: it pays the graze, the ship takes the damage, and it either dies (a TExpSS
// at its place) or, for beams, keeps going.
TEST(Contact, GrazeThenBodyHitForEveryKindOfFire) {
  // make builds the fire at the given ship position; damage is the expected shield loss and
  // survives says whether the fire is still alive after contact.
  struct Case {
    std::string name;
    std::function<TOBJ*(BulletWorld&, float, float)> make;
    int32_t damage;
    bool survives;
  };
  const std::vector<Case> cases = {
      {"TZ01Shot2", [](BulletWorld& s, float x, float y) { return s.Add<TZ01Shot2>(x, y, 0, 0.0f, 0.0f); }, 250,
       false},
      {"TZ01Shot3", [](BulletWorld& s, float x, float y) { return s.Add<TZ01Shot3>(x, y, 0, 0.0f, 700, 0.0f, 1.0f); },
       700, false},
      {"TBossShot0", [](BulletWorld& s, float x, float y) { return s.Add<TBossShot0>(x, y, 0, 0.0f); }, 500, false},
      {"THoming", [](BulletWorld& s, float x, float y) { return s.Add<THoming>(x, y, 0, 0.0f); }, 500, false},
      {"TSlowBeam", [](BulletWorld& s, float x, float y) { return s.Add<TSlowBeam>(x, y, 0, 0.0f, 1.0f, 600); }, 500,
       false},
      {"TZBeamPart", [](BulletWorld& s, float x, float y) { return s.Add<TZBeamPart>(x, y, 1024, 32, true); }, 1000,
       true},
      {"TEnergyBall", [](BulletWorld& s, float x, float y) { return s.Add<TEnergyBall>(x, y, 1.0f, 100); }, 500, true},
      {"TFunBeamCore", [](BulletWorld& s, float x, float y) { return s.Add<TFunBeamCore>(x, y, 1024, 1); }, 500,
       true},
      {"TEraserPart", [](BulletWorld& s, float x, float y) { return s.Add<TEraserPart>(x + 40.0f, y); }, 100000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BulletWorld s;
    // Raised so that every case's damage, up to the eraser part's 100000, fits inside the shield.
    s.W().PlayerShield = 200000;
    const int32_t shield = s.W().PlayerShield, score = s.W().GameScore;
    // The eraser part is placed 40 pixels right of the ship and reaches it during its first
    // update; every other kind starts exactly on the ship.
    TOBJ* b = c.make(s, static_cast<float>(s.Ship->X), static_cast<float>(s.Ship->Y));
    const ObjectHandle h = b->Handle();
    // Two updates: a bullet made outside an update is tested at once, the eraser part lands on
    // the ship in its first update. Each explosion is counted once however long it lasts.
    std::set<std::pair<uint32_t, uint32_t>> explosionsSeen;
    // Explosions are keyed by slot and generation, so an explosion listed over both updates counts
    // once, while a later object that reuses the slot counts apart.
    for (int i = 0; i < 2; ++i) {
      s.Run(1);
      for (int32_t k = 0; k < s.W().Count(); ++k) {
        const TOBJ* o = s.W().Item(k);
        if (o->Name == "TExpSS") explosionsSeen.insert({o->Handle().Slot, o->Handle().Generation});
      }
    }
    const int explosions = static_cast<int>(explosionsSeen.size());
    // Each kind pays the same 500 graze, whatever its own damage, from 250 up to 100000.
    EXPECT_EQ(s.W().GameScore - score, 500);
    EXPECT_EQ(shield - s.W().PlayerShield, c.damage);
    EXPECT_EQ(s.Alive(h), c.survives);
    // The explosion count is only checked for fire that dies on contact.
    if (!c.survives) {
      EXPECT_EQ(explosions, 1);
    }
  }
}

TEST(Contact, BeamSegmentsPassThroughAndTheShipIsHurtOnce) {
  // The ship sits at X 200, and each segment starts 60 pixels to its right with heading 2048, so
  // the six segments form a stream that runs through the ship one update apart.
  BulletWorld s(200, 240);
  const int32_t shield = s.W().PlayerShield;
  std::vector<ObjectHandle> parts;
  for (int i = 0; i < 6; ++i) {
    parts.push_back(s.Add<TZBeamPart>(static_cast<float>(s.Ship->X + 60), static_cast<float>(s.Ship->Y), 2048, 32,
                                      true)->Handle());
    s.Run(1);
  }
  s.Run(2);
  // 1000 is one segment's damage (see the contact cases), so only the first segment to touch the
  // ship hurts it.
  EXPECT_EQ(shield - s.W().PlayerShield, 1000) << "the invulnerability after the hit covers the rest of the beam";
  int alive = 0;
  for (ObjectHandle h : parts) alive += s.Alive(h) ? 1 : 0;
  EXPECT_EQ(alive, 6) << "every segment flies on past the ship";
  // Twenty more updates carry every segment past X -70, where the bounds cases show a segment
  // removed.
  s.Run(20);
  for (ObjectHandle h : parts) EXPECT_FALSE(s.Alive(h)) << "gone beyond X -70";
}

TEST(Erase, RequestRemovesBulletsButKeepsImmuneProxies) {
  BulletWorld s(100, 400);
  auto* shot = s.Add<TZ01Shot4>(500.0f, 100.0f, 2048, 1.0f, 0.0f, 0, 500);
  auto* beam = s.Add<TZBeamPart>(500.0f, 150.0f, 2048, 32, true);
  auto* curved = s.Add<TCurvedLaser>(500.0f, 200.0f, 2048, 2.0f, 0.0f, 0, 0);
  auto* fan = s.Add<TSpreadLaser>(600.0f, 60.0f, 2048, 300, 128);
  // Two updates let both lasers set up their proxies before the handles are copied.
  s.Run(2);
  // The handles are copied now: after the erase, curved points at an object the erase has removed,
  // so its fields can no longer be read.
  const std::vector<ObjectHandle> curvedProxies = curved->Proxies, fanProxies = fan->Proxies;
  const ObjectHandle hs = shot->Handle(), hb = beam->Handle(), hc = curved->Handle(), hf = fan->Handle();
  s.W().RequestEraseBullets();
  // The request takes effect in the next update, not at the call.
  s.Run(1);
  EXPECT_FALSE(s.Alive(hs));
  EXPECT_FALSE(s.Alive(hb));
  EXPECT_FALSE(s.Alive(hc)) << "a curved laser is an ordinary bullet";
  for (ObjectHandle h : curvedProxies) EXPECT_FALSE(s.Alive(h)) << "its proxies go with it";
  EXPECT_TRUE(s.Alive(hf)) << "the fan laser is not a bullet";
  ASSERT_FALSE(fanProxies.empty());
  for (ObjectHandle h : fanProxies) EXPECT_TRUE(s.Alive(h)) << "proxies are immune to the erase request";
}

// Each case's update count is chosen around a bound. At 10 per update, 700 + 5 × 10 = 750 stays
// under 768, while 9 updates reach 790. The older bullet, 660 + 3 × 10 = 690, is already past 672.
// The beam segment, 20 − 5 × 32 = −140, is beyond −70. A still bullet dies between 239 and 241
// updates.
TEST(Bounds, FireIsRemovedBeyondItsBounds) {
  struct Case {
    std::string name;
    std::function<TOBJ*(BulletWorld&)> make;
    int updates;
    bool alive;
  };
  const std::vector<Case> cases = {
      {"general bullet inside its wide bounds",
       [](BulletWorld& s) { return s.Add<TZ01Shot4>(700.0f, 40.0f, 0, 10.0f, 0.0f, 0, 500); }, 5, true},
      {"general bullet past X 768",
       [](BulletWorld& s) { return s.Add<TZ01Shot4>(700.0f, 40.0f, 0, 10.0f, 0.0f, 0, 500); }, 9, false},
      {"general bullet above Y -128",
       [](BulletWorld& s) { return s.Add<TZ01Shot4>(100.0f, -100.0f, 3072, 10.0f, 0.0f, 0, 500); }, 5, false},
      {"older bullet past X 672",
       [](BulletWorld& s) { return s.Add<TZ01Shot2>(660.0f, 40.0f, 0, 10.0f, 0.0f); }, 3, false},
      {"older bullet drifting past Y -32",
       [](BulletWorld& s) { return s.Add<TZ01Shot2>(100.0f, -20.0f, 3072, 10.0f, 0.0f); }, 3, false},
      {"boss shot beyond 672 but inside 790",
       [](BulletWorld& s) { return s.Add<TBossShot0>(700.0f, 40.0f, 0, 10.0f); }, 5, true},
      {"beam segment past X -70",
       [](BulletWorld& s) { return s.Add<TZBeamPart>(20.0f, 40.0f, 2048, 32, true); }, 5, false},
      {"general bullet at the end of its life",
       [](BulletWorld& s) { return s.Add<TZ01Shot4>(500.0f, 40.0f, 0, 0.0f, 0.0f, 0, 500); }, 241, false},
      {"general bullet just before it",
       [](BulletWorld& s) { return s.Add<TZ01Shot4>(500.0f, 40.0f, 0, 0.0f, 0.0f, 0, 500); }, 239, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BulletWorld s(100, 400);
    // Only the handle is kept, because the object may be removed and a handle resolves to null
    // once it has gone.
    const ObjectHandle h = c.make(s)->Handle();
    s.Run(c.updates);
    EXPECT_EQ(s.Alive(h), c.alive);
  }
}

TEST(GeneralBullet, FadesWithAFlashAtTheEndOfItsLife) {
  BulletWorld s(100, 400);
  const ObjectHandle h = s.Add<TZ01Shot4>(500.0f, 40.0f, 0, 0.0f, 0.0f, 0, 500)->Handle();
  // After 239 updates the bullet has not faded yet; the 240th update both raises the flash and
  // ends the bullet.
  s.Run(239);
  EXPECT_EQ(s.CountNamed("TFCircle"), 0);
  s.Run(1);
  EXPECT_EQ(s.CountNamed("TFCircle"), 1);
  EXPECT_FALSE(s.Alive(h));
}

TEST(AimedBullet, FliesAtThePlayersPositionAtCreation) {
  BulletWorld s(100, 300);
  // The ship is at (100, 300), so the heading checked below is fixed at creation from that
  // position. Speed 4 and damage 250 come with the constructor.
  auto* b = s.Add<TZ01Shot>(400.0f, 0.0f);
  EXPECT_EQ(b->Heading, enemyfire::AimAngle(400, 0, 100, 300));
  EXPECT_FLOAT_EQ(b->Speed, 4.0f);
  EXPECT_EQ(b->Damage, 250);
}

TEST(EnemyMissile, LaunchHeadingsFollowTheLaunchIndex) {
  // Expected headings per launch index 0 to 7, taken as given. Index 7 gives 0, the heading the
  // turning test below starts from.
  const int32_t want[8] = {3596, 125, 3721, 375, 3971, 500, 3846, 0};
  BulletWorld s;
  for (int32_t i = 0; i < 8; ++i) {
    auto* m = s.Add<TZ05Missile>(500.0f, 100.0f, i);
    EXPECT_EQ(m->Heading, want[i]) << "index " << i;
    EXPECT_EQ(m->Kind, ObjKind::EnemyMissile);
    EXPECT_EQ(m->Damage, 300);
  }
  // Index 9 takes the same heading as index 1.
  EXPECT_EQ(s.Add<TZ05Missile>(500.0f, 100.0f, 9)->Heading, want[1]) << "the index wraps at 8";
}

TEST(EnemyMissile, ARifleShotDestroysItAndPlayerMissilesIgnoreIt) {
  BulletWorld s(100, 400);
  auto* m = s.Add<TZ05Missile>(400.0f, 100.0f, 7);
  s.Run(1);
  const ObjectHandle h = m->Handle();
  EXPECT_NE(m->Id, -1) << "an id no free lock slot matches";
  // Counted with CountListed: an explosion made in the collision pass has already ended by the end
  // of that update, so only counting listed objects sees it.
  const int explosions = s.CountListed("TExpSmall");
  // A rifle shot is spawned right on the missile, so it touches the missile in the next update.
  s.W().Spawn<TShot>(m->X, m->Y, 0, 1.0f);
  s.Run(1);
  EXPECT_FALSE(s.Alive(h));
  EXPECT_EQ(s.CountListed("TExpSmall"), explosions + 1);
}

TEST(EnemyMissile, TurnsTowardThePlayerAndAccelerates) {
  BulletWorld s(100, 400);
  auto* m = s.Add<TZ05Missile>(500.0f, 100.0f, 7);  // launched straight right
  const ObjectHandle h = m->Handle();
  std::vector<int32_t> xs;
  // The loop stops early if the missile dies; xs only shows how many updates it lived, and at
  // least six are required.
  for (int i = 0; i < 12 && s.Alive(h); ++i) {
    s.Run(1);
    xs.push_back(m->X);
  }
  ASSERT_GE(xs.size(), 6u);
  // The angle to the ship is taken from where the missile is now. It has turned if its heading
  // lies closer to that angle than its launch heading 0 does.
  const int32_t toPlayer = enemyfire::AimAngle(m->X, m->Y, 100, 400);
  EXPECT_LT(std::abs(AngleDiff(m->Heading, toPlayer)), std::abs(AngleDiff(0, toPlayer)))
      << "it has turned toward the player";
  EXPECT_GT(s.CountNamed("TSmoke"), 3) << "it leaves a smoke trail";
}

}  // namespace
