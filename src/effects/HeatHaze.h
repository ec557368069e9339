#pragma once
// Heat haze over explosions (only with the extra screen effects): a short-lived maker that
// scatters shimmering lens puffs round a blast while there are not too many of them on the
// screen already.
#include <cstdint>

#include "effects/EffectBase.h"

// The haze maker of a blast of Type 0 (small), 1 (middle), 2 (large) or 3 (none); it lives
// 5, 11, 21 or 6 updates.
class TKageExp final : public TEffect {
 public:
  static constexpr int32_t kLifetime[4] = {5, 11, 21, 6};
  // No maker adds puffs while more than this many are alive.
  static constexpr int32_t kMaxPuffs = 32;

  TKageExp(TOBJList& World, int32_t X, int32_t Y, int32_t Type);
  void Move() override;
  int32_t Type;

 private:
  void AddPuff(int32_t Reach, float Growth);
};

// One shimmering puff: a soft round lens over the screen behind it that rises half a pixel
// per update and turns, fading in and then out over 64 updates. It counts itself in the
// world's live haze count.
class TKagerouBasic2 final : public TEffect {
 public:
  TKagerouBasic2(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, int32_t Speed, int32_t Lens, float Zoom);
  void Move() override;
  void Kill() override;
  int32_t Angle, Speed;
  bool FadingIn = true;
};
