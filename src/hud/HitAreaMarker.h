#pragma once
// What the ship says to its hit-area marker ("TJikiHitArea", made by name at the ship): the
// marker follows the ship and shows where its damage box is for a while after something last
// came near.
#include <cstdint>

class IHitAreaMarker {
 public:
  virtual ~IHitAreaMarker() = default;
  // Something touched the ship's proximity square this update.
  virtual void Show() = 0;
  virtual void Follow(int32_t X, int32_t Y) = 0;
};
