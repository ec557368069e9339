#pragma once
// Pictures made on the device (render targets) read back for the sprite pass, each at most
// once until forgotten, which the pass does whenever anything may draw into them again. The
// buffers stay between passes, so reading costs no allocation once warm.
#include <cstdint>
#include <vector>

#include "platform/gfx/Device.h"

class TDGTexture;

class TTargetReadback {
 public:
  struct Picture {
    std::vector<uint32_t> Pixels;  // ARGB, row after row
    uint32_t Width = 0, Height = 0;
  };

  // The render target's level 0, read now unless read since the last Forget; null when it is
  // not a render target or cannot be read.
  const Picture* Read(plat::gfx::Device& D, const TDGTexture& T);
  void Forget();

 private:
  struct Entry {
    const TDGTexture* Texture = nullptr;
    bool Known = false;
    plat::gfx::SurfacePtr Copy;
    Picture Read;
  };
  static constexpr size_t kMostEntries = 4;
  std::vector<Entry> entries_;
};
