/*
 * Converts single texels between the device's texture formats and 0xAARRGGBB words, and reports
 * the texel size of each format. UnpackArgb and PackArgb each switch on the format and touch only
 * the bytes at the given pointer, so callers step through rows by BytesPerPixel. Formats that have
 * no case unpack to 0 and pack nothing. 16-bit texels are read and written low byte first,
 * whatever the byte order of the host.
 */
#include "platform/gfx/PixelFormat.h"

#include <cstring>

namespace plat::gfx {
namespace {

// Each component must be at most 255; nothing is masked, so a larger value would spill into the
// next field.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
// Low byte first: the bytes {0x34, 0x12} read as 0x1234.
uint16_t Load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Store16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
// memcpy means the pointer needs no 4-byte alignment; the value comes out in host byte order.
uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

}  // namespace

// Depth formats are sized here as well; any format that is not listed gives 0.
uint32_t BytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_X8L8V8U8: case D3DFMT_Q8W8V8U8:
    case D3DFMT_V16U16: case D3DFMT_D32: case D3DFMT_D24S8: case D3DFMT_D24X8: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2: case D3DFMT_X4R4G4B4: case D3DFMT_A8P8: case D3DFMT_A8L8:
    case D3DFMT_V8U8: case D3DFMT_L6V5U5: case D3DFMT_D16: case D3DFMT_D16_LOCKABLE: return 2;
    case D3DFMT_R3G3B2: case D3DFMT_A8: case D3DFMT_P8: case D3DFMT_L8: case D3DFMT_A4L4: return 1;
    default: return 0;
  }
}

uint32_t UnpackArgb(D3DFORMAT format, const uint8_t* t) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return Load32(t);
    // The X byte carries no meaning, so alpha is forced to opaque.
    case D3DFMT_X8R8G8B8: return Load32(t) | 0xFF000000u;
    // Stored blue, green, red: t[0] is blue and t[2] is red.
    case D3DFMT_R8G8B8: return Argb(255, t[2], t[1], t[0]);
    case D3DFMT_R5G6B5: {
      uint32_t v = Load16(t);
      // Example: v = 0xF800 gives red 31, which widens to 255, with green and blue 0, so the
      // result is 0xFFFF0000.
      return Argb(255, ExpandBits(v >> 11, 5), ExpandBits((v >> 5) & 63, 6), ExpandBits(v & 31, 5));
    }
    case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: {
      uint32_t v = Load16(t);
      // The single alpha bit 15 becomes either 0 or 255.
      uint32_t a = format == D3DFMT_X1R5G5B5 ? 255 : ((v >> 15) & 1) * 255;
      return Argb(a, ExpandBits((v >> 10) & 31, 5), ExpandBits((v >> 5) & 31, 5), ExpandBits(v & 31, 5));
    }
    case D3DFMT_A4R4G4B4: case D3DFMT_X4R4G4B4: {
      uint32_t v = Load16(t);
      uint32_t a = format == D3DFMT_X4R4G4B4 ? 255 : ExpandBits(v >> 12, 4);
      return Argb(a, ExpandBits((v >> 8) & 15, 4), ExpandBits((v >> 4) & 15, 4), ExpandBits(v & 15, 4));
    }
    // Red is in bits 7..5, green in bits 4..2 and blue in bits 1..0; a full 2-bit blue of 3 widens
    // to 3 * 255 / 3 = 255.
    case D3DFMT_R3G3B2: return Argb(255, ExpandBits(t[0] >> 5, 3), ExpandBits((t[0] >> 2) & 7, 3), ExpandBits(t[0] & 3, 2));
    // t[0] holds the colour byte as in R3G3B2, and t[1] holds alpha.
    case D3DFMT_A8R3G3B2: return Argb(t[1], ExpandBits(t[0] >> 5, 3), ExpandBits((t[0] >> 2) & 7, 3), ExpandBits(t[0] & 3, 2));
    // Alpha-only texels read as black with that alpha.
    case D3DFMT_A8: return Argb(t[0], 0, 0, 0);
    case D3DFMT_L8: return Argb(255, t[0], t[0], t[0]);
    // t[0] is luminance, copied to all three colour channels, and t[1] is alpha.
    case D3DFMT_A8L8: return Argb(t[1], t[0], t[0], t[0]);
    // The low nibble is luminance and the high nibble is alpha: 0x3F gives luminance 255 and alpha
    // 3 * 255 / 15 = 51.
    case D3DFMT_A4L4: { uint32_t l = ExpandBits(t[0] & 15, 4); return Argb(ExpandBits(t[0] >> 4, 4), l, l, l); }
    // Also reached for the depth formats that BytesPerPixel sizes, which read as transparent
    // black.
    default: return 0;
  }
}

// Truncates each component to its high bits, so a round trip can change a value: red 0x80 packed
// into R5G6B5 becomes 16, which unpacks as 16 * 255 / 31 = 131.
void PackArgb(D3DFORMAT format, uint8_t* t, uint32_t c) {
  const uint32_t a = c >> 24, r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
  switch (format) {
    // Copied in host byte order; for X8R8G8B8 the alpha byte is written as given, and UnpackArgb
    // ignores it.
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: std::memcpy(t, &c, 4); break;
    case D3DFMT_R8G8B8: t[0] = static_cast<uint8_t>(b); t[1] = static_cast<uint8_t>(g); t[2] = static_cast<uint8_t>(r); break;
    case D3DFMT_R5G6B5: Store16(t, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)); break;
    // The unused top bit is written as 1.
    case D3DFMT_X1R5G5B5: Store16(t, 0x8000 | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)); break;
    // Alpha of 128 or more sets the alpha bit; anything lower clears it.
    case D3DFMT_A1R5G5B5: Store16(t, ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)); break;
    case D3DFMT_A4R4G4B4: Store16(t, ((a >> 4) << 12) | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4)); break;
    // The unused top nibble is written as all ones.
    case D3DFMT_X4R4G4B4: Store16(t, 0xF000 | ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4)); break;
    // The top 3 bits of red stay in bits 7..5, the top 3 of green go to bits 4..2 and the top 2 of
    // blue go to bits 1..0.
    case D3DFMT_R3G3B2: t[0] = static_cast<uint8_t>((r & 0xE0) | ((g >> 5) << 2) | (b >> 6)); break;
    case D3DFMT_A8R3G3B2: t[0] = static_cast<uint8_t>((r & 0xE0) | ((g >> 5) << 2) | (b >> 6)); t[1] = static_cast<uint8_t>(a); break;
    case D3DFMT_A8: t[0] = static_cast<uint8_t>(a); break;
    // Stores red alone as luminance; green and blue are dropped, with no weighting.
    case D3DFMT_L8: t[0] = static_cast<uint8_t>(r); break;
    case D3DFMT_A8L8: t[0] = static_cast<uint8_t>(r); t[1] = static_cast<uint8_t>(a); break;
    case D3DFMT_A4L4: t[0] = static_cast<uint8_t>(((a >> 4) << 4) | (r >> 4)); break;
    // The texel bytes are left untouched.
    default: break;
  }
}

}  // namespace plat::gfx
