// The weapons under scripted input: missile salvos and their lock-on, the graze bonus, the
// blade's slash cycle and its serial rule, and the blade trace's lifetime.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ShipWorld.h"
#include "player/Missile.h"

using namespace shiptest;

namespace {

// Each dummy's last argument is its reserve: in the want table below, 60 buys near two locks and
// 30 buys one lock each, while the blocker's 0 keeps it out of every slot although it is nearest.
TEST(MissileSalvo, LocksNearestTargetsWithReserveAndHitsOnlyThem) {
  ShipWorld s;
  s.Set(1, 1, {.Missile = true});
  TJiki* ship = s.MakeShip<TJiki>(100, 240);
  // Distances from the ship: near (reserve for two locks), mid, far, farthest; the blocker
  // sits nearest of all but has no reserve left.
  Dummy* blocker = AddDummy(s.W(), ObjKind::Enemy, 160, 240, 40, 0, 0);
  Dummy* near = AddDummy(s.W(), ObjKind::Enemy, 300, 200, 40, 0, 60);
  Dummy* far = AddDummy(s.W(), ObjKind::Enemy, 500, 360, 40, 0, 30);
  Dummy* mid = AddDummy(s.W(), ObjKind::Enemy, 400, 120, 40, 0, 30);
  Dummy* farthest = AddDummy(s.W(), ObjKind::Enemy, 600, 60, 40, 0, 30);
  s.Run(2);  // the launcher appears in update 1 and fires its first pair in update 2
  ASSERT_TRUE(s.W().SalvoRunning);
  s.Run(30);
  EXPECT_FALSE(s.W().SalvoRunning);
  EXPECT_EQ(s.W().MissileStock, 7);
  // Locks go by distance, not spawn order. From (100, 240), mid is 300 across and 120 down, far
  // 400 and 120, and farthest 500 and 180, so mid comes before far even though far was added
  // first. The reserve covers only five locks, so three slots stay -1.
  const int32_t want[8] = {near->Id, near->Id, mid->Id, far->Id, farthest->Id, -1, -1, -1};
  for (int slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    if (want[slot] < 0) {
      EXPECT_EQ(s.W().LockTarget[slot], -1);
    } else {
      EXPECT_EQ(s.W().LockTarget[slot], want[slot]);
    }
  }
  s.Run(60);
  EXPECT_EQ(blocker->MissileHits, 0);
  EXPECT_EQ(near->MissileHits, 2);
  EXPECT_EQ(mid->MissileHits, 1);
  EXPECT_EQ(far->MissileHits, 1);
  EXPECT_EQ(farthest->MissileHits, 1);
  EXPECT_EQ(s.CountNamed("TMissile"), 0) << "the three missiles without a target leave the screen";
  (void)ship;
}

// With a stock of 7, the launch takes lock slots 8 and 9, the group after the 0 to 7 used in the
// first test.
TEST(MissileSalvo, SecondSalvoUsesTheNextSlotGroupAndMultipliersGrow) {
  ShipWorld s;
  s.W().MissileStock = 7;
  s.Set(1, 1, {.Missile = true});
  s.MakeShip<TJiki>();
  // Update 1 presses the button and update 2 fires the first pair, so after three updates exactly
  // two missiles exist.
  s.Run(3);
  std::vector<int32_t> slots, multipliers;
  for (int32_t i = 0; i < s.W().Count(); ++i)
    if (auto* m = dynamic_cast<TMissile*>(s.W().Item(i))) {
      slots.push_back(m->LockSlot);
      multipliers.push_back(m->Multiplier);
    }
  EXPECT_EQ(slots, (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(multipliers, (std::vector<int32_t>{1, 1}));
  // By update 27 all four pairs are out, and pair k carries multiplier k squared: 1, 4, 9, 16.
  s.Run(24);
  multipliers.clear();
  for (int32_t i = 0; i < s.W().Count(); ++i)
    if (auto* m = dynamic_cast<TMissile*>(s.W().Item(i))) multipliers.push_back(m->Multiplier);
  EXPECT_EQ(multipliers, (std::vector<int32_t>{1, 1, 4, 4, 9, 9, 16, 16}));
}

TEST(MissileSalvo, MissileWhoseTargetDiesFliesOnAndLeaves) {
  ShipWorld s;
  s.Set(1, 1, {.Missile = true});
  s.MakeShip<TJiki>(100, 240);
  Dummy* target = AddDummy(s.W(), ObjKind::Enemy, 600, 240, 20, 0, 300);
  s.Run(3);
  ASSERT_FALSE(s.W().LockFree[0]);
  // Killing the locked target frees its slot on the very next update, while its missile stays in
  // flight.
  target->Kill();
  s.Run(1);
  EXPECT_TRUE(s.W().LockFree[0]);
  s.Run(80);
  EXPECT_EQ(s.CountNamed("TMissile"), 0);
}

// A graze pays 500 points and then latches for forty updates per bullet. A bullet inside the
// square for 100 updates pays three times, and for exactly 40 pays once. At dx 60 it is outside,
// and at dx 0 it grazes before it touches the body and dies.
TEST(Graze, PaysOncePerFortyUpdatesPerObjectAndBeforeAHit) {
  struct Case {
    const char* name;
    int32_t dx;
    int updates;
    int wantGrazes;
    bool wantDead;
  } cases[] = {
      {"inside the square, away from the body", 24, 100, 3, false},
      {"inside for one latch period", 24, 40, 1, false},
      {"outside the square", 60, 100, 0, false},
      {"on the body: graze, then the bullet dies", 0, 5, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShipWorld s;
    TJiki* ship = s.MakeShip<TJiki>();
    // One update first, so the ship's X and Y are settled before the bullet is placed against
    // them.
    s.Run(1);
    Dummy* b = AddDummy(s.W(), ObjKind::EnemyBullet, ship->X + c.dx, ship->Y, 6, 10);
    b->DieOnBodyTouch = true;
    int grazes = 0;
    b->GrazeTally = &grazes;
    // A handle instead of the pointer, since the bullet may be gone by the check; Resolve then
    // gives null.
    const ObjectHandle h = b->Handle();
    const int32_t score = s.W().GameScore;
    s.Run(c.updates);
    EXPECT_EQ(grazes, c.wantGrazes);
    EXPECT_EQ(s.W().GameScore - score, 500 * c.wantGrazes);
    const TOBJ* left = s.W().Resolve(h);
    EXPECT_EQ(left == nullptr || left->Dead, c.wantDead);
  }
}

// Runs the blade ship with the shot button held for `held` updates against a large dummy in
// reach of the blade; returns the cuts it took.
std::vector<Dummy::Cut> Swing(int held, int updates, TJiki2** shipOut = nullptr, ShipWorld* world = nullptr) {
  ShipWorld local;
  ShipWorld& s = world ? *world : local;
  // The button is held from update 2 through update 1 + held, that is for held updates; held 0
  // never presses it.
  if (held > 0) s.Set(2, 1 + held, {.Shot = true});
  TJiki2* ship = s.MakeShip<TJiki2>(200, 240);
  Dummy* d = AddDummy(s.W(), ObjKind::Enemy, 250, 240, 150, 0, 0);
  s.Run(updates);
  // shipOut is only usable when world is also given, since the local world ends with this call.
  if (shipOut) *shipOut = ship;
  // Cuts are returned by value because the dummy belongs to a world that may end here.
  return d->Cuts;
}

TEST(Blade, EachSlashCutsATargetOnceAndTheSpinEverySevenUpdates) {
  const auto one = Swing(1, 80);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].Damage, TJiki2::kSlashDamage);

  const auto combo = Swing(120, 121);
  ASSERT_GE(combo.size(), 4u);
  EXPECT_EQ(combo[0].Damage, TJiki2::kSlashDamage);
  EXPECT_EQ(combo[1].Damage, TJiki2::kSlashDamage);
  std::set<int32_t> serials;
  // Each cut carries a serial that must not repeat, which is how a slash hits one target only
  // once.
  for (const auto& c : combo) EXPECT_TRUE(serials.insert(c.Serial).second) << "serial " << c.Serial << " twice";
  for (size_t i = 2; i < combo.size(); ++i) EXPECT_EQ(combo[i].Damage, TJiki2::kSpinDamage);
  // The spin keeps going while the button is held: about one cut per 7 updates.
  EXPECT_GE(combo.size() - 2, 8u);
}

// A one-update press runs steps 1 to 5 and back to 0; holding past step 2 switches to the spin
// steps 6 to 9.
TEST(Blade, CycleStepsForAShortPressAndAHeldButton) {
  struct Case {
    int held;
    std::vector<int32_t> wantSteps;
  } cases[] = {
      {1, {1, 2, 3, 4, 5, 0}},
      {60, {1, 2, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    ShipWorld s;
    s.Set(2, 1 + c.held, {.Shot = true});
    TJiki2* ship = s.MakeShip<TJiki2>();
    std::vector<int32_t> steps;
    int32_t last = 0;
    for (int i = 0; i < 120; ++i) {
      s.Run(1);
      // Only changes of step are recorded, and only as many as the case expects, so later cycles
      // are ignored.
      if (ship->SlashStep != last) {
        last = ship->SlashStep;
        if (steps.size() < c.wantSteps.size()) steps.push_back(last);
      }
    }
    EXPECT_EQ(steps, c.wantSteps);
  }
}

TEST(Blade, HeavyHitMidSlashDisarmsTheBladeAndCancelsTheSwing) {
  ShipWorld s;
  s.Set(2, 400, {.Shot = true});
  TJiki2* ship = s.MakeShip<TJiki2>();
  s.Run(6);
  ASSERT_EQ(ship->SlashStep, 2);
  ASSERT_TRUE(ship->BladeCutting());
  // Unlike the graze test's bullet, this one lands on the body with a hit that starts knock-back.
  AddDummy(s.W(), ObjKind::EnemyBullet, ship->X + 2, ship->Y, 6, 100)->DieOnBodyTouch = true;
  s.Run(1);
  EXPECT_GT(ship->Knockback, 0);
  EXPECT_FALSE(ship->BladeCutting());
  s.Run(1);
  EXPECT_EQ(s.W().Resolve(ship->Trace), nullptr);
  s.Run(60);  // the whole knock-back: the trace is ended on every frame of it
  EXPECT_EQ(ship->Knockback, 0);
  // CancelSlash outlives the knock-back and clears within three more updates.
  EXPECT_TRUE(ship->CancelSlash);
  s.Run(3);
  EXPECT_FALSE(ship->CancelSlash);
  EXPECT_EQ(s.CountNamed("TBladeTrace"), 0);
  // The held button starts a fresh swing once the old one has wound down.
  s.Run(60);
  EXPECT_NE(ship->SlashStep, 0);
}

TEST(Blade, TraceFollowsTheBladeAndEndingItTwiceIsHarmless) {
  ShipWorld s;
  s.Set(2, 200, {.Shot = true});
  TJiki2* ship = s.MakeShip<TJiki2>();
  int traces = 0;
  for (int i = 0; i < 150; ++i) {
    s.Run(1);
    traces = std::max(traces, s.CountNamed("TBladeTrace"));
  }
  EXPECT_EQ(traces, 1) << "never two traces at once";
  ship->Kill();
  ship->Kill();
  s.Run(3);
  EXPECT_EQ(s.CountNamed("TBladeTrace"), 0);
  EXPECT_EQ(s.W().PlayerObject(), nullptr);
}

// ResetForRetry sets ShipVariant from the ship's own type, true for the blade ship, whatever the
// world held before.
TEST(Blade, RetryResetKeepsTheVariantFlagSet) {
  for (bool blade : {true, false}) {
    ShipWorld s;
    TShipBase* ship = blade ? static_cast<TShipBase*>(s.MakeShip<TJiki2>()) : s.MakeShip<TJiki>();
    EXPECT_EQ(s.W().ShipVariant, blade);
    s.W().ShipVariant = !blade;
    ship->ResetForRetry();
    EXPECT_EQ(s.W().ShipVariant, blade);
  }
}

}  // namespace

namespace {

// The same input script gives the same world, update for update, for both ships.
template <class Ship>
uint64_t ScriptedRunHash(int updates) {
  ShipWorld s;
  uint32_t seed = 12345;
  for (int f = 0; f < updates; f += 10) {
    // A linear congruential step; the unsigned arithmetic wraps modulo 2^32.
    seed = seed * 1664525u + 1013904223u;
    // The low bits of this kind of generator repeat with short periods, so they are dropped.
    const uint32_t r = seed >> 8;
    // Each ten-update block gets one input: X and Y in -1..1 from separate bits, shot from bit 6,
    // boost from bit 10, and missile only when r is a multiple of 97.
    s.Set(f, f + 9,
          {.X = static_cast<int8_t>(int(r % 3) - 1), .Y = static_cast<int8_t>(int((r >> 2) % 3) - 1),
           .Shot = (r & 64) != 0, .Missile = (r % 97) == 0, .Boost = (r & 1024) != 0});
  }
  s.MakeShip<Ship>();
  for (int f = 0; f < updates; ++f) {
    // A new enemy every 50 updates. For example, at f = 50 it appears at x 550 and y 100 + 350 %
    // 300 = 150.
    if (f % 50 == 0) AddDummy(s.W(), ObjKind::Enemy, 500 + f % 100, 100 + (f * 7) % 300, 40, 200, 60);
    s.Run(1);
  }
  return s.W().StateHash();
}

TEST(ShipDeterminism, SameScriptSameWorld) {
  EXPECT_EQ(ScriptedRunHash<TJiki>(2000), ScriptedRunHash<TJiki>(2000));
  EXPECT_EQ(ScriptedRunHash<TJiki2>(2000), ScriptedRunHash<TJiki2>(2000));
}

}  // namespace
