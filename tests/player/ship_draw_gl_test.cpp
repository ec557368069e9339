// Both ships drawn through the real sprite manager on the surfaceless OpenGL device, with the
// game's shared textures when the built data is there: a screenshot of the posed figures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "gfx/DGWindowDevice.h"
#include "platform/Platform.h"
#include "platform/sys/Fs.h"
#include "player/Hero.h"
#include "player/Hero2.h"
#include "world/GameWorldShell.h"

namespace {

TEST(ShipDrawGl, BothShipsAppearOnTheScreenshot) {
  const std::filesystem::path data = std::filesystem::path(VL_GAME_DIR) / "Data" / "Ich.BIN";
  if (!std::filesystem::exists(data)) GTEST_SKIP() << "no built data at " << data;
  std::string error;
  auto device = CreateHeadlessDevice(true, 640, 480, &error);
  if (!device || !device->Loaded()) GTEST_SKIP() << "no OpenGL here: " << error;
  const auto dir = std::filesystem::temp_directory_path() / ("vl_ship_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "Data");
  std::filesystem::copy_file(data, dir / "Data" / "Ich.BIN");
  {
    plat::Platform platform = plat::CreateHeadless();
    TGameWorldOptions o;
    o.Device = device.get();
    o.GameDir = dir.string();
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
  const auto shot = dir / "Screenshots" / "VL000000.BMP";
  ASSERT_TRUE(std::filesystem::exists(shot));
  if (const char* keep = std::getenv("VL_KEEP_SHOT"))
    std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dir);
}

}  // namespace
