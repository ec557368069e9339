#pragma once
// The effects the player ships and their weapons create: thruster flames and glows, vapor
// trails, muzzle and launch flashes, explosions, sparks, lock markers, screen flashes and
// sonic rings. For now each is a stand-in with its final constructor: an invisible object of
// the right kind that removes itself in its first update (the vapor controller lives until
// its owner releases it). None of them draws on the game random generator.
#include <cstdint>

#include "objects/Object.h"

// An effect stand-in: keeps its place and removes itself in its first update.
class TEffectStandIn : public TOBJ {
 public:
  TEffectStandIn(TWorldBase& World, const char* Name, int32_t X, int32_t Y, ObjKind Kind = ObjKind::Effect);
  void Move() override;
};

// Thruster flame. Angle: the direction the flame points; Scale: size factor.
class TBFire final : public TEffectStandIn {
 public:
  TBFire(TWorldBase& World, int32_t X, int32_t Y, int32_t Angle, float Scale);
  int32_t Angle;
  float Scale;
};

// One-frame glow redrawn by its owner every frame.
class TBLight final : public TEffectStandIn {
 public:
  TBLight(TWorldBase& World, int32_t X, int32_t Y, float Scale);
  float Scale;
};

// Spark particle of a boost dash. Variant 1..3 picks the colour.
class TParticle2 final : public TEffectStandIn {
 public:
  TParticle2(TWorldBase& World, int32_t X, int32_t Y, int32_t Angle, int32_t Speed, int32_t Life, int32_t Variant);
  int32_t Angle, Speed, Life, Variant;
};

// Muzzle flash of the rifle (one frame).
class TShotFire final : public TEffectStandIn {
 public:
  TShotFire(TWorldBase& World, int32_t X, int32_t Y, float Scale);
  float Scale;
};

// Missile launch flash.
class TMissileFlash final : public TEffectStandIn {
 public:
  TMissileFlash(TWorldBase& World, int32_t X, int32_t Y);
};

// Explosions. Variant 1 lets the explosion add its heat haze when the extra effects are on.
class TExpSS final : public TEffectStandIn {
 public:
  TExpSS(TWorldBase& World, int32_t X, int32_t Y, int32_t Angle);
  int32_t Angle;
};
class TExpSmall final : public TEffectStandIn {
 public:
  TExpSmall(TWorldBase& World, int32_t X, int32_t Y, int32_t Variant);
  int32_t Variant;
};
class TExplarge final : public TEffectStandIn {
 public:
  TExplarge(TWorldBase& World, int32_t X, int32_t Y, int32_t Variant);
  int32_t Variant;
};

// Graze spark burst along Angle.
class TFF final : public TEffectStandIn {
 public:
  TFF(TWorldBase& World, int32_t X, int32_t Y, int32_t Angle);
  int32_t Angle;
};

// Lock-on marker following lock slot Slot.
class TMarker final : public TEffectStandIn {
 public:
  TMarker(TWorldBase& World, int32_t Slot);
  int32_t Slot;
};

// Full-screen fade and flash controller.
class TBoxContrl final : public TEffectStandIn {
 public:
  TBoxContrl(TWorldBase& World, int32_t Mode);
  int32_t Mode;
};

// Sonic ring travelling along Angle from (X, Y).
class TSRControl final : public TEffectStandIn {
 public:
  TSRControl(TWorldBase& World, int32_t X, int32_t Y, int32_t Angle);
  int32_t Angle;
};

// Slash spark of the blade: Large for the two slashes, small for the spin.
class TSlashedEffect final : public TEffectStandIn {
 public:
  TSlashedEffect(TWorldBase& World, int32_t X, int32_t Y, int32_t Angle, bool Large);
  int32_t Angle;
  bool Large;
};

// Vapor trails: Trails chains of puffs, each fed a point per frame by its owner while it is
// on. Lives until its owner kills it.
class TVaporControl final : public TOBJ {
 public:
  TVaporControl(TWorldBase& World, int32_t Trails);
  void Move() override;
  // Adds the point of trail Index for this frame (ignored outside 0..Trails-1).
  void Feed(int32_t Index, int32_t X, int32_t Y);
  void SetOn(bool On) { this->On = On; }
  int32_t Trails;
  bool On = false;
  int32_t FedThisFrame = 0;
};
