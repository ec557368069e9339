#pragma once
// TSXStateRestorer, the cache of device states the scene sets: it remembers the last value
// sent for every render, texture-stage and sampler state so that repeated settings are not
// sent again. It starts (and restarts after a reset) with every value unknown.
#include <array>
#include <cstdint>

#include "platform/gfx/D3DTypes.h"

namespace plat::gfx {
class Device;
}

class TSXStateRestorer {
 public:
  void Forget();
  void SetRenderState(plat::gfx::Device& d, plat::gfx::D3DRENDERSTATETYPE state, uint32_t value);
  void SetTextureStageState(plat::gfx::Device& d, uint32_t stage, plat::gfx::D3DTEXTURESTAGESTATETYPE type,
                            uint32_t value);
  void SetSamplerState(plat::gfx::Device& d, uint32_t sampler, plat::gfx::D3DSAMPLERSTATETYPE type, uint32_t value);
  // How many settings reached the device since the last Forget.
  uint32_t Sent() const { return sent_; }

 private:
  struct TSlot {
    uint32_t value = 0;
    bool known = false;
  };
  std::array<TSlot, plat::gfx::kRenderStateCount> render_{};
  std::array<std::array<TSlot, plat::gfx::kTextureStageStateCount>, plat::gfx::kMaxTextureStages> stage_{};
  std::array<std::array<TSlot, plat::gfx::kSamplerStateCount>, plat::gfx::kMaxTextureStages> sampler_{};
  uint32_t sent_ = 0;
};
