// The effect objects on the null device: each ends by itself and leaves nothing behind, the
// cascades add their pieces at their frames for each effect level, the fade and flash table,
// the rolling draw priorities of smoke and splashes, and none of it touches the game's random
// generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SandboxFlow.h"
#include "effects/BossEffects.h"
#include "effects/DemoEraser.h"
#include "effects/EffectBase.h"
#include "effects/NightVision.h"
#include "effects/Portraits.h"
#include "effects/ScreenBoxes.h"
#include "effects/VaporTrail.h"
#include "gfx/Sprite.h"
#include "objects/DrawPriority.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {

// A world without devices whose objects are moved and removed the way the world's update
// does it, without the stage, the input or the scoring around it.
struct EffectWorld {
  std::unique_ptr<TOBJList> World = std::make_unique<TOBJList>(TestWorldOptions());
  explicit EffectWorld(int32_t level = 2) {
    W().Settings.EffectLevel = level;
    W().State = TPlayState::Playing;
    for (bool& f : W().LockFree) f = true;
    ResetDrawCounters();
  }
  TOBJList& W() { return *World; }
  // One update: every object listed before it moves, then the dead are removed.
  void Step() {
    const int32_t n = W().Count();
    for (int32_t i = 0; i < n; ++i)
      if (!W().Item(i)->Dead) W().Item(i)->Move();
    W().RemoveDead();
    ++W().Frame;
  }
  // Steps until nothing but the objects there before is left; the steps it took, or -1.
  int RunOut(int32_t before, int limit) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (W().Count() == before) return i;
    }
    return -1;
  }
  std::map<std::string, int> Listed() {
    std::map<std::string, int> m;
    for (int32_t i = 0; i < W().Count(); ++i) ++m[W().Item(i)->Name];
    return m;
  }
};

struct Case {
  const char* Name;
  TObjArgs Args;
  int Limit;  // updates within which it and everything it made must be gone
};

