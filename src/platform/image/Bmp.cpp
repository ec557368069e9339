/*
 * Decodes BMP files into 0xAARRGGBB images and encodes images as uncompressed 24- or 32-bit BMP.
 * Parse is the single gate for reading: it checks every header field against the buffer length and
 * fills a Layout with the header, the palette position and the per-channel bit masks.
 * ReadBmpHeader returns that header as is, and ReadBmp walks the pixels row by row relying on
 * Parse's bounds checks. Write emits a fixed 54-byte header followed by zero-padded bottom-up
 * rows, and SaveBmpFile hands the bytes to the atomic file writer.
 */
#include "platform/image/Bmp.h"

#include <cstring>

#include "platform/sys/Fs.h"

namespace plat::image {
namespace {

// Largest width or height accepted, which keeps width*bpp and the pixel count small.
constexpr int kMaxSide = 8192;
// Header sizes and compression codes as stored in the file; 40 is the smallest info header
// accepted.
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

// Little-endian reads; the caller must already know that at+1 (or at+3) lies inside f.
uint16_t U16(std::span<const uint8_t> f, size_t at) { return static_cast<uint16_t>(f[at] | (f[at + 1] << 8)); }
uint32_t U32(std::span<const uint8_t> f, size_t at) {
  return static_cast<uint32_t>(f[at]) | (static_cast<uint32_t>(f[at + 1]) << 8) |
         (static_cast<uint32_t>(f[at + 2]) << 16) | (static_cast<uint32_t>(f[at + 3]) << 24);
}

// Stores the reason only when the caller asked for one, and returns false so callers can return
// Fail(...) directly.
bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// One colour channel described by a bit mask (16- and 32-bit pixels).
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint32_t max = 0;  // mask >> shift

