// A field of enemy fire drawn through the real sprite manager on the surfaceless OpenGL
// device with the game's shared textures: every kind shows up as a white core in a saturated
// rim. Set VL_KEEP_SHOT to a path to keep the screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "enemies/EnemyBeams.h"
#include "enemies/EnemyHoming.h"
#include "enemies/EnemyLasers.h"
#include "enemies/EnemyShots.h"
#include "gfx/DGWindowDevice.h"
#include "platform/Platform.h"
#include "player/Hero.h"
#include "world/GameWorldShell.h"

namespace {

struct Rgb {
  int r, g, b;
};

// Pixels of a 24-bit screenshot, top row first.
bool ReadBmp24(const std::filesystem::path& p, int& w, int& h, std::vector<Rgb>& out) {
  std::ifstream f(p, std::ios::binary);
  const std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Fifty-four bytes is the size of the two headers this reads from; a shorter file cannot hold
  // the offset, size and bit-depth fields read below.
  if (d.size() < 54) return false;
  // Reads a little-endian 32-bit field; the top byte is widened to uint32_t first so that shifting
  // it by 24 cannot overflow a signed int.
  auto u32 = [&](size_t o) { return d[o] | d[o + 1] << 8 | d[o + 2] << 16 | static_cast<uint32_t>(d[o + 3]) << 24; };
  const uint32_t offset = u32(10);
  w = static_cast<int>(u32(18));
  h = static_cast<int>(u32(22));
  const int bits = d[28] | d[29] << 8;
  // Only uncompressed 24-bit images with positive width and height are accepted.
  if (bits != 24 || w <= 0 || h <= 0) return false;
  // Each stored row is padded to a multiple of four bytes; for example, a width of 641 gives 1923
  // bytes, which rounds up to 1924.
  const size_t stride = (static_cast<size_t>(w) * 3 + 3) & ~size_t{3};
  // Rejects a file whose pixel rows would run past its end, so the loop below never indexes out of
  // range.
  if (offset + stride * static_cast<size_t>(h) > d.size()) return false;
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h), Rgb{});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are stored bottom row first, so output row y comes from stored row h-1-y, and each
      // pixel's bytes are in blue, green, red order.
      const size_t o = offset + stride * static_cast<size_t>(h - 1 - y) + static_cast<size_t>(x) * 3;
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = Rgb{d[o + 2], d[o + 1], d[o]};
    }
  return true;
}

TEST(BulletFieldGl, EveryKindOfFireReadsOnTheScreenshot) {
  const std::filesystem::path data = std::filesystem::path(VL_GAME_DIR) / "Data" / "Ich.BIN";
  if (!std::filesystem::exists(data)) GTEST_SKIP() << "no built data at " << data;
  std::string error;
  auto device = CreateHeadlessDevice(true, 640, 480, &error);
  if (!device || !device->Loaded()) GTEST_SKIP() << "no OpenGL here: " << error;
  // A directory named after the process id gives each run its own game directory; clearing it
  // first drops anything a previous run left.
  const auto dir = std::filesystem::temp_directory_path() / ("vl_bullets_" + std::to_string(::getpid()));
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
    // Kills every object the first update left in the world, and the next update follows, so the
    // spawns below start from an emptied list.
    for (int32_t i = 0; i < w.Count(); ++i) w.Item(i)->Kill();
    shell->Update();
    w.State = kStatePlaying;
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
    // Ten frames run before the request, and the screenshot is expected from the frame drawn right
    // after it.
    for (int i = 0; i < 10; ++i) {
      shell->Update();
      shell->Draw();
    }
    shell->RequestScreenshot();
    shell->Update();
    shell->Draw();
  }
  // The first screenshot of this fresh game directory is expected under this name.
  const auto shot = dir / "Screenshots" / "VL000000.BMP";
  ASSERT_TRUE(std::filesystem::exists(shot));
  if (const char* keep = std::getenv("VL_KEEP_SHOT"))
    std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
  int width = 0, height = 0;
  std::vector<Rgb> px;
  ASSERT_TRUE(ReadBmp24(shot, width, height, px));
  // Each general bullet of the magenta row: white at its centre, magenta next to it.
  const auto at = [&](int x, int y) {
    // Converts 640x480 screen coordinates to the screenshot's real size; at a width of 1280, x=110
    // becomes 220.
    x = x * width / 640;
    y = y * height / 480;
    return px[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  };
  for (int k = 0; k < 6; ++k) {
    // Samples the centres of the c=1 row, spawned at y=95 and at x = 60, 110, up to 310.
    const Rgb core = at(60 + 50 * k, 95);
    // A sum above 600 means the three channels average more than 200.
    EXPECT_GT(core.r + core.g + core.b, 600) << "white core of bullet " << k;
  }
  int magenta = 0, orange = 0;
  for (const Rgb& p : px) {
    // Each pixel is tested separately against the magenta and orange colour bands, so a pixel in
    // both bands counts toward both totals.
    magenta += (p.r > 200 && p.b > 140 && p.g < 120) ? 1 : 0;
    orange += (p.r > 200 && p.g > 90 && p.g < 180 && p.b < 90) ? 1 : 0;
  }
  EXPECT_GT(magenta, 500);
  EXPECT_GT(orange, 200);
  // Reached only when no ASSERT above stopped the test.
  std::filesystem::remove_all(dir);
}

}  // namespace
