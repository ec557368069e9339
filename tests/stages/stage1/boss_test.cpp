// Stage 1's boss, the flying fortress, and its funnel drones on their own in a world: the
// damage table (core, body, blade, missiles, Episode mode), nothing after death or time over,
// the accelerating glide, the core break, the drones' bounded hop search, time over with
// the eraser ending the stage.
#include <gtest/gtest.h>

#include "EnemyWorld.h"
#include "objects/ObjectFactory.h"
#include "stages/stage1/FirstBoss.h"
#include "stages/stage1/Funnel.h"

using namespace enemytest;

namespace {

// A boss settled in the middle of the screen with nothing running, so hits can be aimed.
TBoss* QuietBoss(EnemyWorld& e, int32_t x = 400, int32_t y = 240) {
  TBoss* b = e.Add<TBoss>(x, y);
  b->Phase = 99;  // no phase: the timeline does nothing
  return b;
}

// Where a joint of the boss is now.
void At(const TBoss& b, int32_t joint, int32_t& x, int32_t& y) {
  x = RoundNearest(b.Joints[static_cast<size_t>(joint)]->Sprite().PivotX);
  y = RoundNearest(b.Joints[static_cast<size_t>(joint)]->Sprite().PivotY);
}

int Count(EnemyWorld& e, const std::string& name) {
  int n = 0;
  for (int32_t i = 0; i < e.W().Count(); ++i) n += e.W().Item(i)->Name == name && !e.W().Item(i)->Dead;
  return n;
}

}  // namespace

TEST(FirstBoss, IsTheRealClassWithItsHitPointsAndArmour) {
  EXPECT_FALSE(ObjectClassIsStandIn("TBoss"));
  const int32_t hp[4] = {1500, 1500, 3000, 3000}, armour[4] = {20, 20, 20, 10};
  for (int32_t d = 0; d < 4; ++d) {
    EnemyWorld e(d);
    TBoss* b = QuietBoss(e);
    EXPECT_EQ(b->HP, hp[d]);
    EXPECT_EQ(b->MaxHP, hp[d]);
    EXPECT_EQ(b->Armor(), armour[d]);
    EXPECT_EQ(b->WeakPointHP, hp[d] / 2);
    EXPECT_EQ(b->Damage, 100);
    EXPECT_EQ(b->Score, 0);
    EXPECT_EQ(b->Kind, ObjKind::Enemy);
  }
}

// Each weapon on the core and on the body, with armour 20 (normal) and 10 (Episode mode).
TEST(FirstBoss, DamageTable) {
  struct Case {
    int32_t Difficulty;
    const char* Weapon;  // shot, blade, missile
    bool OnCore;
    int32_t Damage;      // the weapon's own
    int32_t Taken;       // off the boss
    int32_t CoreTaken;   // off the core's own count
  };
  const Case cases[] = {
      {1, "shot", true, 5, 5, 5},      {1, "shot", false, 5, 2, 0},   {1, "shot", false, 9, 4, 0},
      {1, "blade", true, 90, 60, 0},   {1, "blade", false, 90, 30, 0}, {1, "blade", false, 5, 1, 0},
      {1, "missile", true, 0, 10, 0},  {1, "missile", false, 0, 10, 0},
      {3, "shot", true, 5, 5, 5},      {3, "shot", false, 5, 2, 0},
      {3, "blade", true, 90, 90, 0},   {3, "blade", false, 90, 45, 0},
      {3, "missile", false, 0, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Weapon) + (c.OnCore ? " on the core" : " on the body") + ", difficulty " +
                 std::to_string(c.Difficulty));
    EnemyWorld e(c.Difficulty, 60, 60);
    e.W().TimeLeft = 100000;
    TBoss* b = QuietBoss(e);
    int32_t tx = 0, ty = 0;
    At(*b, c.OnCore ? TBoss::kCore : TBoss::kHull, tx, ty);
    if (!c.OnCore) tx += 60;  // the hull behind the core, clear of it
    const int32_t hp = b->HP, core = b->WeakPointHP;
    std::string weapon = c.Weapon;
    if (weapon == "shot") {
      TOBJ* shot = AddShot(e, tx, ty, c.Damage);
      ASSERT_TRUE(HitTest(*shot, *b));
      b->Hit(*shot);
    } else if (weapon == "blade") {
      Probe* p = AddPlayer(e, tx, ty, false, true, c.Damage, 5, 8);
      ASSERT_TRUE(HitTest(*p, *b));
      b->Hit(*p);
      b->Hit(*p);  // once per swing
    } else {
      Probe* m = e.Add<Probe>(ObjKind::PlayerMissile, tx, ty, 8, 0, 1, std::vector<int32_t>{0}, true);
      ASSERT_TRUE(HitTest(*m, *b));
      b->Hit(*m);
    }
    EXPECT_EQ(hp - b->HP, c.Taken);
    EXPECT_EQ(core - b->WeakPointHP, c.CoreTaken);
    EXPECT_EQ(b->LockReserve, std::min(hp, b->HP));
  }
}

