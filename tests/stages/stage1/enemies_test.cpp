// Stage-1 enemies on their own in a world: paths, shots, hits, score, escape costs.
#include <gtest/gtest.h>

#include "EnemyWorld.h"
#include "stages/stage1/SmallFighter.h"
#include "stages/stage1/HeavyFighter.h"
#include "stages/stage1/Interceptor.h"
#include "stages/stage1/Drones.h"
#include "stages/stage1/Gunship.h"
#include "hud/EnemyGauge.h"
#include "player/Missile.h"
#include "objects/ObjectFactory.h"

using namespace enemytest;

// ---- Small fighter ----

TEST(Zako01, FliesItsPatterns) {
  {  // straight: 6 pixels per update to the left
    // Each block builds its own EnemyWorld, so no enemy, count or frame carries over between
    // patterns.
    EnemyWorld e;
    auto* z = e.Add<TZako01>(600, 200, 0, -6, 0, false);
    e.Run(10);
    // Created at (600, 200) with speed -6, the fighter moves 6 pixels each update, so ten updates
    // take it from 600 to 540.
    EXPECT_FLOAT_EQ(PivotX(*z), 540.0f);
    EXPECT_FLOAT_EQ(PivotY(*z), 200.0f);
  }
  {  // pattern 1 created exactly at the player's height flies straight
    // Difficulty 1 with the player at (100, 240), which is the fighter's own height.
    EnemyWorld e(1, 100, 240);
    auto* z = e.Add<TZako01>(600, 240, 0, -6, 1, false);
    e.Run(30);
    EXPECT_EQ(z->Heading, 0);
    EXPECT_FLOAT_EQ(PivotY(*z), 240.0f);
  }
  {  // pattern 1 above the player turns down (heading - 3), below it turns up (+ 6)
    EnemyWorld e(1, 100, 240);
    auto* above = e.Add<TZako01>(600, 100, 0, -6, 1, false);
    auto* below = e.Add<TZako01>(600, 400, 0, -6, 1, false);
    e.Run(1);
    // Headings wrap in a range of 4096, so a turn of -3 from 0 reads 4093.
    EXPECT_EQ(above->Heading, 4093);
    EXPECT_EQ(below->Heading, 6);
    e.Run(20);
    EXPECT_GT(PivotY(*above), 100.0f);
    EXPECT_LT(PivotY(*below), 400.0f);
  }
  {  // pattern 2 runs straight for 213 pixels, then loops by 31 per update
    EnemyWorld e;
    auto* z = e.Add<TZako01>(600, 240, 0, -10, 2, false);
    // Twenty-one updates at 10 pixels cover 210, still short of 213, so the heading stays 0. Two
    // updates later, exactly one turn of 31 has been applied.
    e.Run(21);
    EXPECT_EQ(z->Heading, 0);
    e.Run(2);
    EXPECT_EQ(z->Heading, 31);
  }
  {  // circling patterns turn 15 per update either way
    EnemyWorld e;
    auto* cw = e.Add<TZako01>(300, 240, 0, -2, 4, false);
    auto* ccw = e.Add<TZako01>(300, 240, 0, -2, 5, false);
    e.Run(10);
    EXPECT_EQ(cw->Heading, 150);
    // Ten updates at 15 per update give 150 each way, and the counter-clockwise heading wraps to
    // 4096 - 150.
    EXPECT_EQ(ccw->Heading, 4096 - 150);
  }
}

TEST(Zako01, ShootsByPatternAndDifficulty) {
  struct Case {
    // general counts TZ01Shot4 bullets and aimed counts TZ01Shot bullets. Difficulty 3 is Episode
    // mode.
    int32_t pattern, difficulty, speed, general, aimed;
  };
  const Case cases[] = {
      {4, 0, -2, 0, 0},  // never on easy
      {4, 1, -2, 2, 0},  // frames 20 and 150
      {5, 2, -2, 2, 0},
      {4, 3, -2, 0, 2},  // Episode mode: the aimed bullet
      {2, 1, -10, 0, 0},  // loops shoot on hard only
      {3, 2, -10, 1, 0},
      {0, 2, -2, 0, 0},
      {7, 2, 2, 0, 0},
  };
  for (const Case& c : cases) {
    EnemyWorld e(c.difficulty);
    e.Add<TZako01>(320, 240, 0, c.speed, c.pattern, false);
    // Two hundred updates take in both fire frames, 20 and 150.
    e.Run(200);
    EXPECT_EQ(e.Objects["TZ01Shot4"], c.general) << "pattern " << c.pattern << " difficulty " << c.difficulty;
    EXPECT_EQ(e.Objects["TZ01Shot"], c.aimed) << "pattern " << c.pattern << " difficulty " << c.difficulty;
    // Every bullet of either kind comes with one TFCircle, so the circle count is their sum.
    EXPECT_EQ(e.Objects["TFCircle"], c.general + c.aimed);
  }
}

