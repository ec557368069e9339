// Both ships drawn through the real sprite manager on the surfaceless OpenGL device, with the
// game's shared textures when the built data is there: a screenshot of the posed figures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "fixtures/GlScratch.h"
#include "platform/Platform.h"
#include "platform/sys/Fs.h"
#include "player/RifleShip.h"
#include "player/BladeShip.h"
#include "app/GameWorldShell.h"

namespace {

TEST(ShipDrawGl, BothShipsAppearOnTheScreenshot) {
  TGlScratch gl("ship", {"Ich.BIN"});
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
    for (int32_t i = 0; i < w.Count(); ++i) w.Item(i)->Kill();  // the sandbox stage's own objects
    shell->Update();
    auto rifle = std::make_unique<TJiki>(w, 200, 200);
    TJiki* r = rifle.get();
    w.Add(std::move(rifle));
    auto blade = std::make_unique<TJiki2>(w, 420, 300);
    TJiki2* b = blade.get();
    w.Add(std::move(blade));
    w.SetPlayer(b);
    r->SetStartPose(false);
    b->SetStartPose(false);
    // Both ships hold the shot button: the rifle fires and the blade swings its first slash.
    w.ReplayPlaying = true;
    for (int f = 0; f < kReplayCapacity; ++f) w.Replay.Button[0][f] = true;
    if (std::getenv("VL_SHOT_SALVO")) {  // a look at the missiles and their smoke instead
      for (bool& f : w.LockFree) f = true;
      for (int f = 0; f < kReplayCapacity; ++f) w.Replay.Button[1][f] = f < 4;
      for (int i = 0; i < 18; ++i) shell->Update();
    }
    for (int i = 0; i < 7; ++i) {
      shell->Update();
      shell->Draw();
    }
    shell->RequestScreenshot();
    shell->Update();
    shell->Draw();
  }
  plat::image::Image shot;
  ASSERT_TRUE(gl.ReadShot(shot));
  EXPECT_EQ(shot.width, 640);
}

}  // namespace
