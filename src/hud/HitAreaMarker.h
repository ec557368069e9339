#pragma once
// The ship's hit-area marker ("TJikiHitArea", made by name at the ship): a ring with a flare
// round the ship's damage box that fades in when something comes near and fades out again
// 180 updates later.
#include <cstdint>

#include "objects/Object.h"

// What the ship says to its marker.
class IHitAreaMarker {
 public:
  virtual ~IHitAreaMarker() = default;
  // Something touched the ship's proximity square this update.
  virtual void Show() = 0;
  virtual void Follow(int32_t X, int32_t Y) = 0;
};

class TJikiHitArea final : public TOBJ, public IHitAreaMarker {
 public:
  static constexpr int32_t kShowFrames = 180;
  TJikiHitArea(TWorldBase& World, int32_t X, int32_t Y);
  void Move() override;
  // Starts (or restarts) the 180-update display.
  void Show() override;
  // Puts the ring's centre on (X, Y).
  void Follow(int32_t X, int32_t Y) override;
  int32_t FlashCounter = 0;
  bool Flashing = false;
};