// ---- Hits and score ----

TEST(EnemyHits, RifleKillStillPushesAndTheDefeatPaysInTheSameUpdate) {
  EnemyWorld e;
  auto* z = e.Add<TZako01>(300, 200, 0, 0, 0, false);
  // The shot sits on the fighter's own point, so it hits in the first update.
  AddShot(e, 300, 200);
  e.Run(1);
  EXPECT_TRUE(z->Dead);
  EXPECT_FLOAT_EQ(PivotX(*z), 305.0f);  // pushed 5 pixels right by the killing shot
  EXPECT_EQ(e.W().GameScore, 300);
  EXPECT_EQ(e.W().KillCount, 1);
  EXPECT_EQ(e.Objects["TExpSmall"], 1);
  // The shield keeps its full 12000, the same value the interceptor escape test takes 250 from, so
  // a kill costs the mothership nothing.
  EXPECT_EQ(e.W().MothershipShield, 12000);
}

TEST(EnemyHits, ShotThatDoesNotKillFlashesShowsTheGaugeAndLowersTheReserve) {
  EnemyWorld e;
  auto* z = e.Add<TZako02>(300, 200, 0, -8, 0, false);
  auto* gauge = e.W().ResolveAs<TEnemyGauge2>(z->HealthGauge);
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(gauge->Shown);
  e.W().Frame = 1;  // keep its speed: no four-update step in this update
  AddShot(e, 300, 200);
  e.Run(1);
  // HP and LockReserve both end at 10 after the one non-lethal hit.
  EXPECT_EQ(z->HP, 10);
  EXPECT_EQ(z->LockReserve, 10);
  EXPECT_TRUE(z->HitFlash);
  EXPECT_TRUE(gauge->Shown);
  EXPECT_EQ(z->Joints[0]->Sprite().GetColorComponent(1), 0);  // drawn in the flash colour once
  e.Run(1);
  EXPECT_EQ(z->Joints[0]->Sprite().GetColorComponent(1), 255);
  // 1 + 1 + 125 = 127 updates have passed since the damage, which is more than the 120 after which
  // the gauge hides.
  e.Run(125);
  EXPECT_FALSE(gauge->Shown);  // hidden 120 updates after the last damage
}

TEST(EnemyHits, KillRemovesTheGauge) {
  EnemyWorld e;
  // The last argument set to true makes this fighter a carrier, which the score check below relies
  // on.
  auto* z = e.Add<TZako02>(300, 200, 0, -8, 0, true);
  const ObjectHandle g = z->HealthGauge;
  // With HP lowered to 5, the single shot is enough to kill.
  z->HP = 5;
  AddShot(e, 300, 200);
  e.Run(1);
  EXPECT_TRUE(z->Dead);
  // The gauge's handle still resolves after the kill, but the gauge itself is flagged Dead.
  ASSERT_NE(e.W().Resolve(g), nullptr);
  EXPECT_TRUE(e.W().Resolve(g)->Dead);
  // A carrier pays its bonus: kill count x 5000 on top of the score.
  EXPECT_EQ(e.W().GameScore, 5000 + 5000);
  EXPECT_EQ(e.Objects["TExpmiddle"], 1);
}

TEST(EnemyHits, MissileKillPaysTheMissilesMultiplier) {
  struct Case {
    int32_t number, multiplier;
  };
  // The missile number picks the multiplier: 0 gives 1, 3 gives 4, 5 gives 9, and 6 and 7 give 16.
  // The score is 300 times that.
  for (const Case c : {Case{0, 1}, Case{3, 4}, Case{5, 9}, Case{6, 16}, Case{7, 16}}) {
    EnemyWorld e;
    auto* z = e.Add<TZako01>(300, 200, 0, 0, 0, false);
    e.Add<TMissile>(300, 200, 0, c.number);
    // The missile locks onto the fighter through its slot: the fighter's Id goes into LockTarget
    // and the slot is marked as taken.
    e.W().LockTarget[c.number] = z->Id;
    e.W().LockFree[c.number] = false;
    e.Run(1);
    EXPECT_TRUE(z->Dead) << c.number;
    EXPECT_EQ(z->Multiplier, c.multiplier);
    EXPECT_EQ(e.W().GameScore, 300 * c.multiplier) << "missile " << c.number;
  }
}

