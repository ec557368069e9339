#pragma once
// The scene wipe of the openings: a glowing front sweeps the screen from left to right, drawing
// the night behind the fleet after it, holds a moment, and a white flash gives the day back.
#include <cstdint>

#include "effects/EffectBase.h"

// Three sprites on stage 1's picture sheet: the additive front (160 x 480, in front of the
// fleet), the night panel (640 x 480) and its soft leading edge (96 x 480), both far back in
// the scenery. A fixed script: the sweep with its rising sound over the first kSweepFrames
// updates, the night held until kFlashAt, then the flash with its falling sound, and it ends.
class TDemoEraser final : public TEffect {
 public:
  static constexpr int32_t kSweepFrames = 48;
  static constexpr int32_t kFlashAt = 60;

  explicit TDemoEraser(TOBJList& World);
  void Move() override;
  // The centre x of the glowing front at update F of the sweep (from off the left edge to off
  // the right edge, speeding up).
  static float FrontX(int32_t F);

 private:
  void PlaceAt(float FrontCentreX);
};
