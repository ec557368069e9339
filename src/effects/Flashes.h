#pragma once
// Flashes and glows: the rifle's muzzle flash, the missile launch flash, the one-frame glows
// their owners lay again every frame (engine light, beam glow, the big round light, the beam
// site, eye lights), the fading twinkle, the small flame puffs of thrusters and exhausts, and
// the large muzzle flashes of heavy guns.
#include <cstdint>

#include "effects/EffectBase.h"

// The rifle's muzzle flash at (X, Y), Scale its size: shown in one frame. It draws behind the
// ship's picture on the stages that put the ship far (draw priority 18000), else in front.
class TShotFire final : public TEffect {
 public:
  TShotFire(TOBJList& World, int32_t X, int32_t Y, float Scale);
  void Move() override;
};

// The missile launch flash: a star shrinking to 0.9 per frame and moving 5 pixels left per
// frame while it fades; ends after frame 4.
class TMissileFlash final : public TEffect {
 public:
  TMissileFlash(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
};

// A glow shown in the one frame after its creation, Scale times its size.
class TGlow : public TEffect {
 public:
  TGlow(TOBJList& World, const char* Name, int32_t X, int32_t Y, float Scale, int32_t Size, uint8_t Blend,
        int32_t Depth, const char* Sheet, const effectcells::SheetRect& Cell, uint32_t Colour);
  void Move() override;
};
// The warm engine glow of ships (32 pixels).
class TBLight final : public TGlow {
 public:
  TBLight(TOBJList& World, int32_t X, int32_t Y, float Scale);
};
// A small round light (20 pixels).
class TLight final : public TGlow {
 public:
  TLight(TOBJList& World, int32_t X, int32_t Y, float Scale);
};
// The big soft round light (256 pixels).
class TBlightBall final : public TGlow {
 public:
  TBlightBall(TOBJList& World, int32_t X, int32_t Y, float Scale);
};
// The hot spot where a beam starts (16 pixels).
class TBeamSite final : public TGlow {
 public:
  TBeamSite(TOBJList& World, int32_t X, int32_t Y, float Scale);
};

// A twinkle fading out over Life frames (the after-images of fast enemies).
class TFunLight final : public TEffect {
 public:
  TFunLight(TOBJList& World, int32_t X, int32_t Y, int32_t Life, float Scale);
  void Move() override;
  int32_t Life;
};

// A small flame puff blown along Angle, Scale its size, shrinking and fading out over five
// frames: the player ship's thruster flames (TBFire) and the small enemies' exhausts
// (TZ01BFire, hotter orange).
class TFlamePuff : public TEffect {
 public:
  TFlamePuff(TOBJList& World, const char* Name, int32_t X, int32_t Y, int32_t Angle, float Scale, uint32_t Colour);
  void Move() override;
};
class TBFire final : public TFlamePuff {
 public:
  TBFire(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, float Scale);
};
class TZ01BFire final : public TFlamePuff {
 public:
  TZ01BFire(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, float Scale);
};

// A glow of an eye or a lamp (32 pixels), shown in one frame.
class TEyeLight final : public TGlow {
 public:
  TEyeLight(TOBJList& World, int32_t X, int32_t Y, float Scale);
};

// A large muzzle flash aimed along Angle, Scale its size; shown in frames 0 and 1.
// TShotFireWithSmoke also blows four smoke puffs along Angle in each of those frames.
class TShotFireLarge : public TEffect {
 public:
  TShotFireLarge(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, float Scale);
  void Move() override;
  int32_t Angle;

 protected:
  TShotFireLarge(TOBJList& World, const char* Name, int32_t X, int32_t Y, int32_t Angle, float Scale);
  virtual void Smoke() {}
};
class TShotFireWithSmoke final : public TShotFireLarge {
 public:
  TShotFireWithSmoke(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, float Scale);

 protected:
  void Smoke() override;
};