TEST(EnemyHits, GrazePaysOncePerFortyUpdates) {
  EnemyWorld e;
  e.Add<TZako01>(300, 200, 0, 0, 0, false);
  AddPlayer(e, 300, 200, true, false);
  e.Run(100);  // pays at updates 1, 41 and 81
  // Three graze payments of 500 make 1500.
  EXPECT_EQ(e.W().GameScore, 1500);
}

TEST(EnemyHits, BladeHurtsSmallEnemiesOnEveryTouchAndPushesThemAway) {
  EnemyWorld e;
  auto* z = e.Add<TZako02>(300, 200, 0, 0, 0, false);
  e.W().Frame = 1;
  // The player is placed 20 pixels left of the fighter at the same height, so the push away from
  // it points straight right.
  AddPlayer(e, 280, 200, false, true, 5, 1);
  e.Run(1);
  EXPECT_EQ(z->HP, 10);
  EXPECT_FLOAT_EQ(PivotX(*z), 305.0f);  // 5 pixels straight away from the player
  e.Run(1);
  EXPECT_EQ(z->HP, 5);  // no serial rule for the small classes
}

// ---- Escapes ----

TEST(EnemyEscape, LeavingCostsTheMothershipAndPaysNothing) {
  {  // three heavy fighters on normal
    EnemyWorld e(1);
    e.W().MothershipShield = e.W().MothershipShieldMax = 8000;
    // X 710 is past the escape edge, so all three leave in the first update.
    for (int32_t y : {100, 200, 300}) e.Add<TZako02>(710, y, 0, -8, 0, false);
    e.Run(1);
    // 8000 - 6500 = 1500 for three fighters, which is 500 each on normal.
    EXPECT_EQ(e.W().MothershipShield, 6500);
    EXPECT_EQ(e.Objects["TMotherShipDamaged"], 3);
    EXPECT_EQ(e.W().GameScore, 0);
  }
  struct Case {
    const char* name;
    int32_t difficulty, cost;
  };
  // The cost depends on class and difficulty. A drone costs 200 on hard but 10 on both easy and
  // Episode.
  const Case cases[] = {{"TZako04", 2, 200}, {"TZako04", 0, 10}, {"TZako04", 3, 10},
                        {"TZako01", 1, 125}, {"TZako01", 3, 250}, {"TZako03", 1, 250}};
  for (const Case& c : cases) {
    EnemyWorld e(c.difficulty);
    e.W().MothershipShield = 7000;
    // Spawned by name at X -70, beyond the left edge.
    SpawnObject(e.W(), c.name, {-70, 240, 0, 0, 0, false});
    if (std::string(c.name) == "TZako03")  // it only escapes right, down or up
      SpawnObject(e.W(), c.name, {-70, 560, 0, 0, 0, false});
    e.Run(1);
    EXPECT_EQ(e.W().MothershipShield, 7000 - c.cost) << c.name << " difficulty " << c.difficulty;
  }
  {  // the gunship escapes only far below or above
    EnemyWorld e(1);
    e.W().MothershipShield = 7000;
    // At Y 690 the gunship is far enough below to escape, but at 600 it is not. One 1000 charge
    // follows and one gunship survives.
    e.Add<TZako05>(300, 690, 0, -1, false);
    e.Add<TZako05>(300, 600, 0, -1, false);
    e.Run(1);
    EXPECT_EQ(e.W().MothershipShield, 6000);
    EXPECT_EQ(e.Live("TZako05"), 1);
  }
}

// ---- Interceptor ----