TEST(FirstBoss, NoDamageOnceBeatenOrOutOfTime) {
  {  // time over: rifle shots and missiles are ignored
    EnemyWorld e(1, 60, 60);
    TBoss* b = QuietBoss(e);
    e.W().TimeLeft = 0;
    int32_t tx = 0, ty = 0;
    At(*b, TBoss::kCore, tx, ty);
    TOBJ* shot = AddShot(e, tx, ty);
    ASSERT_TRUE(HitTest(*shot, *b));
    b->Hit(*shot);
    Probe* m = e.Add<Probe>(ObjKind::PlayerMissile, tx, ty, 8, 0, 1, std::vector<int32_t>{0}, true);
    ASSERT_TRUE(HitTest(*m, *b));
    b->Hit(*m);
    EXPECT_EQ(b->HP, 1500);
  }
  {  // beaten: a last shot changes nothing and the boss falls once
    EnemyWorld e(1, 60, 60);
    e.W().TimeLeft = 100000;
    TBoss* b = QuietBoss(e);
    b->HP = 3;
    int32_t tx = 0, ty = 0;
    At(*b, TBoss::kCore, tx, ty);
    TOBJ* shot = AddShot(e, tx, ty);
    ASSERT_TRUE(HitTest(*shot, *b));
    b->Hit(*shot);
    EXPECT_EQ(b->HP, -2);
    b->Move();
    EXPECT_TRUE(b->Falling);
    EXPECT_EQ(b->HP, 0);
    EXPECT_TRUE(e.W().StageCleared);
    EXPECT_EQ(e.W().Stage1BossSignal, TBoss::kSignalDying);
    TOBJ* late = AddShot(e, tx, ty);
    b->Hit(*late);
    EXPECT_EQ(b->HP, 0);
    int dying = 0;
    for (int32_t i = 0; i < e.W().Count(); ++i) dying += e.W().Item(i)->Name == "TDying";
    EXPECT_EQ(dying, 1);
  }
}

// The accelerating glide ends on its target; a glide to where it stands, or one whose steps
// overshoot the remaining distance, still ends.
TEST(FirstBoss, GlideArrivesAndNeverRunsAway) {
  EnemyWorld e(1, 60, 60);
  TBoss* b = QuietBoss(e, 500, 300);
  EXPECT_TRUE(b->GlideTo(b->X, b->Y, 0.2f));  // nowhere to go: arrived at once
  int frames = 0;
  while (!b->GlideTo(350, 200, 0.4f) && frames < 1000) ++frames;
  EXPECT_LT(frames, 200);
  EXPECT_NEAR(b->X, 350, 12);
  EXPECT_NEAR(b->Y, 200, 12);
  frames = 0;
  while (!b->GlideTo(360, 205, 30.0f) && frames < 1000) ++frames;  // the first step overshoots
  EXPECT_LT(frames, 10);
}

