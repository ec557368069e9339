// The rifle ship under scripted input: shot cadence, movement and the screen edge, the boost
// cycle of both control types, hits with their knock-back and invulnerability, destruction.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "ShipWorld.h"

using namespace shiptest;

namespace {

// Drives TJiki in a ShipWorld whose replay channels feed it scripted keys, then checks the results
// update by update. ShotFrames steps one update at a time and records each new LastShotFrame.
// BoostRun records every change of the global BoostState and checks Speed against a table while
// the state holds. Table tests build a separate ShipWorld for each case, while BoostState and
// ButtonLatch are globals read directly. Set must cover frames before Run reaches them, and
// MakeShip registers the ship as the world's player before adding it.
std::vector<int32_t> ShotFrames(ShipWorld& s, TJiki* ship, int updates) {
  std::vector<int32_t> frames;
  int32_t last = ship->LastShotFrame;
  for (int i = 0; i < updates; ++i) {
    s.Run(1);
    if (ship->LastShotFrame != last) frames.push_back(last = ship->LastShotFrame);
  }
  return frames;
}

TEST(RifleShip, HoldingShotFiresEveryFourthFrameFromFrameFourOrZeroAfterRetry) {
  for (bool retry : {false, true}) {
    SCOPED_TRACE(retry ? "after retry" : "fresh");
    ShipWorld s;
    s.Set(0, 100, {.Shot = true});
    TJiki* ship = s.MakeShip<TJiki>();
    if (retry) ship->ResetForRetry();
    // A fresh ship first fires at frame 4 and then every fourth frame. ResetForRetry sets
    // LastShotFrame to -4, so a retried ship fires at frame 0 as well.
    const std::vector<int32_t> want = retry ? std::vector<int32_t>{0, 4, 8, 12} : std::vector<int32_t>{4, 8, 12};
    EXPECT_EQ(ShotFrames(s, ship, 14), want);
    EXPECT_GE(s.CountNamed("TShot"), 1);
  }
}

TEST(RifleShip, ShotsNeedThePlayingStateAndFireAllowed) {
  for (int variant = 0; variant < 2; ++variant) {
    ShipWorld s;
    s.Set(0, 100, {.Shot = true});
    TJiki* ship = s.MakeShip<TJiki>();
    // Variant 0 forbids firing from the start. Variant 1 fires for 12 updates and then switches to
    // Ready, after which no new shot may appear.
    if (variant == 0) s.W().FireAllowed = false;
    s.Run(12);
    if (variant == 1) {
      s.W().State = TPlayState::Ready;
      const int32_t before = ship->LastShotFrame;
      s.Run(12);
      EXPECT_EQ(ship->LastShotFrame, before);
    } else {
      EXPECT_EQ(ship->LastShotFrame, 0);
      EXPECT_EQ(s.CountNamed("TShot"), 0);
    }
  }
}

TEST(RifleShip, StickMovesAtTheStateSpeedAndStopsAtTheEdgeMargin) {
  struct Case {
    int8_t x, y;
    int32_t startX, difficulty;
    int32_t wantDX, wantDY, wantX;
  } cases[] = {
      {1, 0, 320, 0, 5, 0, 325},     {1, 1, 320, 0, 4, 4, 324},   {-1, -1, 320, 0, -4, -4, 316},
      {0, 1, 320, 0, 0, 5, 320},     {1, 0, 636, 0, 0, 0, 636},   {-1, 0, 6, 0, 0, 0, 4},
      {1, 0, 606, 3, 0, 0, 608},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.x) << "," << int(c.y) << " from " << c.startX);
    ShipWorld s(0, 0, c.difficulty);
    s.Set(0, 0, {.X = c.x, .Y = c.y});
    TJiki* ship = s.MakeShip<TJiki>(c.startX, 240);
    s.Run(1);
    EXPECT_EQ(ship->LastDX, c.wantDX);
    EXPECT_EQ(ship->LastDY, c.wantDY);
    EXPECT_EQ(ship->X, c.wantX);
    // The world's PlayerX follows the ship's X after each update.
    EXPECT_EQ(s.W().PlayerX, ship->X);
  }
}