TEST(Effects, EachEndsByItselfAndLeavesNothingBehindAtEveryLevel) {
  const std::vector<Case> cases = {
      {"TExpBasic", {true, 1.0f, 2.0f, 100, 320, 240}, 41},
      {"TExpSS", {320, 240, 0}, 11},
      {"TParticle", {10, 5, 0, 320, 240}, 21},
      {"TParticle", {10, 30, 0, 630, 240}, 3},  // off screen first
      {"TParticle2", {320, 240, 2048, 8, 10, 1}, 21},
      {"TFF", {320, 240, 1024}, 30},
      {"TFF2", {320, 240}, 30},
      {"TExpBasic2", {320, 240, 0, 3.0f, 1.0f}, 41},
      {"TExpBasic3", {320, 240, 0, 3.0f, 1.0f}, 41},
      {"TExpSmoke", {320, 240, 0, 3.0f, 1.0f}, 60},
      {"TExpSmoke2", {320, 240, 0, 3.0f, 1.0f}, 60},
      {"TBrokenPiece", {320, 240, 3072, 10}, 62},
      {"TExpSmall", {320, 240, 1}, 80},
      {"TExpmiddle", {320, 240, 1}, 90},
      {"TExplarge", {320, 240, 1}, 90},
      {"TExpSlashed", {320, 240, 512}, 80},
      {"TFCircle", {320, 240, 0}, 30},
      {"TFCircle", {320, 240, 3}, 30},
      {"TSRControl", {100, 240, 0}, 23},
      {"TSmokeRing", {100, 240, 3}, 1},
      {"TBox", {0, 0, 640, 480, 1, 0, 255}, 1},
      {"TBoxContrl", {5}, 33},
      {"TBoxContrl", {42}, 1},
      {"TSunShine", {}, 90},
      {"TShotFire", {320, 240, 1.0f}, 1},
      {"TMissileFlash", {320, 240}, 6},
      {"TBLight", {320, 240, 1.0f}, 1},
      {"TLight", {320, 240, 1.0f}, 1},
      {"TBlightBall", {320, 240, 1.0f}, 1},
      {"TBeamSite", {320, 240, 1.0f}, 1},
      {"TFunLight", {320, 240, 8, 1.0f}, 9},
      {"TFunLight", {320, 240, 0, 1.0f}, 1},
      {"TBFire", {320, 240, 2048, 1.0f}, 7},
      {"TZ01BFire", {320, 240, 2048, 1.5f}, 7},
      {"TSlashedEffect", {320, 240, 0, true}, 40},
      {"TSlashedEffect", {320, 240, 0, false}, 40},
      {"TSlashedEffectBasic", {320, 240, 0, 2.0f}, 32},
      {"TSplash", {320, 440}, 50},
      {"TSplashBasic", {320, 440, 1.5f}, 32},
      {"TMarker", {64}, 1},  // no such slot
      {"TVapor2", {320, 240, 300, 240}, 15},
      {"TFF3", {320, 240, 0}, 30},
      {"TRevBarBasic", {320, 240, 0}, 15},
      {"TParticleSpreader", {320, 240, 0, 5}, 30},
      {"TParticle4", {320, 400, 3072, 8}, 120},
      {"TSplashDebris", {320, 440}, 150},
      {"TCloudPart", {320, 240, 0, 19500}, 34},
      {"TCloudExp", {320, 240}, 40},
      {"TBossEyeLight", {320, 240, 1.0f}, 9},
      {"TLightCircle", {320, 240, 1.0f}, 17},
      {"TParticle5", {320, 240, 0, 2, 16}, 17},
      {"TParticle_charge", {320, 240, 0, 100, 32}, 40},
      {"TWarp2D", {320, 240}, 40},
      {"TWarp2DPart", {320, 240, 0}, 23},
      {"TWarp2DCircle", {320, 240, 32}, 27},
      {"TWeakPoint2", {ObjectHandle{}, 2}, 1},  // no owner
      {"TWeakPointPart", {320, 240, 0}, 22},
      {"TEyeLight", {320, 240, 1.0f}, 1},
      {"TShotFireLarge", {320, 240, 0, 1.0f}, 3},
      {"TShotFireWithSmoke", {320, 240, 0, 1.0f}, 40},
      {"TBlood", {320, 240, 0}, 33},
      {"TBossExpWind", {}, 121},
      {"TMotherShip", {200, 240}, 800},
      {"TMotherShipSmoke", {320, 240}, 202},
      {"TMotherShipFire", {320, 240}, 12},
      {"TDebris", {320, 240, 3072, 10}, 62},
      {"TRain", {320, 0}, 30},
      {"TKageExp", {320, 240, 2}, 90},
      {"TKageExp", {320, 240, 3}, 8},
      {"TKagerouBasic2", {320, 240, 0, 0, 70, 3.5f}, 65},
      {"TAura", {320, 240}, 64},
      {"TBeamShotEffect", {ObjectHandle{}, 0}, 1},  // no owner
      {"TBossShadow", {ObjectHandle{}, 400, 100, 300}, 1},  // no owner
      {"TBossDyingCutin", {30}, 31},
      {"TDemoEraser", {}, 61 + 34},  // with its fading flash and its last box
  };
  for (int level = 0; level <= 2; ++level) {
    for (const Case& c : cases) {
      EffectWorld e(level);
      const uint32_t seed = e.W().RandomSeed;
      const int32_t before = e.W().Count();
      ASSERT_FALSE(ObjectClassIsStandIn(c.Name)) << c.Name;
      ASSERT_NE(SpawnObject(e.W(), c.Name, c.Args), nullptr) << c.Name;
      const int took = e.RunOut(before, c.Limit);
      EXPECT_NE(took, -1) << c.Name << " at level " << level << " still has " << e.W().Count() - before
                          << " objects after " << c.Limit << " updates";
      EXPECT_EQ(e.W().RandomSeed, seed) << c.Name << " drew on the game's random generator";
    }
  }
}

TEST(Effects, FlamePuffIsDrawnFortyFramesAndFullyUntilTheThirtyFirst) {
  EffectWorld e;
  TOBJ* puff = SpawnObject(e.W(), "TExpBasic", {false, 1.0f, 0.0f, 0, 320, 240});
  const ObjectHandle h = puff->Handle();
  for (int f = 0; f < 40; ++f) {
    e.Step();
    TOBJ* p = e.W().Resolve(h);
    ASSERT_TRUE(p && !p->Dead) << "gone after update " << f + 1;
    const int alpha = p->Joints[0]->Sprite().GetColorComponent(0);
    if (f < 31) EXPECT_EQ(alpha, 255) << f;
    else EXPECT_EQ(alpha, (-25 * f - 19) & 0xFF) << f;
  }
  e.Step();
  EXPECT_EQ(e.W().Resolve(h), nullptr);
}

