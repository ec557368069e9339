// The allies drawn through the real sprite manager on the surfaceless OpenGL device, with the
// game's shared textures and figures when the built data is there: wingmen at two depths
// beside the player, firing, and the cut-scene ally with its victim.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "SandboxFlow.h"
#include "fixtures/GlScratch.h"
#include "player/Friend.h"
#include "player/RifleShip.h"
#include "world/DeviceServices.h"
#include "world/World.h"

namespace {

TEST(AllyDrawGl, WingmenFlyBesideThePlayer) {
  TGlScratch gl("ally", {"Ich.BIN", "sprites.BIN"});
  if (!gl.Skip.empty()) GTEST_SKIP() << gl.Skip;
  {
    // A bare playing world on the device's sprite pass: no stage flow, only what is added here.
    TWorldOptions o = TestWorldOptions();
    o.Device = gl.Device.get();
    o.GameDir = gl.Dir.string();
    o.StartTitle = false;
    TWorldServices d = MakeDeviceServices(*gl.Device, true);
    o.Services.Sprites = std::move(d.Sprites);
    o.Services.FrameDevice = std::move(d.FrameDevice);
    TOBJList w(std::move(o));
    w.State = TPlayState::Playing;
    w.StageIndex = 0;
    auto player = std::make_unique<TJiki>(w, 220, 250);
    TJiki* p = player.get();
    w.Add(std::move(player));
    w.SetPlayer(p);
    p->SetStartPose(true);
    auto near = std::make_unique<TFriend>(w, 300, 360, 1.0f, 3);
    TFriend* n = near.get();
    w.Add(std::move(near));
    w.Add(std::make_unique<TFriend>(w, 160, 140, 0.75f, 0));
    n->FireRequest = 0;
    w.Add(std::make_unique<TFriend2>(w, 380, 120, 1.0f, 9));
    const char* env = std::getenv("VL_ALLY_UPDATES");
    const int updates = env ? std::atoi(env) : 12;
    for (int i = 0; i < updates; ++i) {
      w.Update();
      w.Draw();
    }
    EXPECT_GT(w.SpritesDrawn, 60) << "three rigs of 31 joints, the figure and the victim";
    w.ScreenshotRequest = true;
    w.Update();
    w.Draw();
  }
  plat::image::Image shot;
  ASSERT_TRUE(gl.ReadShot(shot));
  EXPECT_EQ(shot.width, 640);
}

}  // namespace