struct Press {
  int first, last;
  int8_t stickX;
};
using Transitions = std::vector<std::pair<int, int32_t>>;

Transitions BoostRun(uint8_t type, const std::vector<Press>& presses, int updates, bool holdFlag = false) {
  ShipWorld s(0, type);
  // Each press holds Boost, and its stick X, over frames first to last inclusive.
  for (const Press& p : presses) s.Set(p.first, p.last, {.X = p.stickX, .Boost = true});
  TJiki* ship = s.MakeShip<TJiki>();
  // BoostHold is set after the ship is made and before the first update.
  s.W().BoostHold = holdFlag;
  Transitions seen;
  int32_t state = BoostState;
  for (int f = 0; f < updates; ++f) {
    s.Run(1);
    // The table is indexed by the BoostState value. Speed is checked only on updates where the
    // state did not change.
    const int32_t wantSpeed[5] = {0, 5, 10, 8, 5};
    if (BoostState == state) {
      EXPECT_EQ(ship->Speed, wantSpeed[state]) << "frame " << f;
    }
    if (BoostState != state) seen.emplace_back(f, state = BoostState);
  }
  return seen;
}

TEST(RifleShip, BoostCycleOfBothControlTypes) {
  struct Case {
    const char* name;
    uint8_t type;
    std::vector<Press> presses;
    bool holdFlag;
    Transitions want;
  } cases[] = {
      {"alternate: press, press", 0, {{2, 2, 0}, {40, 41, 0}}, false,
       {{2, kDash}, {24, kBoost}, {40, kBrake}, {71, kCruise}}},
      {"alternate: held button acts once", 0, {{2, 80, 0}}, false, {{2, kDash}, {24, kBoost}}},
      {"alternate: press during brake dashes again", 0, {{2, 2, 0}, {30, 30, 0}, {45, 45, 0}}, false,
       {{2, kDash}, {24, kBoost}, {30, kBrake}, {45, kDash}, {67, kBoost}}},
      {"alternate: press in dash brakes", 0, {{2, 2, 0}, {10, 10, 0}}, false, {{2, kDash}, {10, kBrake}, {41, kCruise}}},
      {"momentary: hold then release", 1, {{2, 29, 0}}, false,
       {{2, kDash}, {24, kBoost}, {30, kBrake}, {61, kCruise}}},
      {"momentary: release during dash", 1, {{2, 9, 0}}, false, {{2, kDash}, {10, kBrake}, {41, kCruise}}},
      {"momentary: hold flag waits for a release", 1, {{0, 20, 0}, {23, 40, 0}}, true,
       {{23, kDash}, {41, kBrake}, {72, kCruise}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoostRun(c.type, c.presses, 75, c.holdFlag), c.want);
  }
}

TEST(RifleShip, DashImpulseFollowsTheStickAndRestDashesRight) {
  struct Case {
    int8_t x;
    int32_t angle;
  } cases[] = {{0, 0}, {-1, 2048}};
  for (const Case& c : cases) {
    ShipWorld s;
    s.Set(2, 2, {.X = c.x, .Boost = true});
    TJiki* ship = s.MakeShip<TJiki>();
    s.Run(3);
    // No stick gives a DashAngle of 0 (a dash to the right), and the left stick gives 2048.
    EXPECT_EQ(ship->DashAngle, c.angle);
    const int32_t x0 = ship->X;
    s.Run(20);  // frames 3..22: the impulse runs from t = 6 to 21 (15 down to 0 pixels)
    if (c.x == 0) {
      EXPECT_EQ(ship->X - x0, 120);  // 15 + 14 + ... + 1
    }
  }
}

// invulnUpdates counts the hit update as well. knockbackUpdates counts the updates in which
// Knockback is above 0.
struct HitCase {
  const char* name;
  int32_t difficulty;
  ObjKind kind;
  int32_t damage;
  int invulnUpdates;
  int knockbackUpdates;
};

TEST(RifleShip, HitsSetInvulnerabilityAndKnockBackLengths) {
  // At difficulty 3 a 100-damage bullet gives 30 updates of invulnerability and no knock-back,
  // while a heavier bullet or an enemy body gives 110 and 41. At difficulty 0 a bullet gives 110
  // and 61, and terrain gives 80 and 61.
  const HitCase cases[] = {
      {"episode bullet: light", 3, ObjKind::EnemyBullet, 100, 30, 0},
      {"episode heavy bullet", 3, ObjKind::EnemyBullet, 300, 110, 41},
      {"episode enemy body", 3, ObjKind::Enemy, 100, 110, 41},
      {"ordinary bullet: heavy", 0, ObjKind::EnemyBullet, 100, 110, 61},
      {"ordinary terrain", 0, ObjKind::Terrain, 100, 80, 61},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShipWorld s(0, 0, c.difficulty);
    TJiki* ship = s.MakeShip<TJiki>();
    s.Run(2);
    // The 8-pixel dummy sits 3 pixels right of the ship and dies on the body touch, so it can hit
    // only once.
    Dummy* d = AddDummy(s.W(), c.kind, ship->X + 3, ship->Y, 8, c.damage);
    d->DieOnBodyTouch = true;
    const int32_t shield = s.W().PlayerShield;
    s.Run(1);
    EXPECT_EQ(s.W().PlayerShield, shield - c.damage);
    EXPECT_EQ(ship->InvulnFrames, c.invulnUpdates);
    // The counts start at 1 for the update in which the hit landed.
    int invuln = 1, knock = ship->Knockback > 0 ? 1 : 0;
    // Fire is blocked exactly when knock-back follows the hit.
    EXPECT_EQ(s.W().FireAllowed, c.knockbackUpdates == 0);
    for (int i = 0; i < 200; ++i) {
      s.Run(1);
      invuln += s.W().PlayerInvulnerable;
      knock += ship->Knockback > 0;
    }
    EXPECT_EQ(invuln, c.invulnUpdates);
    EXPECT_EQ(knock, c.knockbackUpdates);
    EXPECT_TRUE(s.W().FireAllowed);
    EXPECT_EQ(s.W().PlayerShield, shield - c.damage) << "no second hit while the bullet is gone";
  }
}

TEST(RifleShip, KnockBackPushesAwayWithFallingSteps) {
  ShipWorld s;
  TJiki* ship = s.MakeShip<TJiki>();
  s.Run(1);
  AddDummy(s.W(), ObjKind::Enemy, ship->X + 20, ship->Y, 44, 50)->DieOnBodyTouch = true;
  std::vector<int32_t> xs;
  for (int i = 0; i < 24; ++i) {
    s.Run(1);
    xs.push_back(ship->X);
  }
  // Pushed left (away from the enemy on the right): 10, 9, 9, 8, ..., 1, 0, then 1 a frame.
  std::vector<int32_t> steps;
  for (size_t i = 1; i < xs.size(); ++i) steps.push_back(xs[i - 1] - xs[i]);
  // xs begins after the hit update, so the first step seen is 9.
  EXPECT_EQ(steps[0], 9);
  EXPECT_EQ(steps[17], 1);
  EXPECT_EQ(steps[18], 0);
  EXPECT_EQ(steps[19], 1);
  EXPECT_EQ(BoostState, kCruise);
}

TEST(RifleShip, NoDamageWhileInvulnerableOrFromHarmlessObjects) {
  for (bool invulnerable : {true, false}) {
    ShipWorld s;
    TJiki* ship = s.MakeShip<TJiki>();
    s.Run(1);
    s.W().PlayerInvulnerable = invulnerable;
    // The invulnerable case uses a 100-damage enemy and the other a 0-damage one. Neither may move
    // the shield or start knock-back.
    AddDummy(s.W(), ObjKind::Enemy, ship->X, ship->Y, 8, invulnerable ? 100 : 0);
    const int32_t shield = s.W().PlayerShield;
    s.Run(1);
    EXPECT_EQ(s.W().PlayerShield, shield);
    EXPECT_EQ(ship->Knockback, 0);
  }
}

TEST(RifleShip, DestructionRunsItsEffectsOnceAndSignalsTheWorld) {
  ShipWorld s;
  TJiki* ship = s.MakeShip<TJiki>();
  s.Run(1);
  s.W().PlayerShield = 0;
  s.W().State = TPlayState::Ready;  // keep the world's game-over handling out of the count
  s.Run(1);
  EXPECT_TRUE(ship->Dead);
  EXPECT_TRUE(s.W().PlayerDown);
  // A second Kill must not add a second explosion.
  ship->Kill();
  int explosions = 0;
  for (int32_t i = 0; i < s.W().Count(); ++i) explosions += s.W().Item(i)->Name == "TExplarge";
  EXPECT_EQ(explosions, 1);
  s.Run(2);
  // Two more updates free the dead ship, and the world then has no player.
  EXPECT_EQ(s.W().PlayerObject(), nullptr);
}

TEST(RifleShip, MissileButtonNeedsStockAndGrantsInvulnerability) {
  struct Case {
    int32_t stock;
    bool salvoRunning;
    bool wantInvuln, wantLatch, wantLauncher;
  } cases[] = {{0, false, false, false, false}, {8, false, true, true, true}, {8, true, true, true, false}};
  for (const Case& c : cases) {
    ShipWorld s;
    s.W().MissileStock = c.stock;
    s.W().SalvoRunning = c.salvoRunning;
    s.Set(1, 1, {.Missile = true});
    TJiki* ship = s.MakeShip<TJiki>();
    s.Run(2);
    EXPECT_EQ(ship->MissileInvuln, c.wantInvuln);
    EXPECT_EQ(ButtonLatch[kLatchMissile], c.wantLatch);
    EXPECT_EQ(s.CountNamed("TMakeMissile2"), c.wantLauncher ? 1 : 0);
    // 95 more updates are enough for the missile invulnerability to run out.
    s.Run(95);
    EXPECT_FALSE(s.W().PlayerInvulnerable);
  }
}

TEST(RifleShip, RetryResetRestoresTheShipAndClearsTheVariantFlag) {
  ShipWorld s;
  s.Set(2, 2, {.Boost = true});
  TJiki* ship = s.MakeShip<TJiki>();
  s.Run(5);
  s.W().ShipVariant = true;
  ship->ResetForRetry();
  EXPECT_EQ(BoostState, kCruise);
  EXPECT_EQ(ship->FrameCount, 0);
  // -4 lines up the four-frame cadence so that the next shot comes at frame 0.
  EXPECT_EQ(ship->LastShotFrame, -4);
  EXPECT_EQ(ship->InvulnFrames, 30);
  EXPECT_FALSE(s.W().ShipVariant);
}

TEST(RifleShip, EntryFlyInRunsItsThreeSteps) {
  ShipWorld s;
  TJiki* ship = s.MakeShip<TJiki>(-100, 100);
  ship->StartEntry();
  int frames = 0;
  while (ship->EntryStep != 0 && frames < 200) {
    s.Run(1);
    ++frames;
  }
  // One update starts the fly-in, 52 move the ship, and 2 end it.
  EXPECT_EQ(frames, 1 + 52 + 2);
  // 52 × 15 = 780 minus 1326 / 3 = 442 gives -100 + 338 = 238.
  EXPECT_EQ(ship->X, -100 + 52 * 15 - (51 * 52 / 2) / 3);  // 15 - c / 3 pixels a frame, c = 0..51
  EXPECT_EQ(ship->Y, 100 + 2 * 52);
}

}  // namespace
