#pragma once
// What both player ships share: the jointed rig built from its table, the stick pose, eight-way
// movement inside the playfield, the four-state boost cycle with its speeds and effects,
// damage into the world's shield, light and heavy hits with knock-back, invulnerability and
// its blinking, the entry fly-in, the retry reset and destruction. The rifle ship and the
// blade ship add their weapons on top.
#include <array>
#include <cstdint>

#include "player/ShipRig.h"
#include "player/ShipState.h"
#include "objects/GameMath.h"
#include "objects/Object.h"
#include "world/PlayerShip.h"

class TOBJList;

struct TShipPose {
  int32_t Body, A, B, C, D;
};
// Rows 0..7: stick directions from right turning clockwise; row 8: neutral.
extern const TShipPose kShipPoses[9];
extern const TShipPose kBrakePose;
extern const TShipPose kKnockbackPose;

// The ship's input of one update.
struct TShipInput {
  int8_t StickX = 0, StickY = 0;
  bool Shot = false, Missile = false, Boost = false;
  int32_t BoostType = 0;  // 0 alternate, 1 momentary
};

class TShipBase : public TOBJ, public IPlayerShip {
 public:
  TShipBase(TOBJList& World, int32_t X, int32_t Y, const shiprig::Joint* Rig, int32_t RigJoints);

  void Hit(TOBJ& Other) override;
  void Kill() override;
  void Destroy() override;

  // Moves the whole rig, then keeps the body inside the playfield.
  virtual void MoveClamped(float DX, float DY);
  virtual void UpdateBoost();
  virtual void SetStartPose(bool Boosting);
  void StartEntry() { EntryStep = 1; }
  void SetBoostState(bool On);
  void ResetForRetry() override;
  void MoveBodyTo(float X, float Y) override { MoveClamped(X - BodyX(), Y - BodyY()); }

  // The body's position (the ship's position).
  float BodyX() const;
  float BodyY() const;
  int32_t JointAngle(int32_t J) const { return Joints[static_cast<size_t>(J)] ? Joints[static_cast<size_t>(J)]->Angle : 0; }

  int32_t LastShotFrame = 0;
  int32_t InvulnFrames = 0;
  int32_t HitFrame = 0;
  int32_t MissileInvulnFrame = 0;
  bool MissileInvuln = false;
  int32_t BoostFrame = 0;
  int32_t KnockbackFrame = 0;
  int32_t KnockbackAngle = 0;
  int32_t DashAngle = 0;
  int32_t EntryStep = 0;
  int32_t Knockback = 0;
  int32_t EntryCounter = 0;
  int32_t LastDX = 0, LastDY = 0;
  bool PoseEnabled = true;
  ObjectHandle Vapor;
  int32_t Speed = 5;
  int32_t FireRequest = -1;
  float DrawScale = 1.0f;
  ObjectHandle HitArea;
  TShipInput Input;  // what the last input step read

 protected:
  // Builds the rig alone, for the ally ship that reuses it: no hit-area marker, no vapor
  // trails, and none of the world's player state (position, boost state, latches) is touched.
  struct TRigOnly {};
  TShipBase(TOBJList& World, int32_t X, int32_t Y, const shiprig::Joint* Rig, int32_t RigJoints, TRigOnly);

  TOBJList& W;

  // Steps of the update, in the order both ships run them.
  void BeginUpdate();
  // Entry or knock-back when running; else eases the arms and returns true (the input step
  // should run).
  bool ControlSteps();
  void ReadInput();
  // The input step up to and including the missile and boost buttons; the shot rule is the
  // ship's own (HandleShot).
  void InputStep();
  virtual void HandleShot();
  void PublishPosition();
  void InvulnerabilityStep();
  void StartSalvo();
  void AfterFire();  // jitter, death check, shield setting, boost, hit area, base Move
  virtual void KnockbackStep();
  virtual void OnHeavyHit() {}
  virtual void OnKill() {}
  void EaseArms();
  // Snaps the arm joints to their rest angles.
  void SnapArms();
  // The per-update boost behaviour on the given boost state (the ship's own is the shared one).
  void RunBoost(int32_t& State);
  // While State is boosting the body shakes by a pixel in a nine-update cycle that sums to zero.
  void BoostJitter(int32_t State);
  void EasePose(const TShipPose& Pose);
  void SetPose(const TShipPose& Pose);
  // Turns joint J and the parts fixed to it by Delta.
  void TurnJoint(int32_t J, int32_t Delta);
  void EaseJoint(int32_t J, int32_t Target, int32_t Divisor);
  void SetJointAngle(int32_t J, int32_t Angle) { TurnJoint(J, AngleDiff(JointAngle(J), Angle & 4095)); }
  void RestoreTint();
  void ShowParts(bool Visible);
  bool Playing() const;
  int32_t Margin() const;
  bool IsDrawn(int32_t J) const { return drawn_[static_cast<size_t>(J)]; }

  const shiprig::Joint* rig_;
  int32_t rigJoints_;

 private:
  void BuildRig(int32_t X, int32_t Y);
  void EntryStepRun();
  void BoostEffects(int32_t t);
  void EaseThrusters(bool Boosting);
  void ToggleBlink();

  std::array<bool, kMaxJoints> drawn_{};
  std::array<int8_t, kMaxJoints> poseSlot_{};  // 0 body, 1..4 PoseA..D, -1 none
  float flameScale_ = 0.3f;
  bool blinkHidden_ = false;
};

// Direction 0..7 of a stick pattern (clockwise from right), or 8 at rest.
int32_t StickDirection(int32_t X, int32_t Y);