TEST(Zako03, NeverFiresAtAPlayerWithin120Pixels) {
  struct Case {
    int32_t playerX, playerY, shots;
  };
  // A player at (590, 240) is 82 pixels from the interceptor's line, so it never fires. A player
  // at (100, 400) draws one shot.
  for (const Case c : {Case{590, 240, 0}, Case{100, 400, 1}}) {
    EnemyWorld e(1, c.playerX, c.playerY);
    e.Add<TZako03>(672, 240, 0, -10, 0, false);
    e.Run(200);
    EXPECT_EQ(e.Objects["TZ01Shot4"], c.shots) << c.playerX;
  }
}

TEST(Zako03, BrakesReversesAndLeavesToTheRight) {
  EnemyWorld e(2, 100, 400);
  auto* z = e.Add<TZako03>(672, 240, 0, -10, 4, false);
  e.Run(50);
  EXPECT_NEAR(z->Speed, 0.0f, 0.01f);
  EXPECT_LT(z->X, 450);
  EXPECT_EQ(e.Objects["TZ01Shot4"], 1);  // the hard-mode shot at frame 10
  e.Run(150);
  EXPECT_EQ(e.Live("TZako03"), 0);       // left to the right
  EXPECT_EQ(e.Objects["TZ01Shot4"], 2);  // and fired once on the way back past X 540
  // Leaving to the right costs 250 on hard as well.
  EXPECT_EQ(e.W().MothershipShield, 12000 - 250);
}

// ---- Drones ----

TEST(Zako04, DronesAccelerateBackwardsAlongTheirHeading) {
  EnemyWorld e;
  auto* plain = e.Add<TZako04>(300, 100, 0, 0, 0, false);
  // Heading 2048 is half of 4096 and points the opposite way, so accelerating backwards pushes
  // this drone right instead of left.
  auto* carrier = e.Add<TZako04>(300, 300, 2048, -10, 0, true);
  e.Run(8);
  EXPECT_EQ(plain->Speed, 0.0f);
  EXPECT_EQ(carrier->Speed, -10.0f);
  e.Run(4);  // frame 12
  EXPECT_EQ(plain->Speed, -1.0f);
  // By frame 12 both drones have lost exactly 1 of speed: 0 became -1 and -10 became -11.
  EXPECT_EQ(carrier->Speed, -11.0f);
  EXPECT_LT(PivotX(*plain), 300.0f);
  EXPECT_GT(PivotX(*carrier), 300.0f);
}

TEST(Zako04, MarkersFromTheTableAvoidAClosePlayer) {
  struct Case {
    int32_t playerX, playerY, markerX;
  };
  // Both markers come from the same table point (320, 240).
  for (const Case c : {Case{50, 20, 320}, Case{400, 240, 120}, Case{200, 240, 520}}) {
    EnemyWorld e(1, c.playerX, c.playerY);
    // Both table entries point at (320, 240). A player at (400, 240) moves the markers 200 pixels
    // left to 120, and a player at (200, 240) moves them 200 pixels right to 520.
    e.W().Stage1PathA[0] = {320, 240};
    e.W().Stage1PathA[1] = {320, 240};
    e.Add<TZ04Gene>(2, 0);
    e.Run(25);
    std::vector<int32_t> xs;
    for (int32_t i = 0; i < e.W().Count(); ++i)
      if (e.W().Item(i)->Name == "TZ04Warn") xs.push_back(e.W().Item(i)->X);
    ASSERT_EQ(xs.size(), 2u) << c.playerX;
    EXPECT_EQ(xs[0], c.markerX);
    EXPECT_EQ(xs[1], c.markerX);
  }
}

TEST(Zako04, MarkerReleasesOneDroneAfter300Travel) {
  EnemyWorld e;
  auto* m = e.Add<TZ04Warn>(200, 150, false);
  // After 59 updates the marker has nearly reached full scale but has released nothing. The 60th
  // update releases one drone and removes the marker.
  e.Run(59);
  EXPECT_EQ(e.Objects["TZako04"], 0);
  EXPECT_GT(m->Scale, 0.99f);
  e.Run(1);
  EXPECT_EQ(e.Objects["TZako04"], 1);
  EXPECT_EQ(e.Live("TZ04Warn"), 0);
}

// ---- Heavy fighter ----

