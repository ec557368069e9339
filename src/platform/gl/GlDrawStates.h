#pragma once
// The device states the OpenGL device's draws are made from, seen by reference.
#include <array>
#include <cstdint>

#include "platform/gfx/Device.h"

namespace plat::gfx {

// Texture stages the shader variants copy, one GL texture unit each.
constexpr uint32_t kGlStages = 4;

// The device's states as they stand at a draw; made on the stack when a draw needs them.
struct GlDrawStates {
  using RenderStates = std::array<uint32_t, kRenderStateCount>;
  using StageStates = std::array<std::array<uint32_t, kTextureStageStateCount>, kMaxTextureStages>;
  using SamplerStates = std::array<std::array<uint32_t, kSamplerStateCount>, kMaxTextureStages>;
  using StageTextures = std::array<TexturePtr, kMaxTextureStages>;

  const RenderStates& rs;
  const StageStates& tss;
  const SamplerStates& ss;
  const StageTextures& textures;
  const D3DMATRIX& world;
  const D3DMATRIX& view;
  const D3DMATRIX& projection;
  const D3DVIEWPORT9& viewport;
  const D3DMATERIAL9& material;
  const std::array<D3DLIGHT9, 8>& lights;
  const std::array<bool, 8>& lightEnabled;
  uint32_t fvf;
};

}  // namespace plat::gfx
