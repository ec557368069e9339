// The boss template: what each weapon takes through the armour, the desperate switch, the
// eased glide, time over and hits on a fallen boss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "SandboxFlow.h"
#include "enemies/BossBase.h"
#include "world/World.h"

namespace {

constexpr int32_t kBlade = 17;

// A boss with one body joint whose program 1 glides to (GlideX, GlideY) and ends, and whose
// program 2 only counts its updates; program 3 is the desperate one.
class TTestBoss final : public TBossBase {
 public:
  TTestBoss(TOBJList& W, int32_t Hp, int32_t Arm) : TBossBase(W, "TTestBoss", 300, 200, Hp, Arm) {
    AddJoint(0, 300, 200, 64, 64, 100, 1);
    Joints[0]->MoveTo(300.0f, 200.0f);
    DesperateProgram = 3;
  }
  int32_t Glided = 0, Ended = 0;
  float JointX() const { return Joints[0]->Sprite().PivotX; }
  float JointY() const { return Joints[0]->Sprite().PivotY; }

 protected:
  void RunProgram(int32_t Index) override {
    if (Index != 1) return;
    GlideStep(GlideX, GlideY, 32);
    ++Glided;
    if (GlideState() == 0) EndProgram(1);
  }
  void NextAttack(int32_t) override { ++Ended; }
};

struct BossWorld {
  std::unique_ptr<TOBJList> World = std::make_unique<TOBJList>(TestWorldOptions());
  TTestBoss* Boss = nullptr;
  explicit BossWorld(int32_t difficulty, int32_t hp = 1500, int32_t armor = 20) {
    W().Difficulty = difficulty;
    W().ScrollSpeed = 5;
    auto b = std::make_unique<TTestBoss>(W(), hp, armor);
    Boss = b.get();
    W().Add(std::move(b));
  }
  TOBJList& W() { return *World; }
  // A player object of Kind hitting the boss with Damage.
  int32_t Take(ObjKind kind, int32_t damage, bool blade = false) {
    TOBJ other(W());
    other.Kind = kind;
    other.Damage = damage;
    other.Touched[kBlade] = blade;
    other.HitSerial = ++serial;
    const int32_t before = Boss->HP;
    Boss->Hit(other);
    return before - Boss->HP;
  }
  int32_t serial = 0;
};

TEST(BossArmour, EachWeaponAgainstTheArmour) {
  struct Case {
    int32_t difficulty, armor;
    ObjKind kind;
    int32_t damage;
    bool blade;
    int32_t taken;
  };
  const Case cases[] = {
      {1, 20, ObjKind::Player, 90, true, 70},       // a slash loses the armour
      {1, 20, ObjKind::Player, 5, true, 5},         // a stroke weaker than the armour counts in full
      {1, 20, ObjKind::Player, 20, true, 20},       // equal to the armour: in full too
      {3, 10, ObjKind::Player, 90, true, 90},       // Episode mode: no armour against the blade
      {1, 20, ObjKind::Player, 90, false, 0},       // a touch without the blade
      {1, 20, ObjKind::PlayerShot, 5, false, 5},    // shots ignore the armour
      {1, 20, ObjKind::PlayerMissile, 60, false, 10},
      {3, 10, ObjKind::PlayerMissile, 60, false, 20},
      {1, 40, ObjKind::PlayerMissile, 60, false, -10},  // too much armour heals
      {1, 0, ObjKind::PlayerShot, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "armour " << c.armor << " damage " << c.damage);
    BossWorld w(c.difficulty, 1500, c.armor);
    EXPECT_EQ(w.Take(c.kind, c.damage, c.blade), c.taken);
    EXPECT_EQ(w.Boss->LockReserve, std::min(1500, w.Boss->HP));
  }
}

TEST(BossArmour, OneSwingHurtsOnceAndADamagingHitFlashesAndRecoils) {
  BossWorld w(1);
  TOBJ ship(w.W());
  ship.Kind = ObjKind::Player;
  ship.Damage = 90;
  ship.Touched[kBlade] = true;
  ship.HitSerial = 5;
  w.Boss->Hit(ship);
  w.Boss->Hit(ship);  // same swing
  EXPECT_EQ(w.Boss->HP, 1430);
  EXPECT_EQ(w.Boss->RecoilCount, 1);
  EXPECT_FLOAT_EQ(w.Boss->JointX(), 301.0f);
  w.W().Update();
  w.W().Update();
  w.W().Update();
  EXPECT_EQ(w.Boss->RecoilCount, 0);
  EXPECT_FLOAT_EQ(w.Boss->JointX(), 300.0f);
}

TEST(BossArmour, DamageAfterTheFallIsIgnored) {
  BossWorld w(1, 10);
  EXPECT_EQ(w.Take(ObjKind::PlayerShot, 10), 10);
  w.W().Update();
  EXPECT_TRUE(w.Boss->Dying);
  EXPECT_TRUE(w.W().StageCleared);
  EXPECT_EQ(w.Take(ObjKind::PlayerShot, 10), 0);
  EXPECT_EQ(w.Take(ObjKind::PlayerMissile, 60), 0);
}

TEST(BossPrograms, DesperateSwitchAtAThirdExceptOnEasy) {
  for (int32_t difficulty : {0, 1, 2}) {
    SCOPED_TRACE(difficulty);
    BossWorld w(difficulty, 1500);
    w.Boss->States[2] = 1;
    w.Take(ObjKind::PlayerShot, 999);  // 501 left: above a third
    w.W().Update();
    EXPECT_FALSE(w.Boss->Desperate);
    EXPECT_EQ(w.Boss->States[2], 1);
    w.Take(ObjKind::PlayerShot, 1);  // 500: a third
    w.W().Update();
    EXPECT_EQ(w.Boss->Desperate, difficulty != 0);
    EXPECT_EQ(w.Boss->States[2], difficulty != 0 ? 0 : 1);
    EXPECT_EQ(w.Boss->States[3], difficulty != 0 ? 1 : 0);
  }
}

TEST(BossGlide, ReachesItsTargetAlongAHalfCosineIn64Steps) {
  struct Case { int32_t toX, toY; };
  for (const Case c : {Case{500, 200}, Case{300, 200}, Case{100, 420}}) {
    SCOPED_TRACE(testing::Message() << c.toX << "," << c.toY);
    BossWorld w(1);
    TTestBoss& b = *w.Boss;
    b.GlideX = c.toX;
    b.GlideY = c.toY;
    b.GlideState() = 1;
    b.States[1] = 1;
    float lastStep = 0.0f, firstStep = -1.0f, midStep = 0.0f;
    for (int u = 0; u < 100 && b.Ended == 0; ++u) {
      const float x0 = b.JointX();
      w.W().Update();
      const float step = std::fabs(b.JointX() - x0);
      if (firstStep < 0 && step > 0) firstStep = step;
      if (b.Glided == 33) midStep = step;
      lastStep = step;
    }
    EXPECT_EQ(b.Glided, 65);  // the starting update, then 2048 / 32
    EXPECT_EQ(b.Ended, 1);
    EXPECT_NEAR(b.JointX(), static_cast<float>(c.toX), 3.0f);
    EXPECT_NEAR(b.JointY(), static_cast<float>(c.toY), 3.0f);
    if (c.toX != 300) EXPECT_GT(midStep, lastStep);  // eases out
  }
}

TEST(BossTimeOver, StopsBeingHittableAndLeavesToTheRight) {
  BossWorld w(1);
  w.W().TimeLeft = 0;
  w.W().Update();
  EXPECT_TRUE(w.Boss->TimingOut);
  EXPECT_EQ(w.Boss->Kind, ObjKind::Effect);
  EXPECT_EQ(w.Take(ObjKind::PlayerShot, 5), 0);
  ObjectHandle h = w.Boss->Handle();
  for (int u = 0; u < 120 && w.W().ResolveLive(h); ++u) w.W().Update();
  EXPECT_EQ(w.W().ResolveLive(h), nullptr);
  EXPECT_FALSE(w.W().StageCleared);
}

}  // namespace
