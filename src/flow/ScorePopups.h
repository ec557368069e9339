#pragma once
// The score popups a defeat spawns. For now each keeps its arguments and removes itself in
// its first update; the text objects give them their look later, with these constructors.
#include <cstdint>

#include "objects/Object.h"

// The awarded points at (X, Y).
class TEnemyScore : public TOBJ {
 public:
  TEnemyScore(TWorldBase& World, int32_t X, int32_t Y, int32_t Value);
  void Move() override;
  int32_t Value;
};

// The multiplier, shown above a defeated enemy.
class TMultiple : public TOBJ {
 public:
  TMultiple(TWorldBase& World, int32_t Value, int32_t X, int32_t Y);
  void Move() override;
  int32_t Value;
};

// The world's hit count, right-aligned at (X, Y).
class THitCount : public TOBJ {
 public:
  THitCount(TWorldBase& World, int32_t X, int32_t Y);
  void Move() override;
};

// The chain bonus: Base times Multiplier.
class TComBonus2 : public TOBJ {
 public:
  TComBonus2(TWorldBase& World, int32_t X, int32_t Y, int32_t Base, int32_t Multiplier);
  void Move() override;
  int32_t Base;
  int32_t BonusMultiplier;
};
