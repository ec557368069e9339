#pragma once
// Sparks, spray, wreck smoke and the generators that throw them: the spark streak cooling from
// white-yellow to red, the dash and exhaust sparks in three colours, the bursts that add sparks
// for a few frames (graze, explosion, heavy hit, a spreader), the rotating bar's sparks, sea
// spray, and the cloud puffs of a burning wreck.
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

// The spark burst of a heavy hit: two orange sparks per frame round Angle for five frames.
class TFF3 final : public TEffect {
 public:
  TFF3(TOBJList& World, int32_t X, int32_t Y, int32_t Angle);
  void Move() override;
  int32_t Angle;
};

// A sparkling streak thrown from the ends of a rotating bar along Angle: a short orange spark
// that slows down and cools; ends after 8 + 0..5 frames or off screen.
class TRevBarBasic final : public TEffect {
 public:
  TRevBarBasic(TOBJList& World, int32_t X, int32_t Y, int32_t Angle);
  void Move() override;
  int32_t Angle, Speed, Life;
};

// Adds Frames x (1 + effect level) spark streaks round Angle, one set per frame.
class TParticleSpreader final : public TEffect {
 public:
  TParticleSpreader(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, int32_t Frames);
  void Move() override;
  int32_t Angle, Frames;
};

// A drop of sea spray thrown along Angle at Speed, drifting with the scroll and falling faster
// with time; ends off screen.
class TParticle4 final : public TEffect {
 public:
  TParticle4(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, int32_t Speed);
  void Move() override;
  float Vx, Vy;
};

// The spray of something hitting the sea: 2, 4 or 6 drops per frame by effect level, thrown
// upward, for four frames.
class TSplashDebris final : public TEffect {
 public:
  TSplashDebris(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
};

// A cloud puff of a burning wreck: animates every third frame, moves along its own x axis and
// 10 pixels left per frame while fading; ends after frame 32.
class TCloudPart final : public TEffect {
 public:
  TCloudPart(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, int32_t Depth);
  void Move() override;
};

// Adds 1, 3 or 4 cloud puffs per frame by effect level; ends after frame 3.
class TCloudExp final : public TEffect {
 public:
  TCloudExp(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
};
