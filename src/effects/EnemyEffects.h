#pragma once
// Effects that enemies and their bullets create: shock rings, explosions, flames, glows,
// after-images, lock rings and splashes. For now each is a stand-in with its final
// constructor (see ShipEffects.h): invisible, removing itself in its first update, never
// drawing on the game random generator.
#include <cstdint>

#include "effects/ShipEffects.h"

// Shock ring; Variant 0..3 picks the ring size (128, 16, 64 or 400 pixels).
class TFCircle final : public TEffectStandIn {
 public:
  TFCircle(TWorldBase& World, int32_t X, int32_t Y, int32_t Variant);
  int32_t Variant;
};

// Middle-sized explosion. Variant 1 lets it add its heat haze when extra effects are on.
class TExpmiddle final : public TEffectStandIn {
 public:
  TExpmiddle(TWorldBase& World, int32_t X, int32_t Y, int32_t Variant);
  int32_t Variant;
};

// The cut of a blade kill across a large enemy, along Angle.
class TExpSlashed final : public TEffectStandIn {
 public:
  TExpSlashed(TWorldBase& World, int32_t X, int32_t Y, int32_t Angle);
  int32_t Angle;
};

// Additive flash fading over Life updates (after-images of fast enemies).
class TFunLight final : public TEffectStandIn {
 public:
  TFunLight(TWorldBase& World, int32_t X, int32_t Y, int32_t Life, float Scale);
  int32_t Life;
  float Scale;
};

// Exhaust flame puff of a small enemy, pointing along Angle.
class TZ01BFire final : public TEffectStandIn {
 public:
  TZ01BFire(TWorldBase& World, int32_t X, int32_t Y, int32_t Angle, float Scale);
  int32_t Angle;
  float Scale;
};

// Lock ring on a point a homing core flies to, shrinking to Scale.
class TEnemyLockMarker final : public TEffectStandIn {
 public:
  TEnemyLockMarker(TWorldBase& World, int32_t X, int32_t Y, float Scale);
  float Scale;
};

// Water splash generator.
class TSplash final : public TEffectStandIn {
 public:
  TSplash(TWorldBase& World, int32_t X, int32_t Y);
};
