// The refracting screen filters on the null device: the glass cubes behind the front-end
// screens open, stay and close (the filter goes at alpha 0, the ring at spin 30, the cubes with
// it, leaving no frame behind), and the rain lens's streaks of drops live their stated time.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "SandboxFlow.h"
#include "effects/GlassCubes.h"
#include "effects/RainLens.h"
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

}  // namespace