TEST(Zako02, FiresThreePairsHoversThenCharges) {
  struct Case {
    int32_t difficulty;
    const char* bullet;
    int32_t hover;
  };
  // The hover lasts 180 updates on normal and 60 on hard and Episode. Episode fires TZ01Shot2
  // instead of TZ01Shot4.
  for (const Case c : {Case{1, "TZ01Shot4", 180}, Case{2, "TZ01Shot4", 60}, Case{3, "TZ01Shot2", 60}}) {
    EnemyWorld e(c.difficulty, 100, 240);
    auto* z = e.Add<TZako02>(600, 240, 0, -8, 0, false);
    e.Run(31);
    EXPECT_EQ(z->Phase, 0);
    EXPECT_EQ(e.Objects[c.bullet], 0);
    e.Run(1);  // speed reaches 0: fire
    EXPECT_EQ(z->Phase, 1);
    // Three pairs make six bullets.
    EXPECT_EQ(e.Objects[c.bullet], 6) << c.difficulty;
    // Running hover - 1 updates and then one more shows the phase changing exactly hover updates
    // after firing.
    e.Run(c.hover - 1);
    EXPECT_EQ(z->Phase, 1);
    e.Run(1);
    EXPECT_EQ(z->Phase, 2);
    e.Run(5);
    // Within five updates of the charge, a TSRControl exists and the speed has passed -4.
    EXPECT_EQ(e.Objects["TSRControl"], 1);
    EXPECT_LT(z->Speed, -4.0f);
  }
}

// ---- Gunship ----

TEST(Zako05, WeavesThroughItsPhasesAndFiresByDifficulty) {
  struct Case {
    int32_t difficulty, missileSet, rings, missiles;
  };
  // A missileSet of -1 turns the Episode missiles off.
  for (const Case c : {Case{1, 0, 0, 0}, Case{2, 0, 24, 0}, Case{3, 0, 0, 3}, Case{3, -1, 0, 0}}) {
    EnemyWorld e(c.difficulty, 100, 240);
    auto* z = e.Add<TZako05>(500, 300, 0, c.missileSet, false);
    e.Run(127);
    EXPECT_EQ(z->Phase, 0);
    e.Run(1);
    EXPECT_EQ(z->Phase, 1);
    // Forty updates later, hard has fired 24 rings and Episode has fired 3 missiles, each missile
    // with one TMissileFlash.
    e.Run(40);
    EXPECT_EQ(e.Objects["TBoss3Shot"], c.rings) << c.difficulty;
    EXPECT_EQ(e.Objects["TZ05Missile"], c.missiles) << c.difficulty;
    EXPECT_EQ(e.Objects["TMissileFlash"], c.missiles);
    // 180 + 160 - 168 = 172 more updates, so the run ends at update 340.
    e.Run(180 + 160 - 168);
    ASSERT_EQ(e.Live("TZako05"), 1);
    EXPECT_EQ(e.Objects["TZBeamPart"], 22) << c.difficulty;  // every 3rd update of 91..156
    EXPECT_EQ(e.Objects["TBoxContrl"], 1);
  }
}

TEST(Zako05, BladeHurtsOncePerSwingAndABladeKillSpinsBeforeTheDefeat) {
  EnemyWorld e(1, 100, 240);
  auto* z = e.Add<TZako05>(300, 240, 0, -1, false);
  Probe* ship = AddPlayer(e, 300, 240, false, true, 90, 1, 600);  // reaches it after the knock-backs
  e.Run(3);
  EXPECT_EQ(z->HP, 150);  // one swing, one cut
  EXPECT_EQ(z->HitSerial, 1);
  // Raising the player's HitSerial starts a new swing, so the next touch cuts again. Each cut
  // takes 90: 150 to 60 to -30.
  ship->HitSerial = 2;
  e.Run(1);
  EXPECT_EQ(z->HP, 60);
  ship->HitSerial = 3;
  e.Run(1);
  EXPECT_EQ(z->HP, -30);
  // Dropping below 0 from a blade cut makes the gunship spin instead of dying at once, and nothing
  // is paid yet.
  EXPECT_TRUE(z->Spinning);
  EXPECT_FALSE(z->Dead);
  EXPECT_EQ(e.Objects["TExpSlashed"], 1);
  EXPECT_EQ(e.W().GameScore, 0);
  ship->Kill();
  e.Run(30);
  EXPECT_EQ(e.Live("TZako05"), 0);
  // The defeat arrives within 30 updates and pays 50000 with one large explosion.
  EXPECT_EQ(e.W().GameScore, 50000);
  EXPECT_EQ(e.Objects["TExplarge"], 1);
}