// The entrance: from the right it glides in, launches its missiles at frame 20 of phase 0,
// marks its core at frame 120, and takes its gun out in phase 2.
TEST(FirstBoss, EntersAndOpensFire) {
  EnemyWorld e(1, 100, 240);
  e.W().TimeLeft = 150000;
  e.W().ScrollSpeed = 5;
  e.Add<TBoss>(800, 240);
  e.Run(200);
  EXPECT_EQ(e.Objects["TZ05Missile"], 2);
  EXPECT_EQ(e.Objects["TWeakPoint2"], 1);
  TBoss* b = nullptr;
  for (int32_t i = 0; i < e.W().Count(); ++i)
    if (e.W().Item(i)->Name == "TBoss") b = static_cast<TBoss*>(e.W().Item(i));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Phase, 2);
  EXPECT_EQ(b->GunState, 1);
  e.Run(200);
  EXPECT_GT(e.Objects["TBossShot0"], 20);
  e.Run(200);
  EXPECT_GE(e.Objects["TFunnel"], 3);  // the first wave: three hunters on normal
}

// The core's own count running out breaks it: the drones are told, the boss sinks and
// continues with phase 7.
TEST(FirstBoss, CoreBreak) {
  EnemyWorld e(1, 100, 240);
  e.W().TimeLeft = 150000;
  TBoss* b = e.Add<TBoss>(400, 240);
  e.Run(5);
  b->WeakPointHP = 0;
  e.Run(1);
  EXPECT_TRUE(b->CoreBroken);
  EXPECT_EQ(e.W().Stage1BossSignal, TBoss::kSignalCoreBreak);
  e.Run(60);
  EXPECT_FALSE(b->Joints[TBoss::kCore]->Sprite().Visible);
  EXPECT_EQ(e.W().Stage1BossSignal, TBoss::kSignalNone);
  EXPECT_GE(b->Phase, 7);
}

// Time over: below 4 seconds the eraser charges; at 0 it fires once; its parts cost the
// mothership as they leave, and the stage is lost on time.
TEST(FirstBoss, TimeOverFiresTheEraserAndEndsTheStage) {
  EnemyWorld e(1, 100, 240);
  e.W().TimeLeft = 3400;
  e.W().MothershipShieldMax = e.W().MothershipShield = 8000;
  TBoss* b = e.Add<TBoss>(400, 240);
  e.Run(10);
  EXPECT_GE(b->EraserT, 0);
  EXPECT_EQ(Count(e, "TEraserCore"), 0);
  e.Run(200);
  EXPECT_EQ(e.W().TimeLeft, 0);
  EXPECT_EQ(e.Objects["TEraserCore"], 1);
  EXPECT_FALSE(b->Dead);
  e.Run(300);
  EXPECT_LE(e.W().MothershipShield, 0);
  EXPECT_EQ(e.W().State, TPlayState::Lost);
  EXPECT_EQ(e.Objects["TGameOver"], 1);
  EXPECT_EQ(e.Objects["TEraserCore"], 1);
}

// With every drone point next to the player, a hunter's hop search stops after 256
// points and takes the last one it tried.
TEST(FirstBoss, HunterHopSearchIsBounded) {
  EnemyWorld e(1, 20, 20);
  for (auto& p : e.W().Stage1PathC) p = {0, 0};
  int32_t k = 0, x = -1, y = -1;
  TFunnel::PickHop(e.W(), 1, k, x, y);
  EXPECT_EQ(k, TFunnel::kHopSearchCap);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // A far point is taken at once.
  e.W().Stage1PathC[64 + 256 - 256] = {600, 400};
  k = 0;
  TFunnel::PickHop(e.W(), 1, k, x, y);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(x, 600);
}

// Drones end with their boss: the dying signal removes them.
TEST(FirstBoss, DronesLeaveWithTheirBoss) {
  EnemyWorld e(1, 100, 240);
  e.W().TimeLeft = 150000;
  e.W().FunnelWaveMark = 1;
  for (int32_t i = 0; i < 4; ++i) e.Add<TFunnel>(400, 100, 1, i, 4, 3400);
  e.Run(5);
  EXPECT_EQ(Count(e, "TFunnel"), 4);
  e.W().Stage1BossSignal = TBoss::kSignalDying;
  e.Run(2);
  EXPECT_EQ(Count(e, "TFunnel"), 0);
}
