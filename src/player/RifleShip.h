#pragma once
// TJiki: the rifle ship. Flies, boosts and takes damage as every player ship does and fires
// a rifle shot every fourth update while the shot button is held.
#include <cstdint>

#include "player/ShipBase.h"

class TJiki : public TShipBase {
 public:
  // The world creates it at (320, 240) when play of a stage begins.
  TJiki(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
  virtual void FireRifle();
  void ResetForRetry() override;

 protected:
  // The rifle ship's rig alone, for the ally ship built like it.
  TJiki(TOBJList& World, int32_t X, int32_t Y, TRigOnly);
  // The gun arm and the body kick back on the update of a shot and return two updates later.
  void RifleRecoil();
};