// Which pieces a cascade adds at which update, by effect level.
TEST(Effects, CascadesAddTheirPiecesAtTheirFramesByLevel) {
  struct Expect {
    const char* Name;
    int RingUpdate;           // the update whose move adds the shock ring (1 = first)
    int Fireballs[3];         // fireballs by effect level, all told
    int SparkBursts[3];
  };
  const Expect table[] = {
      {"TExpSmall", 5, {1, 4, 4}, {0, 1, 1}},
      {"TExpmiddle", 11, {2, 5, 8}, {0, 1, 1}},
      {"TExplarge", 13, {1, 3, 7}, {0, 1, 1}},
  };
  for (const Expect& x : table) {
    for (int level = 0; level <= 2; ++level) {
      EffectWorld e(level);
      SpawnObject(e.W(), x.Name, {320, 240, 0});
      int ringAt = -1, fireballs = 0, bursts = 0;
      for (int u = 1; u <= 30; ++u) {
        e.Step();
        for (int32_t i = 0; i < e.W().Count(); ++i) {
          const TOBJ* o = e.W().Item(i);
          if (o->FrameCount != 0) continue;  // only what this update added
          if (o->Name == "TFCircle" && ringAt < 0) ringAt = u;
          fireballs += o->Name == "TExpBasic3";
          bursts += o->Name == "TFF2";
        }
      }
      EXPECT_EQ(ringAt, x.RingUpdate) << x.Name << " level " << level;
      EXPECT_EQ(fireballs, x.Fireballs[level]) << x.Name << " level " << level;
      EXPECT_EQ(bursts, x.SparkBursts[level]) << x.Name << " level " << level;
    }
  }
}

TEST(Effects, GrazeBurstAddsNoSparksAtLevelZeroAndMoreEachFrameAbove) {
  for (int level = 0; level <= 2; ++level) {
    EffectWorld e(level);
    SpawnObject(e.W(), "TFF", {320, 240, 0});
    int total = 0;
    for (int u = 0; u < 10; ++u) {
      e.Step();
      for (int32_t i = 0; i < e.W().Count(); ++i)
        total += e.W().Item(i)->Name == "TParticle" && e.W().Item(i)->FrameCount == 0;
    }
    // Frames 0..6 add 1 + f (level 1) or 1 + 2f (level 2).
    const int expected[3] = {0, 28, 49};
    EXPECT_EQ(total, expected[level]) << "level " << level;
  }
}

TEST(Effects, FadeAndFlashTable) {
  struct Row {
    int Kind;
    int Updates;
    int Depth, Mode;
    int (*Level)(int f);
  };
  const Row rows[] = {
      {0, 128, 0, 0, [](int f) { return 2 * f; }},
      {1, 128, 0, 0, [](int f) { return 255 - 2 * f; }},
      {2, 128, 0, 1, [](int f) { return 2 * f; }},
      {3, 128, 1, 1, [](int f) { return 255 - 2 * f; }},
      {4, 3, 23000, 1, [](int) { return 255; }},
      {5, 32, 23000, 1, [](int f) { return 255 - 8 * f; }},
      {6, 3, 23000, 2, [](int f) { return 255 - 8 * f; }},
      {7, 33, 0, 0, [](int f) { return 255 - 7 * f; }},
      {8, 3, 23000, 0, [](int) { return 255; }},
      {9, 256, 0, 1, [](int f) { return f; }},
  };
  for (const Row& r : rows) {
    EffectWorld e;
    SpawnObject(e.W(), "TBoxContrl", {r.Kind});
    int boxes = 0;
    for (int u = 0; u < 300 && e.W().Count() > 0; ++u) {
      e.Step();
      for (int32_t i = 0; i < e.W().Count(); ++i) {
        auto* b = dynamic_cast<TBox*>(e.W().Item(i));
        if (!b || b->Dead) continue;
        const int f = boxes++;
        const TSpriteEX& s = b->Joints[0]->Sprite();
        EXPECT_EQ(b->Level, r.Level(f) & 0xFF) << "kind " << r.Kind << " f " << f;
        EXPECT_EQ(b->Mode, r.Mode) << "kind " << r.Kind;
        EXPECT_EQ(s.Depth, r.Depth) << "kind " << r.Kind;
        EXPECT_EQ(b->X, -32);
        EXPECT_EQ(b->Y, -32);
        EXPECT_FLOAT_EQ(s.Vertices[5].X - s.Vertices[0].X, 704.0f);
      }
    }
    EXPECT_EQ(boxes, r.Updates) << "kind " << r.Kind;
    EXPECT_EQ(e.W().Count(), 0) << "kind " << r.Kind;
  }
}

