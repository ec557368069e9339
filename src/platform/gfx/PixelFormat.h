#pragma once
// Texel packing for the texture formats the device offers. Packing keeps the high bits of
// each 8-bit component; unpacking widens an n-bit component v to v * 255 / (2^n - 1) with
// integer division (so a 5-bit 3 reads as 24).
#include <cstdint>

#include "platform/gfx/D3DTypes.h"

namespace plat::gfx {

// Bytes per texel; 0 for formats that cannot be locked as colour.
uint32_t BytesPerPixel(D3DFORMAT format);
// Reads one texel as 0xAARRGGBB.
uint32_t UnpackArgb(D3DFORMAT format, const uint8_t* texel);
// Writes one texel from 0xAARRGGBB.
void PackArgb(D3DFORMAT format, uint8_t* texel, uint32_t argb);
// Widens an n-bit component to 8 bits by the integer rule above.
constexpr uint32_t ExpandBits(uint32_t v, uint32_t bits) { return v * 255u / ((1u << bits) - 1u); }

}  // namespace plat::gfx
