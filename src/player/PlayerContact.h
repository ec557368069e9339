#pragma once
// Rules an enemy or enemy bullet follows when it touches the player ship: the graze bonus
// (once per 40 updates per object while it is inside the ship's proximity square) and the
// blade's serial rule (one slash hurts a given object once).
#include <cstdint>

class TOBJ;
class TOBJList;

class TGrazeLatch {
 public:
  static constexpr int32_t kHoldFrames = 40;
  // Call from the object's Hit with the ship as Other. Pays the graze when the ship's
  // proximity square is touched and the latch is clear; returns whether it paid.
  bool Touch(TOBJList& World, const TOBJ& Self, const TOBJ& Ship);
  // Call every update from the object's Move: clears the latch 40 updates after it was set.
  void Tick(const TOBJ& Self);
  bool Set() const { return set_; }

 private:
  bool set_ = false;
  int32_t setAt_ = 0;
};

// Blade contact seen from the touched object: true (and the object's HitSerial takes the
// ship's) when the ship's blade touches it and this swing has not hurt it yet. The caller
// then subtracts the ship's Damage.
bool TakeBladeHit(TOBJ& Self, const TOBJ& Ship);