TEST(Effects, SmokeAndSplashDepthsRollRoundTheirBands) {
  ResetDrawCounters();
  for (int k = 0; k <= 1500; ++k) ASSERT_EQ(TakeSmokeDepth(), 19500 + k);
  EXPECT_EQ(TakeSmokeDepth(), 19500);
  for (int k = 0; k <= 4000; ++k) ASSERT_EQ(TakeSplashDepth(), 18000 + k);
  EXPECT_EQ(TakeSplashDepth(), 18000);
  // A puff takes the next value.
  EffectWorld e;
  const TOBJ* puff = SpawnObject(e.W(), "TExpSmoke2", {320, 240, 0, 1.0f, 1.0f});
  EXPECT_EQ(puff->Joints[0]->Sprite().Depth, 19500);
  EXPECT_EQ(DrawCounters[3], 19501);
}

TEST(Effects, LockMarkFollowsItsSlotUntilTheSlotIsFreed) {
  EffectWorld e;
  e.W().LockFree[9] = false;
  e.W().LockPos[9] = {200, 100};
  const ObjectHandle h = SpawnObject(e.W(), "TMarker", {9})->Handle();
  for (int u = 0; u < 20; ++u) e.Step();
  e.W().LockPos[9] = {250, 120};
  e.Step();
  const TOBJ* m = e.W().Resolve(h);
  ASSERT_NE(m, nullptr);
  EXPECT_NEAR(m->Joints[0]->Sprite().PivotX, 250.0f, 0.01f);
  EXPECT_NEAR(m->Joints[0]->Sprite().PivotY, 120.0f, 0.01f);
  e.W().LockFree[9] = true;
  e.Step();
  EXPECT_EQ(e.W().Resolve(h), nullptr);
}

TEST(Effects, WeakPointMarkEndsQuietlyWithItsOwner) {
  EffectWorld e;
  TOBJ* owner = SpawnObject(e.W(), "TArrow", {300, 200, 0});  // any object that lives on
  const ObjectHandle mark = SpawnObject(e.W(), "TWeakPoint2", {owner->Handle(), 0})->Handle();
  for (int u = 0; u < 45; ++u) e.Step();
  ASSERT_NE(e.W().Resolve(mark), nullptr);
  EXPECT_GT(e.Listed()["TWeakPointPart"], 0);
  owner->Kill();
  e.Step();
  EXPECT_EQ(e.W().Resolve(mark), nullptr);
}

TEST(Effects, PortraitSlidesInWhenShownAndOutWhenHidden) {
  EffectWorld e;
  auto* p = dynamic_cast<TBustShot*>(SpawnObject(e.W(), "TBustShot", {1}));
  ASSERT_NE(p, nullptr);
  e.Step();
  EXPECT_FALSE(p->Joints[0]->Sprite().Visible);
  p->Show(true);
  for (int u = 0; u < 60; ++u) e.Step();
  EXPECT_EQ(p->X, TBustShot::kShownX);
  EXPECT_EQ(p->Joints[0]->Sprite().GetColorComponent(0), 255);
  p->Show(false);
  for (int u = 0; u < 60; ++u) e.Step();
  EXPECT_EQ(p->X, TBustShot::kHiddenX);
  EXPECT_FALSE(p->Joints[0]->Sprite().Visible);
}

