#pragma once
// Stand-ins of the HUD and text classes not written yet that tests look into; the rest live in
// StandIns.cpp alone. Callers create them by name (see world/StandInBases.h).
#include <cstdint>

#include "hud/EnemyGauge.h"
#include "objects/Object.h"

namespace standin {

// The hit-point gauge that follows a large enemy: keeps its owner and offset, shows and hides,
// ends with its owner; draws nothing yet.
class TEnemyGauge2 final : public TOBJ, public IEnemyGauge {
 public:
  // Follows Owner at (OffsetX, OffsetY) from its position; starts hidden.
  TEnemyGauge2(TWorldBase& World, ObjectHandle Owner, int32_t OffsetX, int32_t OffsetY);
  void Move() override;
  void ShowGauge() override { Shown = true; }
  void HideGauge() override { Shown = false; }
  ObjectHandle Owner;
  int32_t OffsetX, OffsetY;
  bool Shown = false;
};

// The score popups of a defeat: each keeps its arguments and removes itself in its first update.
// The awarded points at (X, Y).
class TEnemyScore final : public TOBJ {
 public:
  TEnemyScore(TWorldBase& World, int32_t X, int32_t Y, int32_t Value);
  void Move() override;
  int32_t Value;
};

// The multiplier, shown above a defeated enemy.
class TMultiple final : public TOBJ {
 public:
  TMultiple(TWorldBase& World, int32_t Value, int32_t X, int32_t Y);
  void Move() override;
  int32_t Value;
};

// The world's hit count, right-aligned at (X, Y).
class THitCount final : public TOBJ {
 public:
  THitCount(TWorldBase& World, int32_t X, int32_t Y);
  void Move() override;
};

// The chain bonus: Base times Multiplier.
class TComBonus2 final : public TOBJ {
 public:
  TComBonus2(TWorldBase& World, int32_t X, int32_t Y, int32_t Base, int32_t Multiplier);
  void Move() override;
  int32_t Base;
  int32_t BonusMultiplier;
};

}  // namespace standin
