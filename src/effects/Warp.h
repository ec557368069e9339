#pragma once
// The warp-in flash of things that arrive through a warp: a hot core, stretched beams and two
// broken circles turning opposite ways, all growing and fading out. Drawn from the stages'
// warp sheet.
#include <cstdint>

#include "effects/EffectBase.h"

// The core at (X, Y): grows and fades by 8 per frame; adds the circles at once and beams in
// two waves (2, 4 or 6 per wave by effect level) at frames 0 and 10. Plays the warp sound.
class TWarp2D final : public TEffect {
 public:
  TWarp2D(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
};

// A beam through (X, Y) along Angle, stretching while it thins and fades.
class TWarp2DPart final : public TEffect {
 public:
  TWarp2DPart(TOBJList& World, int32_t X, int32_t Y, int32_t Angle);
  void Move() override;
};

// A circle of broken arcs turning Spin per frame, growing and fading.
class TWarp2DCircle final : public TEffect {
 public:
  TWarp2DCircle(TOBJList& World, int32_t X, int32_t Y, int32_t Spin);
  void Move() override;
  int32_t Spin;
};
