// Gauges and warnings of the play screen: bar fills at the edges of their range, tick marks,
// the slide out of the ship's way, missile lamps, the warning ring and the damage sign.
#include <gtest/gtest.h>

#include <string>

#include "SandboxFlow.h"
#include "hud/EnemyGauge.h"
#include "hud/ShieldGauges.h"
#include "hud/Warnings.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {

// Returns the on-screen width of joint j's sprite as the x distance from its first vertex to its
// second; the tests read this as the length a bar is filled to.
float Width(const TOBJ& o, int j) {
  const TSpriteEX& s = o.Joints[static_cast<size_t>(j)]->Sprite();
  return s.Vertices[1].X - s.Vertices[0].X;
}

// The loop condition re-reads Count() on every pass, so objects spawned during a Move are also
// moved in the same step. Dead objects are skipped and then removed only after the whole pass.
void Step(TOBJList& w) {
  for (int32_t i = 0; i < w.Count(); ++i)
    if (TOBJ* o = w.Item(i); o && !o->Dead) o->Move();
  w.RemoveDead();
}

// Objects that are marked Dead but not yet removed are not counted, so a count taken right after
// Kill() already leaves them out.
int CountNamed(const TOBJList& w, const std::string& name) {
  int n = 0;
  for (int32_t i = 0; i < w.Count(); ++i)
    if (w.Item(i)->Name == name && !w.Item(i)->Dead) ++n;
  return n;
}

// A minimal enemy that also acts as a boss gauge owner; the tests set the threshold step it
// reports by writing its Step field directly.
class Boss : public TOBJ, public IBossGaugeOwner {
 public:
  explicit Boss(TWorldBase& w) : TOBJ(w) { Kind = ObjKind::Enemy; }
  int32_t ThresholdStep() const override { return Step; }
  int32_t Step = 0;
};

// The fill is Value / Max of a 224-pixel bar, held between 0 and 224: 3500/7000 gives 112 and
// 3000/12000 gives 56. A value above Max fills to 224, while a negative value, a zero Max or a
// negative Max leave the bar empty.
TEST(ShieldGauges, FillFollowsTheShieldAndStaysInsideTheFrame) {
  struct Case {
    int32_t Value, Max;
    float Fill;  // of the 224-pixel bar
  };
  // Values go 0 first: a bar once at zero width must grow back (no division by its zero zoom).
  const Case cases[] = {{0, 7000, 0}, {3500, 7000, 112}, {7000, 7000, 224}, {9000, 7000, 224},
                        {100, 0, 0},  {-60, 12000, 0},   {3000, 12000, 56}, {5, -3, 0}};
  TOBJList w(TestWorldOptions());
  w.State = TPlayState::Playing;
  auto* hp = SpawnIn<THPGauge2>(w, 8, 8, 0);
  auto* ms = SpawnIn<TMSGauge2>(w, 8, 32, 0);
  for (const Case& c : cases) {
    // Both shields get the same numbers, so each case drives the HP gauge and the MS gauge
    // together.
    w.PlayerShield = w.MothershipShield = c.Value;
    w.PlayerShieldMax = w.MothershipShieldMax = c.Max;
    Step(w);
    for (const TOBJ* g : {static_cast<TOBJ*>(hp), static_cast<TOBJ*>(ms)}) {
      EXPECT_NEAR(Width(*g, 1), c.Fill, 0.01) << g->Name << " " << c.Value << "/" << c.Max;
      EXPECT_NEAR(Width(*g, 3), c.Fill, 0.01) << "glow of " << g->Name;
      // The bar's left end moves from x + 24 when empty to x when full: with x = 8 and a fill of
      // 112, it sits at 8 + 24 - 12 = 20.
      EXPECT_NEAR(g->Joints[1]->Sprite().Vertices[0].X, 8 + 24 - 24 * c.Fill / 224, 0.01) << "shrinks toward x + 24";
    }
  }
}

// While the score is hidden the gauges slide up to an offset of 56, which 20 updates are enough to
// reach. Once it shows again, 14 updates bring them back to their first row.
TEST(ShieldGauges, SlideUpWhileTheScoreIsHiddenAndBack) {
  TOBJList w(TestWorldOptions());
  w.State = TPlayState::Playing;
  auto* hp = SpawnIn<THPGauge2>(w, 8, 8, 0);
  SpawnIn<TMiSGauge2>(w, 8, 56, 0);
  const float top = hp->Joints[0]->Sprite().Vertices[0].Y;
  w.ScoreHidden = true;
  for (int i = 0; i < 20; ++i) Step(w);
  EXPECT_EQ(hp->SlideOffset, 56);
  EXPECT_FLOAT_EQ(hp->Joints[0]->Sprite().Vertices[0].Y, top - 56);
  w.ScoreHidden = false;
  for (int i = 0; i < 14; ++i) Step(w);
  EXPECT_FLOAT_EQ(hp->Joints[0]->Sprite().Vertices[0].Y, top);
  w.State = TPlayState::Paused;
  Step(w);
  EXPECT_FALSE(hp->Joints[0]->Sprite().Visible) << "shown only while playing";
}