  // The shift is the lowest set bit, so 0x03E0 gives shift 5 and max 31. A zero mask leaves max 0,
  // which Get treats as an absent channel.
  static Channel From(uint32_t mask) {
    Channel c;
    c.mask = mask;
    if (!mask) return c;
    while (!((mask >> c.shift) & 1u)) ++c.shift;
    c.max = mask >> c.shift;
    return c;
  }
  // The channel scaled to 0..255; `absent` when the mask is empty.
  uint32_t Get(uint32_t px, uint32_t absent) const {
    if (!max) return absent;
    // Rescales with rounding: for a 5-bit channel (max 31), a raw 16 gives (16*255+15)/31 = 132
    // and a raw 31 gives 255.
    return (((px & mask) >> shift) * 255u + max / 2) / max;
  }
  // True when the set bits form one run, so max is 2^k-1. For example, 0x0F0F gives max 0xF0F, and
  // 0xF0F & 0xF10 is non-zero, so it fails. An absent channel (max 0) passes.
  bool Contiguous() const { return (max & (max + 1)) == 0; }
};

// What ReadBmp needs beyond the public header: where the palette lies and how to unpack 16- and
// 32-bit pixels.
struct Layout {
  BmpHeader header;
  uint32_t compression = kBiRgb;
  uint32_t paletteOffset = 0;
  uint32_t paletteCount = 0;
  Channel r, g, b, a;
};

bool Parse(std::span<const uint8_t> f, Layout& L, std::string* error) {
  // 18 bytes are needed to read the info header size at offset 14.
  if (f.size() < kFileHeaderSize + 4 || f[0] != 'B' || f[1] != 'M') return Fail(error, "not a BMP file");
  const uint32_t infoSize = U32(f, 14);
  // With infoSize at least 40 and fitting after the file header, every fixed field up to offset 54
  // (compression, clrUsed at 46) lies inside f.
  if (infoSize < kInfoHeaderSize || infoSize > f.size() - kFileHeaderSize)
    return Fail(error, "unsupported or truncated BMP info header");
  BmpHeader& h = L.header;
  const int32_t w = static_cast<int32_t>(U32(f, 18));
  const int32_t hh = static_cast<int32_t>(U32(f, 22));
  // A negative height marks top-down rows; rejecting values below -kMaxSide also keeps the
  // negation below from overflowing.
  if (w <= 0 || w > kMaxSide || hh == 0 || hh < -kMaxSide || hh > kMaxSide)
    return Fail(error, "BMP size out of range");
  h.width = w;
  h.height = hh < 0 ? -hh : hh;
  h.bottomUp = hh > 0;
  if (U16(f, 26) != 1) return Fail(error, "BMP plane count is not 1");
  h.bitsPerPixel = U16(f, 28);
  L.compression = U32(f, 30);
  const uint32_t clrUsed = U32(f, 46);
  const int bpp = h.bitsPerPixel;
  if (bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return Fail(error, "unsupported BMP bit count");

  // Uncompressed 16-bit pixels are 5-5-5, and 32-bit pixels are BGRA with alpha in the top byte;
  // 8- and 24-bit pixels need no masks.
  if (L.compression == kBiRgb) {
    if (bpp == 16) {
      L.r = Channel::From(0x7C00);
      L.g = Channel::From(0x03E0);
      L.b = Channel::From(0x001F);
    } else if (bpp == 32) {
      L.r = Channel::From(0x00FF0000);
      L.g = Channel::From(0x0000FF00);
      L.b = Channel::From(0x000000FF);
      L.a = Channel::From(0xFF000000);
    }
  } else if ((L.compression == kBiBitfields || L.compression == kBiAlphaBitfields) && (bpp == 16 || bpp == 32)) {
    // Masks follow a 40-byte header, or sit inside a larger one at the same place.
    const uint32_t masks = L.compression == kBiAlphaBitfields ? 4 : 3;
    // Only the three or four masks read here are checked; a fourth mask read because infoSize >=
    // 56 lies inside the info header, which is already known to fit.
    if (kFileHeaderSize + kInfoHeaderSize + 4 * masks > f.size()) return Fail(error, "BMP colour masks cut off");
    const size_t at = kFileHeaderSize + kInfoHeaderSize;
    L.r = Channel::From(U32(f, at));
    L.g = Channel::From(U32(f, at + 4));
    L.b = Channel::From(U32(f, at + 8));
    // Alpha comes from a fourth mask when the compression says so, or when the header is long
    // enough to hold one.
    const bool hasAlpha = masks == 4 || infoSize >= 56;
    L.a = Channel::From(hasAlpha ? U32(f, at + 12) : 0);
    for (const Channel* c : {&L.r, &L.g, &L.b, &L.a})
      if (!c->Contiguous() || (bpp == 16 && c->mask > 0xFFFF)) return Fail(error, "bad BMP colour mask");
  } else {
    return Fail(error, "compressed BMP files are not supported");
  }

  if (bpp == 8) {
    // A clrUsed of 0 means a full 256-entry palette.
    L.paletteCount = clrUsed == 0 ? 256 : clrUsed;
    if (L.paletteCount > 256) return Fail(error, "BMP palette larger than 256 colours");
    // The palette follows the info header, whatever its size.
    L.paletteOffset = kFileHeaderSize + infoSize;
    if (L.compression == kBiBitfields) L.paletteOffset += 12;
    // Each palette entry takes 4 bytes.
    if (static_cast<uint64_t>(L.paletteOffset) + 4ull * L.paletteCount > f.size())
      return Fail(error, "BMP palette cut off");
  }

  h.pixelOffset = U32(f, 10);
  // Rows are padded to 4 bytes: width 3 at 24 bpp gives (72+31)/32*4 = 12 bytes per row, of which
  // rowBytes = 9 hold pixels.
  h.rowStride = static_cast<uint32_t>(((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4);
  const uint64_t rowBytes = (static_cast<uint64_t>(w) * bpp + 7) / 8;
  // The last row need not carry its padding, so the size required is height-1 full strides plus
  // one unpadded row.
  const uint64_t need = static_cast<uint64_t>(h.rowStride) * (h.height - 1) + rowBytes;
  // Pixels may not overlap the headers and must fit wholly after pixelOffset; the subtraction
  // cannot wrap because pixelOffset <= size is tested first.
  if (h.pixelOffset < kFileHeaderSize + infoSize || h.pixelOffset > f.size() || need > f.size() - h.pixelOffset)
    return Fail(error, "BMP pixel data cut off");
  return true;
}

void PutU16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Always writes a positive height (bottom-up), BI_RGB and no palette, so the pixels start right
// after the 54 header bytes.
std::vector<uint8_t> Write(const Image& img, int bpp) {
  const uint32_t stride = static_cast<uint32_t>(((img.width * bpp + 31) / 32) * 4);
  const uint32_t pixelBytes = stride * static_cast<uint32_t>(img.height);
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize;
  std::vector<uint8_t> o;
  o.reserve(offset + pixelBytes);
  o.push_back('B');
  o.push_back('M');
  // File size, two reserved words, then the offset to the pixels.
  PutU32(o, offset + pixelBytes);
  PutU32(o, 0);
  PutU32(o, offset);
  PutU32(o, kInfoHeaderSize);
  PutU32(o, static_cast<uint32_t>(img.width));
  PutU32(o, static_cast<uint32_t>(img.height));  // bottom-up
  PutU16(o, 1);
  PutU16(o, static_cast<uint16_t>(bpp));
  PutU32(o, kBiRgb);
  PutU32(o, pixelBytes);
  PutU32(o, 2835);  // 72 dpi
  PutU32(o, 2835);
  // No palette colours are used and none are marked important.
  PutU32(o, 0);
  PutU32(o, 0);
  // Rows go out bottom row first to match the positive height. Each pixel is stored B, G, R and,
  // at 32 bpp, A, taken from the low bytes of 0xAARRGGBB.
  for (int y = img.height - 1; y >= 0; --y) {
    const size_t rowStart = o.size();
    for (int x = 0; x < img.width; ++x) {
      const uint32_t p = img.At(x, y);
      o.push_back(static_cast<uint8_t>(p));
      o.push_back(static_cast<uint8_t>(p >> 8));
      o.push_back(static_cast<uint8_t>(p >> 16));
      if (bpp == 32) o.push_back(static_cast<uint8_t>(p >> 24));
    }
    // Pads the row with zero bytes up to the 4-byte stride.
    o.resize(rowStart + stride, 0);
  }
  return o;
}

}  // namespace

// Parses into a scratch Layout, so out is written only on success.
bool ReadBmpHeader(std::span<const uint8_t> file, BmpHeader& out, std::string* error) {
  Layout L;
  if (!Parse(file, L, error)) return false;
  out = L.header;
  return true;
}

bool ReadBmp(std::span<const uint8_t> file, Image& out, std::string* error) {
  Layout L;
  if (!Parse(file, L, error)) return false;
  const BmpHeader& h = L.header;
  // Every index has an entry: indices at or past paletteCount read as opaque black, so an 8-bit
  // index needs no range check.
  uint32_t palette[256];
  for (uint32_t i = 0; i < 256; ++i) {
    palette[i] = 0xFF000000u;
    // Entries are stored B, G, R, reserved; the reserved byte is dropped and alpha is forced to
    // 0xFF.
    if (i < L.paletteCount) palette[i] |= U32(file, L.paletteOffset + 4 * i) & 0x00FFFFFFu;
  }
  Image img;
  img.width = h.width;
  img.height = h.height;
  img.pixels.resize(static_cast<size_t>(h.width) * h.height);
  for (int y = 0; y < h.height; ++y) {
    // Image rows run top first, so for a bottom-up file, image row 0 is the last file row.
    const int fileRow = h.bottomUp ? h.height - 1 - y : y;
    const uint8_t* row = file.data() + h.pixelOffset + static_cast<size_t>(fileRow) * h.rowStride;
    uint32_t* dst = &img.pixels[static_cast<size_t>(y) * h.width];
    for (int x = 0; x < h.width; ++x) {
      switch (h.bitsPerPixel) {
        case 8:
          dst[x] = palette[row[x]];
          break;
        case 24: {
          const uint8_t* p = row + 3 * x;
          // 24-bit pixels are stored B, G, R.
          dst[x] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
          break;
        }
        default: {
          const uint8_t* p = row + (h.bitsPerPixel / 8) * x;
          // Reads two bytes (16 bpp) or four (32 bpp), little-endian; each mask then extracts and
          // rescales its channel, and a missing alpha mask gives 255.
          const uint32_t v = h.bitsPerPixel == 16 ? static_cast<uint32_t>(p[0] | (p[1] << 8))
                                                  : (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) |
                                                        (uint32_t{p[1]} << 8) | p[0];
          dst[x] = (L.a.Get(v, 255) << 24) | (L.r.Get(v, 0) << 16) | (L.g.Get(v, 0) << 8) | L.b.Get(v, 0);
        }
      }
    }
  }
  // out is replaced only once the whole image has decoded.
  out = std::move(img);
  return true;
}

std::vector<uint8_t> WriteBmp24(const Image& image) { return Write(image, 24); }
std::vector<uint8_t> WriteBmp32(const Image& image) { return Write(image, 32); }

bool SaveBmpFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  return plat::WriteFileAtomic(path, bytes.data(), bytes.size());
}

}  // namespace plat::image
