#pragma once
// The blade's slash marks: the crescent streak left where the blade cut, and the slash that
// lays one (two crossing streaks for a full slash) with a spray of sparks.
#include <cstdint>

#include "effects/EffectBase.h"

// A crescent streak along Angle, Zoom times its 48-pixel cell, widening by 1.01 and thinning by
// 0.99 per frame while its alpha drops by 8; ends after frame 30.
class TSlashedEffectBasic final : public TEffect {
 public:
  TSlashedEffectBasic(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, float Zoom);
  void Move() override;
};

// The slash mark of a blade stroke along Angle: a large mark (two streaks and more sparks) for
// the two slashes, a small one for the spin. Lays them in its first update and ends.
class TSlashedEffect final : public TEffect {
 public:
  TSlashedEffect(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, bool Large);
  void Move() override;
  int32_t Angle;
  bool Large;
};
