#pragma once
// Charge and glow particles: the lights that gather at a gun before it fires and the glows of
// eyes and cores, each fading at its own rate.
#include <cstdint>

#include "effects/EffectBase.h"

// A four-point star light at (X, Y), Scale its size, fading by 32 per frame.
class TBossEyeLight final : public TEffect {
 public:
  TBossEyeLight(TOBJList& World, int32_t X, int32_t Y, float Scale);
  void Move() override;
};

// A thin bright circle growing by 10 % per frame while fading by 16.
class TLightCircle final : public TEffect {
 public:
  TLightCircle(TOBJList& World, int32_t X, int32_t Y, float Scale);
  void Move() override;
};

// A soft mote moving Speed pixels per frame along Angle, fading by Fade per frame.
class TParticle5 final : public TEffect {
 public:
  TParticle5(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, int32_t Speed, int32_t Fade);
  void Move() override;
  int32_t Speed, Fade;
};

// A hot mote of a charge: it starts Distance pixels from (X, Y) along Angle and closes in on
// the point, brightening, then fades by Fade per frame once there.
class TParticle_charge final : public TEffect {
 public:
  TParticle_charge(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, int32_t Distance, int32_t Fade);
  void Move() override;
  int32_t CentreX, CentreY, Angle, Fade;
  float Distance;
};