// A lamp counts as lit when colour component 0 of its joint-2 sprite is 255. Each of the eight
// parts is checked, and the lit count must equal the stock for 0, 3 and 8.
TEST(ShieldGauges, MissileLampsShowTheStock) {
  TOBJList w(TestWorldOptions());
  w.State = TPlayState::Playing;
  SpawnIn<TMiSGauge2>(w, 8, 56, 0);
  ASSERT_EQ(CountNamed(w, "TMiSGaugeParts"), 8);
  for (int32_t stock : {0, 3, 8}) {
    w.MissileStock = stock;
    Step(w);
    int lit = 0;
    for (int32_t i = 0; i < w.Count(); ++i)
      if (auto* p = dynamic_cast<TMiSGaugeParts*>(w.Item(i))) lit += p->Joints[2]->Sprite().GetColorComponent(0) == 255;
    EXPECT_EQ(lit, stock);
  }
}

// The gauges here are spawned with a third argument of 1 and 2. When recovery ends, the first kind
// goes away and the second stays.
TEST(ShieldGauges, RecoveryGaugesEndWithTheRecovery) {
  TOBJList w(TestWorldOptions());
  w.Recovering = true;
  SpawnIn<THPGauge2>(w, 8, 8, 1);
  SpawnIn<TMSGauge2>(w, 8, 8, 2);
  Step(w);
  w.Recovering = false;
  Step(w);
  EXPECT_EQ(CountNamed(w, "THPGauge2"), 0);
  EXPECT_EQ(CountNamed(w, "TMSGauge2"), 1) << "the game-over gauge stays";
}

// The bar is 180 pixels wide and its fill is HP / MaxHP of it, held between 0 and 180: 45 of 90
// gives 90. The joints beyond the first three are tick marks. The cases give 3 ticks for a MaxHP
// of 90, 2 for 60, and none for 29 or 0, and the last tick sits at the bar's right end, 180.
TEST(EnemyGauges, FillTicksAndEmptyForNoMaximum) {
  struct Case {
    int32_t MaxHP, HP;
    float Fill;
    int Ticks;
    float LastTick;  // from the bar's left end
  };
  const Case cases[] = {{90, 45, 90, 3, 180}, {29, 29, 180, 0, 0}, {0, 10, 0, 0, 0}, {60, 0, 0, 2, 180}, {60, 90, 180, 2, 180}};
  for (const Case& c : cases) {
    TOBJList w(TestWorldOptions());
    auto* owner = SpawnIn<TOBJ>(w);
    owner->X = 300;
    owner->Y = 200;
    owner->MaxHP = c.MaxHP;
    owner->HP = c.HP;
    // The arguments are the owner's handle and an offset of (-40, 32), so the bar's left end is at
    // the owner's X - 40 = 260.
    auto* g = dynamic_cast<TEnemyGauge2*>(SpawnObject(w, "TEnemyGauge2", {owner->Handle(), -40, 32}));
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(g->Joints[0]->Sprite().Visible) << "hidden until shown";
    g->ShowGauge();
    Step(w);
    EXPECT_TRUE(g->Joints[0]->Sprite().Visible);
    EXPECT_NEAR(Width(*g, 0), c.Fill, 0.01) << c.HP << "/" << c.MaxHP;
    EXPECT_EQ(g->JointCount - 3, c.Ticks) << c.MaxHP;
    const float left = g->Joints[0]->Sprite().Vertices[0].X;
    EXPECT_FLOAT_EQ(left, 300 - 40);
    if (c.Ticks > 0) EXPECT_NEAR(g->Joints[static_cast<size_t>(g->JointCount - 1)]->Sprite().Vertices[0].X - left, c.LastTick, 0.01);
    // Killing the owner is enough: the gauge is gone after the next update.
    owner->Kill();
    Step(w);
    EXPECT_EQ(CountNamed(w, "TEnemyGauge2"), 0) << "ends with its owner";
  }
}

