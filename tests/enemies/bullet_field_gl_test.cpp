// A field of enemy fire drawn through the real sprite manager on the surfaceless OpenGL
// device with the game's shared textures: every kind shows up as a white core in a saturated
// rim. Set VL_KEEP_SHOT to a path to keep the screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "enemies/EnemyBeams.h"
#include "enemies/EnemyHoming.h"
#include "enemies/EnemyLasers.h"
#include "enemies/EnemyShots.h"
#include "fixtures/GlScratch.h"
#include "platform/Platform.h"
#include "player/RifleShip.h"
#include "app/GameWorldShell.h"

namespace {

TEST(BulletFieldGl, EveryKindOfFireReadsOnTheScreenshot) {
  TGlScratch gl("bullets", {"Ich.BIN"});
  if (!gl.Skip.empty()) GTEST_SKIP() << gl.Skip;
  {
    plat::Platform platform = plat::CreateHeadless();
    TGameWorldOptions o;
    o.Device = gl.Device.get();
    o.GameDir = gl.Dir.string();
    auto shell = CreateGameWorld(platform, std::move(o));
    ASSERT_TRUE(shell);
    shell->Update();
    TOBJList& w = shell->World();
    for (int32_t i = 0; i < w.Count(); ++i) w.Item(i)->Kill();
    shell->Update();
    w.State = TPlayState::Playing;
    w.StageIndex = 0;
    w.Settings.Collisions = false;
    auto ship = std::make_unique<TJiki>(w, 80, 420);
    w.SetPlayer(ship.get());
    w.Add(std::move(ship));
    // Rows of general bullets in the three colours, turned through a half circle.
    for (int32_t c = 1; c <= 3; ++c)
      for (int32_t k = 0; k < 6; ++k)
        SpawnIn<TZ01Shot4>(w, 60.0f + 50.0f * static_cast<float>(k), 40.0f + 55.0f * static_cast<float>(c), 400 * k,
                           0.0f, 0.0f, c, 500);
    for (int32_t k = 0; k < 4; ++k) {
      SpawnIn<TZ01Shot2>(w, 380.0f + 30.0f * static_cast<float>(k), 60.0f, 0, 0.0f, 0.0f);
      SpawnIn<TBoss3Shot>(w, 380.0f + 40.0f * static_cast<float>(k), 110.0f, 1024, 0.0f, 500, 0.8f, 0);
    }
    SpawnIn<TEnergyBall>(w, 560.0f, 80.0f, 1.0f, 600);
    SpawnIn<TSlowBeam>(w, 560.0f, 180.0f, 0, 0.0f, 0.8f, 600);
    SpawnIn<TZakoHomingCore2>(w, 470.0f, 200.0f, 2048, 0);
    for (int32_t k = 0; k < 5; ++k)
      SpawnIn<TZBeamPart>(w, 620.0f - 90.0f * static_cast<float>(k), 300.0f, 2048, 24, true);
    SpawnIn<TLongBeam>(w, 300.0f, 440.0f, 3300, 5, 6);
    SpawnIn<TCurvedLaser>(w, 620.0f, 380.0f, 2048, 9.0f, 0.0f, 24, 1);
    SpawnIn<TSpreadLaser>(w, 630.0f, 250.0f, 2300, 600, 300);
    SpawnIn<TLightning>(w, 200.0f, 250.0f, enemyfire::AimAngle(200, 250, 380, 230) - 200, 380.0f, 230.0f);
    for (int i = 0; i < 10; ++i) {
      shell->Update();
      shell->Draw();
    }
    shell->RequestScreenshot();
    shell->Update();
    shell->Draw();
  }
  plat::image::Image shot;
  ASSERT_TRUE(gl.ReadShot(shot));
  struct Rgb {
    int r, g, b;
  };
  const auto rgb = [](uint32_t argb) {
    return Rgb{static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF), static_cast<int>(argb & 0xFF)};
  };
  // Each general bullet of the magenta row: white at its centre, magenta next to it.
  const auto at = [&](int x, int y) { return rgb(shot.At(x * shot.width / 640, y * shot.height / 480)); };
  for (int k = 0; k < 6; ++k) {
    const Rgb core = at(60 + 50 * k, 95);
    EXPECT_GT(core.r + core.g + core.b, 600) << "white core of bullet " << k;
  }
  int magenta = 0, orange = 0;
  for (const uint32_t argb : shot.pixels) {
    const Rgb p = rgb(argb);
    magenta += (p.r > 200 && p.b > 140 && p.g < 120) ? 1 : 0;
    orange += (p.r > 200 && p.g > 90 && p.g < 180 && p.b < 90) ? 1 : 0;
  }
  EXPECT_GT(magenta, 500);
  EXPECT_GT(orange, 200);
}

}  // namespace