TEST(Effects, VapourChainsJoinTheFedPointsWhileOnAndBreakWhenOff) {
  EffectWorld e;
  auto* trails = dynamic_cast<IVaporTrail*>(SpawnObject(e.W(), "TVaporControl", {2}));
  ASSERT_NE(trails, nullptr);
  trails->Feed(0, 100, 100);  // off: ignored
  trails->SetOn(true);
  trails->Feed(0, 100, 100);  // the first point of a chain makes no puff
  trails->Feed(0, 110, 100);
  trails->Feed(1, 50, 50);
  trails->Feed(5, 50, 50);  // no such trail
  EXPECT_EQ(e.Listed()["TVapor2"], 1);
  trails->SetOn(false);
  trails->SetOn(true);
  trails->Feed(0, 130, 100);  // a new chain
  EXPECT_EQ(e.Listed()["TVapor2"], 1);
}

TEST(Effects, HeatHazeStopsAddingPuffsWhileMoreThanThirtyTwoAreAliveAndCountsBackToZero) {
  EffectWorld e;
  for (int k = 0; k < 6; ++k) SpawnObject(e.W(), "TKageExp", {320, 240, 2});
  int most = 0;
  for (int u = 0; u < 100 && e.W().Count() > 0; ++u) {
    e.Step();
    most = std::max(most, e.W().HazeCount);
    ASSERT_EQ(e.W().HazeCount, e.Listed()["TKagerouBasic2"]) << u;
  }
  // Each maker checks the count once per update and then adds two puffs: the one that finds
  // exactly 32 alive still adds its pair, the next finds 34 and adds none.
  EXPECT_EQ(most, 34);
  EXPECT_EQ(e.W().Count(), 0);
  EXPECT_EQ(e.W().HazeCount, 0);
}

TEST(Effects, BossShadowDarkensAsTheBossComesDownAndDefeatPictureFadesInAndOut) {
  struct ShadowCase {
    int32_t BossY, Top, Bottom, Alpha;
  };
  const ShadowCase shadows[] = {{50, 100, 300, 0},  {100, 100, 300, 0},   {200, 100, 300, 127},
                                {300, 100, 300, 255}, {900, 100, 300, 255}, {99, 100, 100, 0},
                                {100, 100, 100, 255}};
  for (const ShadowCase& c : shadows)
    EXPECT_EQ(TBossShadow::ShadowAlpha(c.BossY, c.Top, c.Bottom), c.Alpha) << c.BossY << " " << c.Top << " " << c.Bottom;
  EXPECT_EQ(TBossDyingCutin::AlphaAt(0, 90), 15);
  EXPECT_EQ(TBossDyingCutin::AlphaAt(15, 90), 255);
  EXPECT_EQ(TBossDyingCutin::AlphaAt(45, 90), 255);
  EXPECT_EQ(TBossDyingCutin::AlphaAt(89, 90), 15);
  EXPECT_EQ(TBossDyingCutin::AlphaAt(90, 90), 0);
  EXPECT_EQ(TBossDyingCutin::AlphaAt(0, 1), 15);  // shorter than its fades: never a jump to full

  // The shadow follows its boss across and ends with it.
  EffectWorld e;
  TOBJ* boss = SpawnObject(e.W(), "TArrow", {300, 200, 0});
  const ObjectHandle h = SpawnObject(e.W(), "TBossShadow", {boss->Handle(), 420, 100, 300})->Handle();
  e.Step();
  const TOBJ* shadow = e.W().Resolve(h);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->X, boss->X);
  EXPECT_EQ(shadow->Y, 420);
  boss->Kill();
  e.Step();
  EXPECT_EQ(e.W().Resolve(h), nullptr);
}

TEST(Effects, ChargeGlowHoldsUntilTheBeamFlagThenFadesOut) {
  EffectWorld e;
  TOBJ* owner = SpawnObject(e.W(), "TArrow", {300, 200, 0});
  const ObjectHandle h = SpawnObject(e.W(), "TBeamShotEffect", {owner->Handle(), 40})->Handle();
  for (int u = 0; u < 60; ++u) e.Step();
  const TOBJ* glow = e.W().Resolve(h);
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->Joints[0]->Sprite().GetColorComponent(0), 255);
  e.W().BeamActive = true;
  int took = 0;
  while (e.W().Resolve(h) && took < 100) e.Step(), ++took;
  EXPECT_EQ(took, 32);
}

