#pragma once
// Rain inside the cloud bank: thin bright streaks thrown down across the screen at a slant.
#include <cstdint>

#include "effects/EffectBase.h"

// One rain streak from (X, Y): a thin stretched drop turned 22 to 67 degrees, moving 64
// pixels a frame along its length until it has fallen below the screen.
class TRain final : public TEffect {
 public:
  static constexpr int32_t kStep = 64;
  static constexpr float kGoneBelow = 700.0f;

  TRain(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
};