// The bar is 240 pixels for 480 HP. The threshold tick for step 5 sits at 200 HP, which is 200 *
// 240 / 480 = 100 pixels from the left end. An HP of 120 then fills 120 * 240 / 480 = 60 pixels.
TEST(EnemyGauges, BossTickMarksItsThresholdStep) {
  TOBJList w(TestWorldOptions());
  auto* boss = SpawnIn<Boss>(w);
  boss->MaxHP = boss->HP = 480;
  boss->Step = 5;  // marks 240 - 40 = 200 hit points
  auto* g = SpawnIn<TBossGauge2>(w, boss->Handle(), -128, 32);
  ASSERT_EQ(g->JointCount, 4);
  EXPECT_NEAR(g->Joints[3]->Sprite().Vertices[0].X - g->Joints[0]->Sprite().Vertices[0].X, 200.0f * 240 / 480, 0.01);
  boss->HP = 120;
  Step(w);
  EXPECT_NEAR(Width(*g, 0), 60, 0.01);
  // Frame 3 is a multiple of three, so this update uses the red colouring, with green at 80 and
  // blue at 0.
  w.Frame = 3;
  Step(w);
  EXPECT_EQ(g->Joints[0]->Sprite().GetColorComponent(1), 80) << "red below the threshold on every third frame";
  EXPECT_EQ(g->Joints[0]->Sprite().GetColorComponent(2), 0);
}

// A warning on side 0 moves its X to 560. It then gains exactly one segment per update for ten
// updates and spawns warning-ring objects along the way.
TEST(Warnings, ShortWarningSpawnsItsSegmentsOnePerUpdate) {
  TOBJList w(TestWorldOptions());
  w.ScrollSpeed = 5;
  auto* g = SpawnIn<TWarningGauge2>(w, 0, 240, 125, 0);
  EXPECT_EQ(g->X, 560) << "the side sets the edge coordinate";
  for (int i = 1; i <= 10; ++i) {
    Step(w);
    EXPECT_EQ(g->Segments, i);
  }
  EXPECT_EQ(CountNamed(w, "TWarningGaugeCircle") > 0, true);
}

// The side is taken from where the sign spawns. Above the top edge gives side 3 with y moving to
// 64, past the right edge gives side 0 with x moving to 560, past the left edge gives side 2 with
// x at 80 (and y = 20 moving to 40), and below the bottom gives side 1 with y at 400. Each reaches
// its place within 60 updates to 2 pixels, and none is left after 121 updates.
TEST(Warnings, DamageSignGlidesInFromTheNearestEdge) {
  struct Case {
    int32_t X, Y, Side, TargetX, TargetY;
  };
  const Case cases[] = {{400, -100, 3, 400, 64}, {710, 200, 0, 560, 200}, {-70, 20, 2, 80, 40}, {100, 600, 1, 100, 400}};
  for (const Case& c : cases) {
    TOBJList w(TestWorldOptions());
    auto* s = SpawnIn<TMotherShipDamaged>(w, c.X, c.Y);
    EXPECT_EQ(s->Side, c.Side);
    for (int i = 0; i < 60; ++i) Step(w);
    EXPECT_NEAR(s->X, c.TargetX, 2) << c.X << "," << c.Y;
    EXPECT_NEAR(s->Y, c.TargetY, 2) << c.X << "," << c.Y;
    for (int i = 60; i < 121; ++i) Step(w);
    EXPECT_EQ(CountNamed(w, "TMotherShipDamaged"), 0) << "gone after 120 updates";
  }
}

// The ten new signs at y 230 to 257 on the left edge merge into the first sign, which glides to
// the last one's y, 230 + 3 * 9 = 257. Its lifetime also restarts, so it is still alive 161
// updates after it appeared.
TEST(Warnings, DamageSignsDoNotPileUpWhereOneAlreadyStands) {
  TOBJList w(TestWorldOptions());
  auto* first = SpawnIn<TMotherShipDamaged>(w, -70, 200);
  for (int i = 0; i < 100; ++i) Step(w);
  // Ten more enemies get past near the same place: the sign glides on and starts again.
  for (int k = 0; k < 10; ++k) SpawnIn<TMotherShipDamaged>(w, -70, 230 + 3 * k);
  Step(w);
  EXPECT_EQ(CountNamed(w, "TMotherShipDamaged"), 1);
  for (int i = 0; i < 60; ++i) Step(w);
  EXPECT_NEAR(first->Y, 257, 2);
  EXPECT_FALSE(first->Dead) << "renewed: 120 updates from the last damage";
  // Elsewhere on the same edge, or on another edge, a sign of its own.
  SpawnIn<TMotherShipDamaged>(w, -70, 420);
  SpawnIn<TMotherShipDamaged>(w, 710, 240);
  Step(w);
  EXPECT_EQ(CountNamed(w, "TMotherShipDamaged"), 3);
  // 130 updates is longer than any sign's 120-update life, so all three are gone.
  for (int i = 0; i < 130; ++i) Step(w);
  EXPECT_EQ(CountNamed(w, "TMotherShipDamaged"), 0);
}

}  // namespace