TEST(Effects, WipeSweepsTheScreenHoldsTheNightThenFlashesAndEnds) {
  EffectWorld e;
  const ObjectHandle h = SpawnObject(e.W(), "TDemoEraser", {})->Handle();
  auto eraser = [&] { return e.W().Resolve(h); };
  auto left = [&](int j) {  // the left edge of the front (0) or of the night panel (1)
    static constexpr float kWidths[2] = {160.0f, 640.0f};
    return eraser()->Joints[static_cast<size_t>(j)]->Sprite().PivotX - kWidths[j] / 2.0f;
  };
  EXPECT_LE(left(0) + 160.0f, 0.0f);  // the front starts wholly off the left edge
  float lastFront = left(0);
  for (int32_t u = 0; u < TDemoEraser::kFlashAt; ++u) {
    e.Step();
    ASSERT_NE(eraser(), nullptr) << u;
    EXPECT_GE(left(0), lastFront) << u;  // it only ever moves right
    lastFront = left(0);
    EXPECT_LE(left(1) + 640.0f, left(0) + 80.0f) << u;  // the night never passes the front's centre
    EXPECT_EQ(e.Listed().count("TBoxContrl"), 0u) << u;
  }
  // Holding: the front has gone, the night covers the whole screen.
  EXPECT_FALSE(eraser()->Joints[0]->Sprite().Visible);
  EXPECT_GE(left(0), 640.0f);
  EXPECT_FLOAT_EQ(left(1), 0.0f);
  e.Step();  // the flash
  EXPECT_EQ(eraser(), nullptr);
  EXPECT_EQ(e.Listed()["TBoxContrl"], 1);
}

TEST(Effects, NightVisionDarkensShowsItsJitteringGridAndWashesOutWhite) {
  EffectWorld e;
  auto* nv = dynamic_cast<TNightVision*>(SpawnObject(e.W(), "TNightVision", {}));
  ASSERT_NE(nv, nullptr);
  const ObjectHandle h = nv->Handle();
  auto band = [&] { return nv->Joints[0]->Sprite().Visible; };
  auto cell = [&](int i) { return nv->Joints[static_cast<size_t>(TNightVision::kFirstCell + i)]->Sprite().Visible; };
  auto cellX = [&](int i) { return nv->Joints[static_cast<size_t>(TNightVision::kFirstCell + i)]->Sprite().PivotX; };
  EXPECT_FALSE(band());
  EXPECT_FALSE(cell(41));
  for (int u = 0; u < 16; ++u) e.Step();
  EXPECT_EQ(nv->BlackLayer().GetColorComponent(0), 255);  // the screen has gone black
  const float x0 = cellX(0), x41 = cellX(41);
  for (int u = 16; u <= TNightVision::kGridShownAt; ++u) e.Step();
  // The grid shows under the black layer, now in front of it, which fades by 4 per update.
  EXPECT_TRUE(band());
  EXPECT_TRUE(cell(0));
  EXPECT_TRUE(cell(41));
  EXPECT_EQ(nv->BlackLayer().Depth, 600);
  EXPECT_EQ(nv->BlackLayer().GetColorComponent(0), 255);
  e.Step();
  EXPECT_EQ(nv->BlackLayer().GetColorComponent(0), 251);
  // The whole grid jitters round a square and comes back every 16 updates.
  EXPECT_EQ(cellX(41) - cellX(0), x41 - x0);
  const float before = cellX(0);
  for (int u = 0; u < 16; ++u) e.Step();
  EXPECT_EQ(cellX(0), before);
  // White: the white layer comes up by 16 per update; off: everything goes under black again.
  nv->StartWhite();
  e.Step();
  EXPECT_EQ(nv->WhiteLayer().GetColorComponent(0), 16);
  nv->ShowGrid(false);
  EXPECT_FALSE(band());
  EXPECT_FALSE(cell(41));
  EXPECT_FALSE(nv->WhiteLayer().Visible);
  EXPECT_EQ(nv->BlackLayer().GetColorComponent(0), 255);
  // Every joint slot is taken; the white layer is drawn beside them.
  EXPECT_EQ(nv->Draw(), kMaxJoints + 1);
  for (int u = 0; u < 400; ++u) e.Step();
  EXPECT_NE(e.W().Resolve(h), nullptr);  // it stays until the world clears it
}

}  // namespace
