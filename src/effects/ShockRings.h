#pragma once
// Rings: the shock ring of explosions and muzzle flashes (two rings turning opposite ways) and
// the smoke ring a fast ship or a heavy shot pushes ahead of itself.
#include <cstdint>

#include "effects/EffectBase.h"

// The shock ring: a sharp and a soft ring of 128, 16, 64 or 400 pixels (Variant 0..3) turning
// opposite ways, zoomed from 1.9 down by 0.04 per frame while fading; it ends three frames
// after the zoom has fallen below 1.02.
class TFCircle final : public TEffect {
 public:
  TFCircle(TOBJList& World, int32_t X, int32_t Y, int32_t Variant);
  void Move() override;
  static constexpr int32_t kSizes[4] = {128, 16, 64, 400};
  float RingZoom = 1.9f;
  int32_t Below = -1;  // the frame the zoom fell below 1.02
};

// One point of a smoke ring, drawn in the one frame after its creation.
class TSmokeRing final : public TEffect {
 public:
  TSmokeRing(TOBJList& World, int32_t X, int32_t Y, int32_t Age);
  void Move() override;
};

// The smoke ring: its centre travels 5 pixels per frame along Angle; every frame it lays 16
// points on an ellipse that grows with the frame count (radius frame along its travel, 16 x
// frame across it); ends after frame 20.
class TSRControl final : public TEffect {
 public:
  TSRControl(TOBJList& World, int32_t X, int32_t Y, int32_t Angle);
  void Move() override;
  float CentreX, CentreY;
  int32_t Angle;
};
