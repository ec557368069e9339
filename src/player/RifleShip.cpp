/*
 * Runs the shared ship update steps in their fixed order and adds the rifle: FireRifle spawns a
 * shot and a muzzle flash and stamps LastShotFrame, which RifleRecoil reads in the same update,
 * and a missile request starts the shared salvo.
 */
#include "player/RifleShip.h"

#include "objects/ObjectFactory.h"
#include "player/Missile.h"
#include "world/World.h"
#include "objects/SoundEffects.h"

VL_REGISTER_OBJECT(TJiki, int32_t, int32_t);

TJiki::TJiki(TOBJList& World, int32_t PX, int32_t PY)
    : TShipBase(World, PX, PY, shiprig::kRifle, shiprig::kRifleJoints) {
  Name = "TJiki";
  W.ShipVariant = false;
}

TJiki::TJiki(TOBJList& World, int32_t PX, int32_t PY, TRigOnly Tag)
    : TShipBase(World, PX, PY, shiprig::kRifle, shiprig::kRifleJoints, Tag) {
  Name = "TJiki";
}

void TJiki::Move() {
  BeginUpdate();
  if (ControlSteps()) InputStep();
  PublishPosition();
  InvulnerabilityStep();
  if (W.FireAllowed) {
    // FireRequest is 0 only when HandleShot let a shot through, at most one per four updates.
    if (FireRequest == 0) FireRifle();
    if (FireRequest == 1) StartSalvo();
  }
  RifleRecoil();
  AfterFire();
}

void TJiki::RifleRecoil() {
  // The gun arm, joint 2 and joint 1 kick back on the shot's update and move forward by the same
  // amounts two updates later.
  if (FrameCount == LastShotFrame) {
    Joints[shiprig::kGunArmJoint]->MoveBy(-3.0f, 0.0f);
    Joints[2]->MoveBy(-1.0f, 0.0f);
    Joints[1]->MoveBy(-1.0f, 0.0f);
  } else if (FrameCount == LastShotFrame + 2) {
    Joints[shiprig::kGunArmJoint]->MoveBy(3.0f, 0.0f);
    Joints[2]->MoveBy(1.0f, 0.0f);
    Joints[1]->MoveBy(1.0f, 0.0f);
  }
}

void TJiki::FireRifle() {
  W.Add(std::make_unique<TShot>(W, X + 96, Y - 12, 0, 1.0f));
  SpawnObject(W, "TShotFire", {X + shiprig::kMuzzleX, Y + shiprig::kMuzzleY, DrawScale});
  LastShotFrame = FrameCount;
  W.PlaySoundEffect(sound::kGunshot, 2, 100);
}

void TJiki::ResetForRetry() {
  TShipBase::ResetForRetry();
  W.ShipVariant = false;
}
