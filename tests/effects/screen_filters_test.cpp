// The screen filters on the null device: the glass cubes behind the front-end screens open,
// stay and close (the filter goes at alpha 0, the ring at spin 30, the cubes with it, leaving
// no frame behind); the rain lens's streaks of drops live their stated time; the bloom glides
// its values to their targets and drives the glow; the soft layers come back at their depths.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "SandboxFlow.h"
#include "effects/GlassCubes.h"
#include "effects/RainLens.h"
#include "effects/ScreenFilters.h"
#include "gfx/Sprite.h"
#include "gfx/SpriteJoint.h"
#include "gfx/scene/SceneManager.h"
#include "objects/ObjectFactory.h"
#include "world/SceneServices.h"
#include "world/World.h"

namespace {

// A world without devices but with a scene manager (which works without one), the extra
// screen effects on, moved and cleared the way the world's update does it.
struct FilterWorld {
  std::unique_ptr<TOBJList> World = std::make_unique<TOBJList>(TestWorldOptions());
  explicit FilterWorld(bool effects = true) {
    W().Services.Scene = std::make_unique<TSceneService>(nullptr);
    W().Settings.ExEffects = W().ExEffectsActive = effects;
    W().ScrollSpeed = 5;
  }
  TOBJList& W() { return *World; }
  template <class T, class... Args>
  T* Make(Args... args) {
    return SpawnIn<T>(W(), args...);
  }
  TSceneManager& Scene() { return *SceneManagerOf(W()); }
  void Step() {
    const int32_t n = W().Count();
    for (int32_t i = 0; i < n; ++i)
      if (!W().Item(i)->Dead) W().Item(i)->Move();
    W().RemoveDead();
    ++W().Frame;
  }
  int Counted(const std::string& name) {
    int c = 0;
    for (int32_t i = 0; i < W().Count(); ++i) c += W().Item(i)->Name == name ? 1 : 0;
    return c;
  }
  // The root's own three frames (texture scene, fog layer, camera base) and nothing else.
  bool SceneEmpty() { return Scene().TextureSceneRoot().Children().empty() && Scene().Root().Children().size() == 3; }
};

TEST(GlassCubes, OpenShowAndCloseForEachScreen) {
  struct Case {
    int32_t Variant;
    int Cubes;
  };
  for (const Case c : {Case{0, 90}, Case{1, 60}}) {
    SCOPED_TRACE(c.Variant);
    FilterWorld f;
    const uint32_t seed = f.W().RandomSeed;
    const ObjectHandle h = AddGlassCubes(f.W(), c.Variant);
    auto* filter = f.W().ResolveAs<TGlassCubeFilter>(h);
    ASSERT_NE(filter, nullptr);
    auto* maker = f.W().ResolveAs<TGlassCubeMaker>(filter->Maker);
    ASSERT_NE(maker, nullptr);
    EXPECT_EQ(f.Counted("TGlassCubeBase"), c.Cubes);
    EXPECT_EQ(maker->Cubes().size(), static_cast<size_t>(c.Cubes));
    EXPECT_EQ(filter->Alpha, 0);

    // Opening: alpha +6 a frame up to 255, the bend grows to 1.3 and the lens scale to 2; the
    // ring slows from 20 by one every third frame down to 1.
    for (int i = 1; i <= 42; ++i) {
      f.Step();
      EXPECT_EQ(filter->Alpha, std::min(6 * i, 255));
    }
    for (int i = 0; i < 60; ++i) f.Step();
    EXPECT_EQ(filter->Alpha, 255);
    EXPECT_NEAR(filter->Strength, 1.3f, 0.051f);
    EXPECT_NEAR(filter->SecondScale, 2.0f, 0.051f);
    EXPECT_EQ(maker->SpinSpeed, 1);
    EXPECT_FALSE(f.SceneEmpty());

    // Closing: the filter fades by 4 and goes at 0 (64 updates from 255); the ring speeds up
    // by one every third frame and goes at 30 (29 steps from 1), its cubes with it.
    CloseGlassCubes(f.W(), h);
    EXPECT_TRUE(filter->Closing);
    EXPECT_TRUE(maker->Leaving);
    int filterGone = 0, makerGone = 0;
    for (int i = 1; i <= 120 && (!filterGone || !makerGone); ++i) {
      f.Step();
      if (!filterGone && !f.W().Resolve(h)) filterGone = i;
      if (!makerGone && f.Counted("TGlassCubeMaker") == 0) makerGone = i;
    }
    EXPECT_EQ(filterGone, 64);
    EXPECT_GE(makerGone, 3 * 28 + 1);
    EXPECT_LE(makerGone, 3 * 29 + 1);
    f.Step();  // the cubes killed by the ring's going are freed by the next removal
    EXPECT_EQ(f.Counted("TGlassCubeBase"), 0);
    EXPECT_TRUE(f.SceneEmpty());
    EXPECT_EQ(f.W().RandomSeed, seed) << "the cubes drew on the game's random generator";
  }
}

TEST(GlassCubes, OnlyWithTheScreenFiltersAndClearedWithTheWorld) {
  {
    FilterWorld off(false);
    EXPECT_FALSE(AddGlassCubes(off.W(), 1));
    EXPECT_EQ(off.W().Count(), 0);
  }
  // A clear while the ring turns (the screen's 60 frames end before the ring has left) frees
  // filter, ring and cubes in one removal, in whatever order, and leaves no frame behind.
  FilterWorld f;
  const ObjectHandle h = AddGlassCubes(f.W(), 0);
  for (int i = 0; i < 10; ++i) f.Step();
  CloseGlassCubes(f.W(), h);
  for (int i = 0; i < 5; ++i) f.Step();
  f.W().KillAll();
  f.W().RemoveDead();
  EXPECT_EQ(f.W().Count(), 0);
  EXPECT_TRUE(f.SceneEmpty());
}

TEST(RainLens, AStreakLeavesADropPerUpdateAndEverythingDriesUp) {
  FilterWorld f;
  const uint32_t seed = f.W().RandomSeed;
  for (int32_t start : {0, 1, 2, 3, 4, 5}) {  // a few streaks made on different frames
    SCOPED_TRACE(start);
    f.W().Frame = 1000 + start;
    auto* streak = dynamic_cast<TWaterControl*>(SpawnObject(f.W(), "TWaterControl", {300, 200}));
    ASSERT_NE(streak, nullptr);
    const ObjectHandle h = streak->Handle();
    const int32_t lifetime = streak->Lifetime;
    EXPECT_GE(lifetime, 5);
    EXPECT_LE(lifetime, 7);
    int32_t lastX = streak->X;
    int steps = 0;
    while (f.W().Resolve(h) && steps < 20) {
      f.Step();
      ++steps;
      if (auto* s = f.W().ResolveAs<TWaterControl>(h)) {
        EXPECT_GE(lastX - s->X, 5);  // the scroll plus up to one more pixel
        EXPECT_LE(lastX - s->X, 6);
        lastX = s->X;
      }
    }
    EXPECT_EQ(steps, lifetime + 2);  // a drop on frames 0..lifetime, gone on the next
    EXPECT_EQ(f.Counted("TWaterDrop"), lifetime + 1);
    // Large drops first, smaller ones after.
    int made = 0;
    for (int32_t i = 0; i < f.W().Count(); ++i)
      if (auto* d = dynamic_cast<TWaterDrop*>(f.W().Item(i))) {
        EXPECT_GE(d->Life, 144 - (lifetime + 1));
        const bool early = made++ < 3;
        EXPECT_GE(d->Size, early ? 16 : 14);
        EXPECT_LE(d->Size, early ? 47 : 33);
      }
    int dried = 0;
    while (f.Counted("TWaterDrop") > 0 && dried < 300) {
      f.Step();
      ++dried;
    }
    EXPECT_LE(dried, 207);
    EXPECT_GE(dried, 144 - (lifetime + 1));
    EXPECT_EQ(f.W().Count(), 0);
  }
  EXPECT_EQ(f.W().RandomSeed, seed) << "the rain lens drew on the game's random generator";
}

TEST(RainLens, DrawnOnlyInTheCellsTheDropsReach) {
  FilterWorld f;
  auto* lens = f.Make<TRainFilter>();
  f.Step();
  EXPECT_EQ(lens->Draw(), 0);  // no drops: the picture is clear and the lens changes nothing
  struct Case {
    int32_t X, Y, Size;
    int Cells;
  };
  // 40-pixel cells; a drop reaches half its size and 3 pixels for filtering around its centre.
  for (const Case c : {Case{100, 100, 20, 1}, Case{120, 60, 20, 2}, Case{40, 40, 30, 4}, Case{-100, 600, 40, 0},
                       Case{639, 479, 16, 1}}) {
    SCOPED_TRACE(c.X);
    FilterWorld g;
    auto* l = g.Make<TRainFilter>();
    auto* drop = g.Make<TWaterDrop>(c.X, c.Y, c.Size, 1u);
    drop->DrawX = static_cast<float>(c.X);
    drop->DrawY = static_cast<float>(c.Y);
    EXPECT_EQ(l->Draw(), c.Cells);
  }
  // Anything else in the 3D picture may lie anywhere: the whole lens is drawn.
  auto frame = f.Scene().CreateFrame(true);
  EXPECT_EQ(lens->Draw(), 1);
}

// Records what the bloom tells the sprite manager, and gives it a quake offset.
class GlowRecorder : public ISpriteManager {
 public:
  void SetGlowThreshold(int32_t r, int32_t g, int32_t b) override { Thresholds.push_back({r, g, b}); }
  void SetGlowPasses(int32_t n) override { Passes = n; }
  void GetOffset(int32_t& x, int32_t& y) const override {
    x = OffsetX;
    y = OffsetY;
  }
  std::vector<std::array<int32_t, 3>> Thresholds;
  int32_t Passes = -1, OffsetX = 0, OffsetY = 0;
};

struct BloomWorld : FilterWorld {
  GlowRecorder* Glow;
  TBloomingBasic* Bloom;
  explicit BloomWorld(bool effects = true) : FilterWorld(effects) {
    auto rec = std::make_unique<GlowRecorder>();
    Glow = rec.get();
    W().Services.Sprites = std::move(rec);
    Bloom = Make<TBloomingBasic>(0, 0, 640, 480, 1100);
    W().BloomObject = Bloom->Handle();
  }
  TSpriteEX& Sprite() { return Bloom->Joints[0]->Sprite(); }
  std::array<int32_t, 3> Threshold() { return Glow->Thresholds.back(); }
};

TEST(Bloom, StartsHiddenAndGlidesToItsFirstTargetsInAHundredAndTwentyUpdates) {
  BloomWorld f;
  EXPECT_EQ(f.Glow->Passes, 5);
  EXPECT_EQ(f.Threshold(), (std::array<int32_t, 3>{36, 23, 20}));
  EXPECT_FALSE(f.Sprite().Visible);
  EXPECT_EQ(f.Sprite().BlendMode, 2);
  EXPECT_EQ(f.Sprite().Depth, 1100);

  f.Step();
  EXPECT_TRUE(f.Sprite().Visible);
  // One step of 255/120 brightens the glow a little; 36/120 rounds the red level to 0.
  EXPECT_EQ(f.Sprite().GetColorComponent(1), 2);
  EXPECT_EQ(f.Sprite().GetColorComponent(0), 0);  // alpha stays 0: the glow is only added
  EXPECT_EQ(f.Threshold(), (std::array<int32_t, 3>{0, 0, 0}));

  for (int i = 0; i < 130; ++i) {
    f.Step();
    for (size_t v = 0; v < TBloomingBasic::kValues; ++v) EXPECT_LE(f.Bloom->Values[v], f.Bloom->Targets[v]);
  }
  // A value stops short of its target only when less than a step is left.
  for (size_t v = 0; v < TBloomingBasic::kValues; ++v)
    EXPECT_LT(f.Bloom->Targets[v] - f.Bloom->Values[v], std::max(f.Bloom->Steps[v], 1e-3f));
  EXPECT_EQ(f.Sprite().GetColorComponent(1), 255);
  EXPECT_EQ(f.Threshold(), (std::array<int32_t, 3>{36, 23, 20}));
}

TEST(Bloom, TheWorldAndTheScriptsReachItThroughItsHandle) {
  struct Case {
    bool Now;
    int Updates;  // until the new levels hold
  };
  for (const Case c : {Case{false, 120}, Case{true, 1}}) {
    SCOPED_TRACE(c.Now);
    BloomWorld f;
    for (int i = 0; i < 120; ++i) f.Step();
    if (c.Now) {
      f.W().SetBloomNow(255, 0, 60, 47, 47);
    } else {
      f.W().SetBloom(255, 0, 60, 47, 47);
    }
    for (int i = 0; i < c.Updates / 2; ++i) f.Step();
    EXPECT_NE(f.Threshold(), (std::array<int32_t, 3>{60, 47, 47}));
    for (int i = c.Updates / 2; i <= c.Updates; ++i) f.Step();  // a glide can land a hair short
    EXPECT_EQ(f.Threshold(), (std::array<int32_t, 3>{60, 47, 47}));
  }

  // Targets equal to the current values give steps of 0: nothing moves.
  BloomWorld f;
  f.W().SetBloomNow(255, 0, 36, 23, 20);
  f.Step();
  const auto before = f.Bloom->Values;
  EXPECT_EQ(before, (std::array<float, 5>{255, 0, 36, 23, 20}));
  f.W().SetBloom(255, 0, 36, 23, 20);
  for (int i = 0; i < 10; ++i) f.Step();
  EXPECT_EQ(f.Bloom->Values, before);

  // Without the extra effects the world does not forward, and a gone bloom is simply absent.
  f.W().Settings.ExEffects = false;
  f.W().SetBloomNow(0, 0, 0, 0, 0);
  f.Step();
  EXPECT_EQ(f.Bloom->Values, before);
  f.W().Settings.ExEffects = true;
  f.Bloom->Kill();
  f.Step();
  f.W().SetBloom(1, 2, 3, 4, 5);
}

TEST(Bloom, HiddenWithoutTheExtraEffectsAndCarriedWithTheQuake) {
  BloomWorld off(false);
  off.Step();
  EXPECT_FALSE(off.Sprite().Visible);

  BloomWorld f;
  f.Glow->OffsetX = 3;
  f.Glow->OffsetY = -2;
  f.Step();
  EXPECT_EQ(f.Sprite().PivotX, 3.0f);
  EXPECT_EQ(f.Sprite().PivotY, -2.0f);
}

TEST(SoftLayers, BroughtBackAtTheirDepthsForTheWholeStage) {
  FilterWorld f;
  auto* alpha = f.Make<TAlphaEffectFilter>();
  auto* add = f.Make<TAddEffectFilter>();
  for (int i = 0; i < 1000; ++i) f.Step();
  ASSERT_EQ(f.Counted("TAlphaEffectFilter"), 1);
  ASSERT_EQ(f.Counted("TAddEffectFilter"), 1);
  struct Expect {
    TOBJ* Owner;
    size_t Joint;
    uint16_t Depth;
    uint8_t Blend;
  };
  for (const Expect e : {Expect{alpha, 0, 19001, 1}, Expect{alpha, 1, 19002, 1}, Expect{add, 0, 12000, 3}}) {
    const TSpriteEX& s = e.Owner->Joints[e.Joint]->Sprite();
    EXPECT_EQ(s.Depth, e.Depth);
    EXPECT_EQ(s.BlendMode, e.Blend);
    EXPECT_TRUE(s.Visible);
  }
  EXPECT_EQ(alpha->Draw(), 2);
  EXPECT_EQ(add->Draw(), 1);
}

}  // namespace
