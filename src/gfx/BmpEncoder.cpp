/*
 * Writes a BMP file into a byte vector: the two headers, then the pixel rows from the bottom up,
 * each padded to a multiple of four bytes.
 */
#include "gfx/BmpEncoder.h"

#include <cstddef>

namespace {
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
}  // namespace

std::vector<uint8_t> EncodeBmp(const DGImage& image, int bitCount) {
  const uint32_t bpp = bitCount == 32 ? 4 : 3;
  // Rounds up to 4 bytes: width 5 at 24 bits gives 15 + 3 = 18, masked to 16.
  const uint32_t stride = (image.Width * bpp + 3) & ~3u;
  const uint32_t imageSize = stride * image.Height;
  std::vector<uint8_t> b;
  b.reserve(54 + imageSize);
  b.push_back('B');
  b.push_back('M');
  Put32(b, 54 + imageSize);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, image.Width);
  Put32(b, image.Height);
  Put16(b, 1);
  Put16(b, bpp * 8);
  Put32(b, 0);
  Put32(b, imageSize);
  for (int i = 0; i < 4; ++i) Put32(b, 0);
  for (uint32_t row = image.Height; row-- > 0;) {
    const size_t start = b.size();
    for (uint32_t x = 0; x < image.Width; ++x) {
      const uint32_t c = image.Pixels[static_cast<size_t>(row) * image.Width + x];
      // Low byte first, so 0xAARRGGBB is written as blue, green, red, then alpha when 32 bits.
      b.push_back(static_cast<uint8_t>(c));
      b.push_back(static_cast<uint8_t>(c >> 8));
      b.push_back(static_cast<uint8_t>(c >> 16));
      if (bpp == 4) b.push_back(static_cast<uint8_t>(c >> 24));
    }
    while (b.size() - start < stride) b.push_back(0);
  }
  return b;
}
