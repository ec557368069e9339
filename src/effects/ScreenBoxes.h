#pragma once
// Full-screen fades and flashes: the one-frame rectangle, the controller that lays one over
// the screen every frame by its table, and the fading full-screen sun flash.
#include <cstdint>

#include "effects/EffectBase.h"

// A rectangle drawn in the one frame after its creation: (X1, Y1)-(X2, Y2) at draw priority
// Depth. Mode 0: black with alpha Level; 1: additive grey of Level; 2: opaque red of Level.
class TBox final : public TEffect {
 public:
  TBox(TOBJList& World, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Mode, int32_t Depth, int32_t Level);
  void Move() override;
  int32_t Mode, Level;
};

// The fade and flash controller: each update lays a box over the whole screen (and the margin
// round it) whose level, mode and depth its kind's row of the table gives; after the row's
// last update it ends. An unknown kind ends at once.
class TBoxContrl final : public TEffect {
 public:
  struct Row {
    int32_t Base, Step;  // level = Base + Step x f, taken modulo 256
    int32_t Depth, Mode, Last;
  };
  static constexpr int32_t kKinds = 10;
  static const Row kTable[kKinds];
  // The box of update f (f from 0) of kind Kind: level, depth and mode.
  static bool BoxOf(int32_t Kind, int32_t f, int32_t& Level, int32_t& Depth, int32_t& Mode);

  TBoxContrl(TOBJList& World, int32_t Kind);
  void Move() override;
  int32_t BoxKind;
};

// A full-screen additive flash fading by 3 per frame.
class TSunShine final : public TEffect {
 public:
  explicit TSunShine(TOBJList& World);
  void Move() override;
};
