/*
 * Checks the BMP reader and writers: files from another program must decode to known pixels,
 * written images must read back unchanged, and damaged headers must be refused by both the header
 * parser and the full reader. Tests edit header fields in place at their BMP offsets: 10 pixel
 * offset, 14 info header size, 18 width, 22 height, 28 bit count, 30 compression and 46 colours
 * used, with pixels at 54 after a 40-byte info header.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/Bmp.h"
#include "platform/sys/Fs.h"

using plat::image::BmpHeader;
using plat::image::Image;

namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
  std::vector<uint8_t> bytes;
  // A failed read is recorded against the test but still returns the empty vector, which ReadBmp
  // then rejects, so a missing fixture fails loudly rather than crashing.
  EXPECT_TRUE(plat::ReadFile(std::string(VL_SOURCE_DIR) + "/tests/fixtures/image/" + name, bytes)) << name;
  return bytes;
}

// Copies the value's bytes in host order; BMP fields are little-endian, so these edits land as
// intended on a little-endian machine.
void Put32(std::vector<uint8_t>& f, size_t at, uint32_t v) { std::memcpy(f.data() + at, &v, 4); }
void Put16(std::vector<uint8_t>& f, size_t at, uint16_t v) { std::memcpy(f.data() + at, &v, 2); }

// Every channel depends on x or y, so swapped rows or columns change the pixels, and alpha varies
// so the 24-bit writer's loss of alpha is visible.
Image Sample(int w, int h) {
  Image img{w, h, {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.pixels.push_back(static_cast<uint32_t>((x * 37 + y * 11) & 0xFF) << 24 | (x * 50u) << 16 | (y * 60u) << 8 |
                           ((x ^ y) & 0xFF));
  return img;
}

// Files written by another program, with its own header sizes and padding.
TEST(BmpRead, ImageMagickFiles) {
  Image img;
  std::string err;
  // 5 x 3, 24-bit, 124-byte info header, bottom-up, rows padded to 16 bytes.
  ASSERT_TRUE(plat::image::ReadBmp(Fixture("magick24.bmp"), img, &err)) << err;
  ASSERT_EQ(img.width, 5);
  ASSERT_EQ(img.height, 3);
  // A 24-bit file carries no alpha, so every pixel comes back with 0xFF in the top byte.
  EXPECT_EQ(img.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(img.At(4, 0), 0xFF00FF00u);
  EXPECT_EQ(img.At(0, 2), 0xFF0000FFu);
  EXPECT_EQ(img.At(4, 2), 0xFFFFFFFFu);
  // Row 1 sits between the two padded rows, so reading it right shows the reader skips the one
  // padding byte after each row's 15 bytes of pixels.
  EXPECT_EQ(img.At(2, 1), 0xFF102030u);

  // 3 x 20, 8-bit palettised red-to-blue gradient.
  ASSERT_TRUE(plat::image::ReadBmp(Fixture("magick8.bmp"), img, &err)) << err;
  // Three one-byte indices per row are padded to 4 bytes, and each index is looked up in the
  // palette.
  ASSERT_EQ(img.width, 3);
  ASSERT_EQ(img.height, 20);
  EXPECT_EQ(img.At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(img.At(2, 6), 0xFFAE0051u);
  EXPECT_EQ(img.At(2, 19), 0xFF0000FFu);
}

TEST(BmpWrite, RoundTripAndDeterministic) {
  // The widths give 24-bit rows of 3, 6, 9, 15 and 192 bytes, so every padding amount from 0 to 3
  // bytes is exercised.
  for (int w : {1, 2, 3, 5, 64}) {
    Image src = Sample(w, 7);
    auto b32 = plat::image::WriteBmp32(src);
    auto b24 = plat::image::WriteBmp24(src);
    // Writing the same image twice must give identical bytes.
    EXPECT_EQ(b32, plat::image::WriteBmp32(src));
    Image back;
    std::string err;
    ASSERT_TRUE(plat::image::ReadBmp(b32, back, &err)) << err;
    EXPECT_EQ(back.pixels, src.pixels) << "width " << w;
    ASSERT_TRUE(plat::image::ReadBmp(b24, back, &err)) << err;
    for (size_t i = 0; i < src.pixels.size(); ++i)
      ASSERT_EQ(back.pixels[i], src.pixels[i] | 0xFF000000u) << "width " << w << " pixel " << i;
    BmpHeader h;
    ASSERT_TRUE(plat::image::ReadBmpHeader(b24, h, &err));
    EXPECT_EQ(h.rowStride % 4, 0u);
    // For width 5 the 15 bytes of pixels round up to a stride of 16.
    EXPECT_GE(h.rowStride, static_cast<uint32_t>(3 * w));
  }
}

TEST(BmpRead, TopDownRowsAreFlipped) {
  Image src = Sample(4, 3);
  auto f = plat::image::WriteBmp32(src);
  // Reverse the stored rows and mark the file top-down: same image.
  const size_t off = 54, stride = 16;
  std::vector<uint8_t> flipped(f);
  for (int r = 0; r < 3; ++r) std::memcpy(&flipped[off + r * stride], &f[off + (2 - r) * stride], stride);
  // A negative height marks the rows as stored top first.
  Put32(flipped, 22, static_cast<uint32_t>(-3));
  Image back;
  ASSERT_TRUE(plat::image::ReadBmp(flipped, back, nullptr));
  EXPECT_EQ(back.pixels, src.pixels);
}

TEST(BmpRead, DamagedHeadersAreRejected) {
  const std::vector<uint8_t> good = plat::image::WriteBmp24(Sample(6, 4));
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // Each case damages its own copy of a valid 6 x 4 24-bit file; the bit-field case sets 32 bits
  // with compression 3 and a red mask with a gap in it.
  const Case cases[] = {
      {"empty file", [](auto& f) { f.clear(); }},
      {"wrong signature", [](auto& f) { f[0] = 'X'; }},
      {"cut inside info header", [](auto& f) { f.resize(30); }},
      {"bit count 12", [](auto& f) { Put16(f, 28, 12); }},
      {"bit count 0", [](auto& f) { Put16(f, 28, 0); }},
      {"width -5", [](auto& f) { Put32(f, 18, static_cast<uint32_t>(-5)); }},
      {"width 0", [](auto& f) { Put32(f, 18, 0); }},
      {"height 1000000", [](auto& f) { Put32(f, 22, 1000000); }},
      {"height INT_MIN", [](auto& f) { Put32(f, 22, 0x80000000u); }},
      {"pixel data cut short", [](auto& f) { f.resize(f.size() - 20); }},
      {"pixel offset past end", [](auto& f) { Put32(f, 10, 0xFFFFFFF0u); }},
      {"pixel offset inside header", [](auto& f) { Put32(f, 10, 20); }},
      {"RLE compression", [](auto& f) { Put32(f, 30, 1); }},
      {"info header larger than file", [](auto& f) { Put32(f, 14, 100000); }},
      {"core (12-byte) header", [](auto& f) { Put32(f, 14, 12); }},
      {"8-bit with palette past end", [](auto& f) { Put16(f, 28, 8); f.resize(100); }},
      {"8-bit with 300 colours", [](auto& f) { Put16(f, 28, 8); Put32(f, 46, 300); }},
      {"bit-field mask not contiguous", [](auto& f) { Put16(f, 28, 32); Put32(f, 30, 3); Put32(f, 54, 0x00F0F000); }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> f = good;
    c.damage(f);
    BmpHeader h;
    Image img;
    std::string err;
    EXPECT_FALSE(plat::image::ReadBmpHeader(f, h, &err)) << c.name;
    // Only the header parser is given an error string, and it must fill it; ReadBmp must also
    // accept a null error pointer.
    EXPECT_FALSE(err.empty()) << c.name;
    EXPECT_FALSE(plat::image::ReadBmp(f, img, nullptr)) << c.name;
  }
}

TEST(BmpRead, LargerInfoHeaderAndSixteenBit) {
  // A 108-byte info header: pixels are found through the stored pixel offset.
  Image src = Sample(3, 2);
  auto f = plat::image::WriteBmp24(src);
  std::vector<uint8_t> big(f.begin(), f.begin() + 54);
  big.resize(14 + 108, 0);
  big.insert(big.end(), f.begin() + 54, f.end());
  Put32(big, 14, 108);
  // The pixels now start at 122, not 54, so a reader that assumed 54 would read the zero padding
  // as pixels.
  Put32(big, 10, 14 + 108);
  Image back;
  std::string err;
  ASSERT_TRUE(plat::image::ReadBmp(big, back, &err)) << err;
  EXPECT_EQ(back.At(2, 1), src.At(2, 1) | 0xFF000000u);

  // 16-bit 5-5-5: 2 x 1, white and pure red.
  std::vector<uint8_t> s(54 + 4, 0);
  s[0] = 'B';
  s[1] = 'M';
  Put32(s, 10, 54);
  Put32(s, 14, 40);
  Put32(s, 18, 2);
  Put32(s, 22, 1);
  Put16(s, 26, 1);
  Put16(s, 28, 16);
  // All three 5-bit fields at 31 must widen to 255, giving opaque white.
  Put16(s, 54, 0x7FFF);
  // Only the red field, bits 10 to 14, is set.
  Put16(s, 56, 0x7C00);
  ASSERT_TRUE(plat::image::ReadBmp(s, back, &err)) << err;
  EXPECT_EQ(back.At(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(back.At(1, 0), 0xFFFF0000u);
}

}  // namespace
