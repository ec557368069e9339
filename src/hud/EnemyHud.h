#pragma once
// HUD pieces that enemies create: the hit-point gauge that follows a large enemy and the sign
// that an enemy got past to the mothership. Stand-ins for now: they keep their behaviour's
// shape (the gauge follows its owner, shows and hides, and ends with it; the sign removes
// itself) but draw nothing yet.
#include <cstdint>

#include "objects/Object.h"

class TEnemyGauge2 final : public TOBJ {
 public:
  // Follows Owner at (OffsetX, OffsetY) from its position; starts hidden.
  TEnemyGauge2(TWorldBase& World, const TOBJ& Owner, int32_t OffsetX, int32_t OffsetY);
  void Move() override;
  void ShowGauge() { Shown = true; }
  void HideGauge() { Shown = false; }

  ObjectHandle Owner;
  int32_t OffsetX, OffsetY;
  bool Shown = false;
};

// The mothership-damaged sign for an enemy that escaped at (X, Y).
class TMotherShipDamaged final : public TOBJ {
 public:
  TMotherShipDamaged(TWorldBase& World, int32_t X, int32_t Y);
  void Move() override;
};
