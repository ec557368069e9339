#pragma once
// Digit counters: one additive counter digit chosen by its owner, and a number in large
// digits, right-aligned.
#include <cstdint>

#include "objects/Object.h"

class TWorldBase;

// One counter digit (32 x 32, additive) with its top-left corner at (X, Y): frames 0..9 are
// the digits, 10 the separator and 11 blank; the owner picks the frame.
class TMoji_counter final : public TOBJ {
 public:
  TMoji_counter(TWorldBase& World, int32_t X, int32_t Y, int32_t Depth);
  void SetDigit(int32_t Frame);
  int32_t Shown = 0;
};

// A number of Digits large digits, digit i at (X + 56 i, Y) and depth Depth + i. SetValue
// shows a value right-aligned; leading places are hidden, or read 0 with ZeroPadding.
class TGothic_counter final : public TOBJ {
 public:
  TGothic_counter(TWorldBase& World, int32_t X, int32_t Y, int32_t Depth, int32_t Digits, bool ZeroPadding);
  void SetValue(int32_t Value);
  int32_t Digits;
  bool ZeroPadding;
};
