#pragma once
// The gauges at the top left of the play screen: the ship's shield, the mothership's shield and
// the missile stock with its eight lamps. In play (mode 0) they show only while a game is played
// and slide up out of the ship's way while the score display is hidden; on the recovery screen
// (mode 1) they go when it ends; on the game-over screen (mode 2) they just stay.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

// What the three gauges and the lamps share: the mode and how far they have slid up.
class TTopGauge : public TOBJ {
 public:
  static constexpr int32_t kSlide = 56, kSlideStep = 4;
  TTopGauge(TOBJList& World, const char* Name, int32_t X, int32_t Y, int32_t Mode);
  int32_t Mode;
  int32_t SlideOffset = 0;

 protected:
  // Visibility, slide and the end of a recovery-screen gauge; false when it has ended.
  bool Follow();
  TOBJList& W;
};

// A shield bar: a frame, a tinted fill over a dark bed, a glow and a caption. The fill and glow
// shrink toward the bar's left end with the shield left.
class TShieldGauge : public TTopGauge {
 public:
  void Move() override;
  // The part of the bar filled now (0..1).
  virtual float Ratio() const = 0;

 protected:
  TShieldGauge(TOBJList& World, const char* Name, int32_t X, int32_t Y, int32_t Mode, bool Mothership);
};

// The ship's shield.
class THPGauge2 final : public TShieldGauge {
 public:
  THPGauge2(TOBJList& World, int32_t X, int32_t Y, int32_t Mode);
  float Ratio() const override;
};

// The mothership's shield (empty, never mirrored, below 0).
class TMSGauge2 final : public TShieldGauge {
 public:
  TMSGauge2(TOBJList& World, int32_t X, int32_t Y, int32_t Mode);
  float Ratio() const override;
};

// The missile caption; makes the eight lamps beside it.
class TMiSGauge2 final : public TTopGauge {
 public:
  TMiSGauge2(TOBJList& World, int32_t X, int32_t Y, int32_t Mode);
  void Move() override;
};

// One missile lamp, lit while the stock is above its index.
class TMiSGaugeParts final : public TTopGauge {
 public:
  TMiSGaugeParts(TOBJList& World, int32_t X, int32_t Y, int32_t Lamp, int32_t Mode);
  void Move() override;
  int32_t Lamp;
};
