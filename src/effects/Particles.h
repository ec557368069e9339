#pragma once
// Sparks and the generators that throw them: the spark streak cooling from white-yellow to
// red, the dash and exhaust sparks in three colours, and the bursts that add sparks for a few
// frames (the graze burst along an angle, the explosion burst all round).
#include <cstdint>

#include "effects/EffectBase.h"

// A spark streak travelling Speed pixels per frame along Angle, shrinking as it cools; ends
// after Life + 0..9 frames or off screen.
class TParticle final : public TEffect {
 public:
  TParticle(TOBJList& World, int32_t Life, int32_t Speed, int32_t Angle, int32_t X, int32_t Y);
  void Move() override;
  int32_t Life, Speed, Angle;
};

// A spark of a dash or an exhaust: like TParticle, slowing by 1 per frame to 2. Variant 1 is
// white-blue, 2 orange (both drift with the scroll), 3 green.
class TParticle2 final : public TEffect {
 public:
  TParticle2(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, int32_t Speed, int32_t Life, int32_t Variant);
  void Move() override;
  int32_t Angle, Speed, Life, Variant;
};

// The graze burst: (1 + frame) sparks per frame at effect level 1, (1 + 2 frame) at level 2
// and none at level 0, thrown round Angle; ends at frame 7.
class TFF final : public TEffect {
 public:
  TFF(TOBJList& World, int32_t X, int32_t Y, int32_t Angle);
  void Move() override;
  int32_t Angle;
};

// The explosion burst: (1 + frame) sparks per frame in every direction; ends after frame 4.
class TFF2 final : public TEffect {
 public:
  TFF2(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
};
