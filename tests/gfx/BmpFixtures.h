#pragma once
// Builds small BMP files byte by byte, so header faults can be made on purpose.
#include <cstdint>
#include <cstring>
#include <vector>

namespace bmpfix {

struct Layout {
  int32_t width = 2, height = 2;
  uint16_t bitCount = 24;
  uint32_t infoSize = 40;
  uint32_t compression = 0;
  int32_t dataOffsetDelta = 0;  // added to the correct pixel offset
  size_t cutBytes = 0;          // dropped from the end of the file
};

inline void Put(std::vector<uint8_t>& b, size_t at, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// pixels: ARGB, top row first, width*|height| entries. 8-bit files use a palette where
// entry i is the i-th distinct colour of `pixels` (at most 256).
inline std::vector<uint8_t> Make(const Layout& s, const std::vector<uint32_t>& pixels) {
  const int32_t w = s.width, h = s.height < 0 ? -s.height : s.height;
  const uint32_t bpp = s.bitCount / 8 ? s.bitCount / 8 : 1;
  const uint32_t stride = (static_cast<uint32_t>(w > 0 ? w : 1) * s.bitCount / 8 + 3) & ~3u;
  std::vector<uint32_t> palette;
  const size_t paletteBytes = s.bitCount == 8 ? 1024 : 0;
  const size_t offset = 14 + s.infoSize + paletteBytes;
  const size_t rowsStored = h > 64 ? 1 : static_cast<size_t>(h);  // giant heights carry no data
  std::vector<uint8_t> b(offset + stride * rowsStored, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, static_cast<uint32_t>(b.size()), 4);
  Put(b, 10, static_cast<uint32_t>(static_cast<int64_t>(offset) + s.dataOffsetDelta), 4);
  Put(b, 14, s.infoSize, 4);
  Put(b, 18, static_cast<uint32_t>(s.width), 4);
  Put(b, 22, static_cast<uint32_t>(s.height), 4);
  Put(b, 26, 1, 2);
  Put(b, 28, s.bitCount, 2);
  Put(b, 30, s.compression, 4);
  if (w > 0 && h <= 64) {
    for (int32_t y = 0; y < h; ++y) {
      const int32_t storedRow = s.height < 0 ? y : h - 1 - y;
      uint8_t* row = b.data() + offset + static_cast<size_t>(storedRow) * stride;
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t c = pixels[static_cast<size_t>(y) * w + x];
        uint8_t* p = row + static_cast<size_t>(x) * bpp;
        if (s.bitCount == 8) {
          size_t i = 0;
          while (i < palette.size() && palette[i] != c) ++i;
          if (i == palette.size()) palette.push_back(c);
          p[0] = static_cast<uint8_t>(i);
        } else if (s.bitCount == 16) {
          const uint32_t v = (((c >> 19) & 31) << 10) | (((c >> 11) & 31) << 5) | ((c >> 3) & 31);
          Put(b, static_cast<size_t>(p - b.data()), v, 2);
        } else {
          Put(b, static_cast<size_t>(p - b.data()), c, static_cast<int>(bpp));
        }
      }
    }
    for (size_t i = 0; i < palette.size(); ++i) Put(b, 14 + s.infoSize + i * 4, palette[i] & 0xFFFFFF, 4);
  }
  b.resize(b.size() - std::min(s.cutBytes, b.size()));
  return b;
}

}  // namespace bmpfix
