// The stage maps of episodes 2 to 5 from the built map archive, through the real loaders:
// each flies its camera smoothly over the whole stage, brings its scenery in and takes it
// out again as the camera passes, and keeps what the stage's own code relies on in view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "WorldFixture.h"
#include "fixtures/GlScratch.h"
#include "gfx/scene/SceneManager.h"
#include "world/Background3D.h"

namespace {

struct Flight {
  float firstX = 0, lastX = 0, longestStep = 0, meanStep = 0, worstY = 0, worstZ = 0;
  size_t mostLive = 0;
  bool allSpawned = true;
};

// Samples the map every 500 of stage time (100 updates at the normal scroll) up to `end`.
Flight Fly(TBG3DManager& bg, TSceneManager& scene, int32_t end) {
  Flight f;
  TSXVector last{};
  float travelled = 0;
  int steps = 0;
  for (int32_t t = 0; t <= end; t += 500) {
    bg.Update(t);
    const TSXVector c = scene.GetCameraPosition();
    if (t == 0) f.firstX = c.x;
    if (t > 0) {
      const float step = std::hypot(c.x - last.x, c.y - last.y, c.z - last.z);
      f.longestStep = std::max(f.longestStep, step);
      travelled += step;
      ++steps;
    }
    f.worstY = std::max(f.worstY, std::fabs(c.y));
    f.worstZ = std::max(f.worstZ, std::fabs(c.z));
    last = c;
    size_t live = 0;
    for (const FrameData& e : bg.Map().Elements) live += e.Frame != nullptr;
    f.mostLive = std::max(f.mostLive, live);
  }
  f.lastX = last.x;
  f.meanStep = steps ? travelled / steps : 0;
  for (const FrameData& e : bg.Map().Elements) f.allSpawned = f.allSpawned && e.Spawned;
  return f;
}

}  // namespace

TEST(StageMapsGl, EveryEpisodeFliesOverItsSceneryAndLetsItGo) {
  TGlScratch scratch("stagemaps", {"map.BIN"});
  if (!scratch.Skip.empty()) GTEST_SKIP() << scratch.Skip;
  worldtest::Fixture w;
  TSceneManager scene(scratch.Device.get(), 640, 480);
  TBG3DManager bg(w.W(), scene, scratch.Device.get(), scratch.Dir.string());
  const struct {
    const char* map;
    int32_t end;  // the stage time the map covers
  } cases[] = {{"stage2.stg", 72600}, {"stage3.stg", 90000}, {"stage4.stg", 72000}, {"stage4_e.stg", 72000},
               {"stage4_n.stg", 72000}, {"stage4_h.stg", 72000}, {"stage5.stg", 90000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.map);
    std::string error;
    ASSERT_TRUE(bg.LoadStageMap(c.map, &error)) << error;
    EXPECT_GT(bg.Map().Elements.size(), 20u) << "more than a skeleton";
    const Flight f = Fly(bg, scene, c.end);
    EXPECT_GT(f.lastX - f.firstX, 500.0f) << "the camera travels the stage along +x";
    // No jumps: the path's speeds carry the camera from key to key on time.
    EXPECT_LT(f.longestStep, f.meanStep * 1.6f);
    EXPECT_TRUE(f.allSpawned) << "every element appears before the stage ends";
    EXPECT_LT(f.mostLive, bg.Map().Elements.size() / 2) << "what the camera has passed goes again";
    if (std::string(c.map) == "stage2.stg") {
      // The sea, its floor and the dawn clouds follow the camera in x only.
      EXPECT_LT(f.worstY, 0.01f);
      EXPECT_LT(f.worstZ, 0.01f);
    }
    bg.ResetElements();
  }
}

TEST(StageMapsGl, TheFourthEpisodesCoreIsInViewWhenItStopsTheScroll) {
  TGlScratch scratch("stage4core", {"map.BIN"});
  if (!scratch.Skip.empty()) GTEST_SKIP() << scratch.Skip;
  worldtest::Fixture w;
  TSceneManager scene(scratch.Device.get(), 640, 480);
  TBG3DManager bg(w.W(), scene, scratch.Device.get(), scratch.Dir.string());
  for (const char* map : {"stage4.stg", "stage4_e.stg", "stage4_n.stg", "stage4_h.stg"}) {
    SCOPED_TRACE(map);
    std::string error;
    ASSERT_TRUE(bg.LoadStageMap(map, &error)) << error;
    int32_t x = 0, y = 0;
    // The boss holds the scroll at 47915 with its core at this scene point; it came in from
    // the right with the scenery a little before.
    bg.Update(47915);
    ASSERT_TRUE(scene.WorldToScreen({730.278f, -5.0f, 18.1f}, x, y));
    EXPECT_GT(x, 330);
    EXPECT_LT(x, 560);
    EXPECT_GT(y, 200);
    EXPECT_LT(y, 280);
    bg.Update(45000);
    ASSERT_TRUE(scene.WorldToScreen({730.278f, -5.0f, 18.1f}, x, y));
    EXPECT_GT(x, 640) << "still off the right edge a while before";
    bg.ResetElements();
  }
}
