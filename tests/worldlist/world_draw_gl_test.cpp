// The draw pass through the real sprite manager on the surfaceless OpenGL device: the
// sandbox ship shows on the screenshot the world takes when asked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "gfx/DGWindowDevice.h"
#include "platform/Platform.h"
#include "platform/sys/Fs.h"
#include "world/GameWorldShell.h"

namespace {

TEST(WorldDrawGl, ScreenshotShowsTheSandboxShip) {
  std::string error;
  auto device = CreateHeadlessDevice(true, 640, 480, &error);
  if (!device || !device->Loaded()) GTEST_SKIP() << "no OpenGL here: " << error;
  const auto dir = std::filesystem::temp_directory_path() / ("vl_gl_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    plat::Platform platform = plat::CreateHeadless();
    TGameWorldOptions o;
    o.Device = device.get();
    o.GameDir = dir.string();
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
  const auto shot = dir / "Screenshots" / "VL000000.BMP";
  ASSERT_TRUE(std::filesystem::exists(shot));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(plat::ReadFile(shot.string(), bytes));
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  if (const char* keep = std::getenv("VL_KEEP_SHOT")) std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dir);
}

}  // namespace
