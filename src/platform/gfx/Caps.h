#pragma once
// Device capabilities. The GL and the null devices report the same constant set, so that
// every choice the game makes from the caps comes out identical with and without a GPU.
#include <cstdint>

#include "platform/gfx/D3DTypes.h"

namespace plat::gfx {

struct Caps {
  D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
  uint32_t DevCaps = 0;
  uint32_t PrimitiveMiscCaps = 0;
  uint32_t TextureCaps = 0;
  uint32_t TextureOpCaps = 0;
  uint32_t MaxTextureWidth = 0, MaxTextureHeight = 0;
  uint32_t MaxTextureBlendStages = 0, MaxSimultaneousTextures = 0;
  uint32_t MaxActiveLights = 0, MaxStreams = 0;
  uint32_t MaxPrimitiveCount = 0, MaxVertexIndex = 0;
};

// The caps of our devices: hardware T&L, blend operations, bump mapping, 8 stages, any
// texture size up to maxTextureSize (clamped to 4096).
Caps StandardCaps(uint32_t maxTextureSize);

}  // namespace plat::gfx
