/*
 * Both rules act only when the other object is the player ship and the named joint of its rig was
 * touched; the graze latch then ignores further touches until Tick clears it.
 */
#include "player/PlayerContact.h"

#include "player/ShipRig.h"
#include "world/World.h"

bool TGrazeLatch::Touch(TOBJList& World, const TOBJ& Self, const TOBJ& Ship) {
  if (Ship.Kind != ObjKind::Player || !Ship.Touched[shiprig::kProximityJoint] || set_) return false;
  World.AwardGraze(Self);
  set_ = true;
  setAt_ = Self.FrameCount;
  return true;
}

void TGrazeLatch::Tick(const TOBJ& Self) {
  if (set_ && Self.FrameCount - setAt_ >= kHoldFrames) set_ = false;
}

bool TakeBladeHit(TOBJ& Self, const TOBJ& Ship) {
  if (Ship.Kind != ObjKind::Player || !Ship.Touched[shiprig::kBladeJoint]) return false;
  if (Self.HitSerial >= Ship.HitSerial) return false;
  Self.HitSerial = Ship.HitSerial;
  return true;
}
