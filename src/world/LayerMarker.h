#pragma once
// The layer markers the world adds to every frame's sprites: they let the sprite pass know where
// the layers of a frame begin.
#include <cstdint>

#include "objects/Object.h"

// An off-screen 16 x 16 sprite at a fixed draw priority; removes itself in its first update.
class TLayerMarker : public TOBJ {
 public:
  TLayerMarker(TWorldBase& World, uint16_t Priority);
  void Move() override;
};
