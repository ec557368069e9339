#pragma once
// What a ship says to its vapor trails ("TVaporControl", made by name): Trails chains of puffs,
// each fed a point per frame by its owner while it is on. The trails live until their owner
// kills them.
#include <cstdint>

class IVaporTrail {
 public:
  virtual ~IVaporTrail() = default;
  virtual void SetOn(bool On) = 0;
  // Adds the point of trail Index for this frame (ignored outside 0..Trails-1 or while off).
  virtual void Feed(int32_t Index, int32_t X, int32_t Y) = 0;
};
