#pragma once
// TJiki: the rifle ship. Flies, boosts and takes damage as every player ship does and fires
// a rifle shot every fourth update while the shot button is held.
#include <cstdint>

#include "player/ShipBase.h"

class TJiki final : public TShipBase {
 public:
  // The world creates it at (320, 240) when play of a stage begins.
  TJiki(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
  void FireRifle();
  void ResetForRetry() override;
};
