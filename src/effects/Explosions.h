#pragma once
// The explosions: the cascades that enemies and ships leave when they go (small, middle,
// large, the blade's cut across a large enemy) and the pieces they are made of: the animated
// flame puff with its dark smoke, the small spark puff, the fireballs, the smoke puffs and the
// torn fragments. Every piece ends by itself within a fixed number of frames.
#include <cstdint>

#include "effects/EffectBase.h"

// The animated flame puff: an additive flame over a dark copy of itself (the smoke behind the
// flame), moving Speed pixels per frame along Angle, zoomed Zoom; nearer ones draw in front
// of the enemies. Drawn in 40 frames, fading from the 31st.
class TExpBasic final : public TEffect {
 public:
  TExpBasic(TOBJList& World, bool Nearer, float Zoom, float Speed, int32_t Angle, int32_t X, int32_t Y);
  void Move() override;
  float Speed;
};

// A small animated spark puff moving along Angle; ends after frame 9.
class TExpSS final : public TEffect {
 public:
  TExpSS(TOBJList& World, int32_t X, int32_t Y, int32_t Angle);
  void Move() override;
};

// A fireball thrown along Angle at Speed pixels per frame, growing from Zoom, cooling from a
// white core through orange to red and lit from one side; ends at frame 40 or when it has
// faded out. TExpBasic2 draws far behind the play, TExpBasic3 in front of it.
class TFireball : public TEffect {
 public:
  TFireball(TOBJList& World, const char* Name, int32_t Depth, int32_t X, int32_t Y, int32_t Angle, float Speed,
            float Zoom);
  void Move() override;
  float Speed;
};
class TExpBasic2 final : public TFireball {
 public:
  TExpBasic2(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, float Speed, float Zoom);
};
class TExpBasic3 final : public TFireball {
 public:
  TExpBasic3(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, float Speed, float Zoom);
};

// A smoke puff drifting along Angle, growing from Zoom and fading out; TExpSmoke is the darker,
// slower one of large fires. Each takes the next smoke draw priority.
class TSmokePuff : public TEffect {
 public:
  TSmokePuff(TOBJList& World, const char* Name, int32_t X, int32_t Y, int32_t Angle, float Speed, float Zoom,
             int32_t Grey, int32_t FadeStep);
  void Move() override;
  float Speed;
  int32_t FadeStep;
  int32_t Spin;
};
class TExpSmoke final : public TSmokePuff {
 public:
  TExpSmoke(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, float Speed, float Zoom);
};
class TExpSmoke2 final : public TSmokePuff {
 public:
  TExpSmoke2(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, float Speed, float Zoom);
};

// A torn fragment thrown along Angle at Speed, spinning, slowing by 1 per frame to 2, falling
// faster with time and fading from frame 51; ends after frame 60.
class TFragment : public TEffect {
 public:
  TFragment(TOBJList& World, const char* Name, int32_t X, int32_t Y, int32_t Angle, int32_t Speed, int32_t Width,
            int32_t Height, int32_t Depth, const effectcells::SheetRect& Cell);
  void Move() override;
  int32_t Speed, Spin;
};
// A small plate fragment, drawn among the enemies.
class TBrokenPiece final : public TFragment {
 public:
  TBrokenPiece(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, int32_t Speed);
};
// A large torn hull section of a big enemy or a boss, drawn in front of the play.
class TDebris final : public TFragment {
 public:
  TDebris(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, int32_t Speed);
};

// The explosion cascades. Each opens with an additive flash and its sound, then at set frames
// adds a shock ring, fireball and smoke sets, sparks and fragments, as many as the effect
// level asks for. With the extra screen effects on and Haze 1 they add a heat haze.
class TExplosion : public TEffect {
 public:
  // What one cascade does; the frames count from 0 at the first update.
  struct Plan {
    float FlashZoom;
    int32_t FlashFrames;  // the flash shows in frames 0..FlashFrames
    int32_t Sound;
    int32_t RingFrame, RingVariant;
    int32_t SetFrame;      // the first frame that adds fireball sets
    int32_t Sets[3];       // fireball sets by effect level, one frame apart from SetFrame
    int32_t LastFrame;     // the cascade ends after this frame
  };
  TExplosion(TOBJList& World, const char* Name, int32_t X, int32_t Y, int32_t Haze, const Plan& P);
  void Move() override;
  // One fireball and one smoke puff in a random direction (multiples of 128).
  void AddSet();
  int32_t Haze;

 protected:
  virtual void Extras(int32_t Frame) = 0;
  void AddHaze(int32_t Type);
  void AddPieces(int32_t Count);
  const Plan& plan_;
};

class TExpSmall final : public TExplosion {
 public:
  TExpSmall(TOBJList& World, int32_t X, int32_t Y, int32_t Haze);

 protected:
  void Extras(int32_t Frame) override;
};
class TExpmiddle final : public TExplosion {
 public:
  TExpmiddle(TOBJList& World, int32_t X, int32_t Y, int32_t Haze);

 protected:
  void Extras(int32_t Frame) override;
};
class TExplarge final : public TExplosion {
 public:
  TExplarge(TOBJList& World, int32_t X, int32_t Y, int32_t Haze);

 protected:
  void Extras(int32_t Frame) override;
};

// The cut of a blade kill across a large enemy: a long slash along Angle, then flame puffs
// bursting along the cut line; ends after frame 14.
class TExpSlashed final : public TEffect {
 public:
  TExpSlashed(TOBJList& World, int32_t X, int32_t Y, int32_t Angle);
  void Move() override;
  int32_t CutAngle;
};

// A dark oil splatter thrown back from a hit along Angle, stretching and fading by 8 per frame.
class TBlood final : public TEffect {
 public:
  TBlood(TOBJList& World, int32_t X, int32_t Y, int32_t Angle);
  void Move() override;
};

// The shock of a boss blowing up: a fading white flash, the boss explosion sound and eight
// white strips sweeping left across the screen 64 pixels per frame, one after another; ends
// after 120 frames.
class TBossExpWind final : public TEffect {
 public:
  explicit TBossExpWind(TOBJList& World);
  void Move() override;
  static constexpr int32_t kStrips = 8;
};
