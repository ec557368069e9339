// The sprite lab drawn by the OpenGL device at 320 x 240, compared with its golden image.
// Skips cleanly where no surfaceless OpenGL context can be made.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "spritelab/SpriteLab.h"
#include "platform/image/Bmp.h"

namespace {

// Reads a PNG with cairo into one 32-bit value per pixel, row by row, and forces the top byte to
// 0xFF so alpha never counts in comparisons. If the file cannot be read, W and H are left as
// passed and the vector is empty.
std::vector<uint32_t> LoadPng(const std::string& Path, int& W, int& H) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(Path.c_str());
  std::vector<uint32_t> px;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    W = cairo_image_surface_get_width(s);
    H = cairo_image_surface_get_height(s);
    // Rows may be padded, so each row is found through the stride and not through W × 4.
    const int stride = cairo_image_surface_get_stride(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        uint32_t v;
        std::memcpy(&v, data + y * stride + x * 4, 4);
        px.push_back(v | 0xFF000000u);
      }
  }
  cairo_surface_destroy(s);
  return px;
}

// Writes an RGB24 surface, so the top byte of each value is ignored. Flushing before writing the
// data and marking it dirty afterwards is what cairo requires for direct pixel access.
void SavePng(const std::string& Path, const std::vector<uint32_t>& Px, int W, int H) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_surface_flush(s);
  uint8_t* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < H; ++y) std::memcpy(data + y * stride, Px.data() + y * W, static_cast<size_t>(W) * 4);
  cairo_surface_mark_dirty(s);
  cairo_surface_write_to_png(s, Path.c_str());
  cairo_surface_destroy(s);
}

TEST(SpriteLab, MatchesTheGoldenImage) {
  TSpriteLabOptions o;
  o.Frames = 100;
  o.ScreenshotPath = "sprite_lab_actual.bmp";
  std::remove(o.ScreenshotPath.c_str());
  std::string err;
  if (!RunSpriteLabHeadless(320, 240, o, &err)) {
    // Only an error that begins with "no surfaceless" skips the test; any other failure fails it.
    if (err.rfind("no surfaceless", 0) == 0) GTEST_SKIP() << err;
    FAIL() << err;
  }
  std::ifstream f(o.ScreenshotPath, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(f), {}};
  plat::image::Image img;
  ASSERT_TRUE(plat::image::ReadBmp(bytes, img, &err)) << err;
  ASSERT_EQ(img.width, 320);
  ASSERT_EQ(img.height, 240);
  SavePng("sprite_lab_actual.png", img.pixels, 320, 240);

  const std::string golden = std::string(VL_SOURCE_DIR) + "/tests/tools/spritelab/golden/sprite_lab.png";
  // Setting VL_UPDATE_GOLDEN replaces the golden image with this run's image before the
  // comparison, so that run passes against itself.
  if (std::getenv("VL_UPDATE_GOLDEN")) SavePng(golden, img.pixels, 320, 240);
  int w = 0, h = 0;
  const auto want = LoadPng(golden, w, h);
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 240);
  // Rasterisers may differ by a unit or two along edges; a real change moves many pixels.
  int worst = 0, bad = 0;
  for (size_t i = 0; i < want.size(); ++i) {
    int diff = 0;
    // Compares only the blue, green and red bytes, keeping the largest channel difference for each
    // pixel.
    for (int sh = 0; sh < 24; sh += 8)
      diff = std::max(diff, std::abs(static_cast<int>((img.pixels[i] >> sh) & 255) - static_cast<int>((want[i] >> sh) & 255)));
    worst = std::max(worst, diff);
    bad += diff > 8;
  }
  // At most 1 pixel in 200 (384 of 76800) may differ by more than 8 in any channel.
  EXPECT_LE(bad, 320 * 240 / 200) << "largest channel difference " << worst;
}

}  // namespace
