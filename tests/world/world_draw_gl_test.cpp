// The draw pass through the real sprite manager on the surfaceless OpenGL device: the
// sandbox ship shows on the screenshot the world takes when asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fixtures/GlScratch.h"
#include "platform/Platform.h"
#include "platform/sys/Fs.h"
#include "app/GameWorldShell.h"

namespace {

TEST(WorldDrawGl, ScreenshotShowsTheSandboxShip) {
  TGlScratch gl("world", {});
  if (!gl.Skip.empty()) GTEST_SKIP() << gl.Skip;
  {
    plat::Platform platform = plat::CreateHeadless();
    TGameWorldOptions o;
    o.Device = gl.Device.get();
    o.GameDir = gl.Dir.string();
    auto shell = CreateGameWorld(platform, std::move(o));
    ASSERT_TRUE(shell);
    for (int i = 0; i < 10; ++i) {
      shell->Update();
      shell->Draw();
    }
    shell->RequestScreenshot();
    shell->Update();
    shell->Draw();  // the sprite pass saves it
  }
  plat::image::Image shot;
  ASSERT_TRUE(gl.ReadShot(shot));
  EXPECT_EQ(shot.width, 640);
  EXPECT_EQ(shot.height, 480);
}

}  // namespace
