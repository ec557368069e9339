#pragma once
// TBoss, the guardian of stage 1: a flying fortress with a weak core, two clawed arms, a chin
// gun, a missile deck and a dorsal launcher that releases funnel drones. It follows the boss
// rules (a gauge, armour against the blade and the missiles, a damage flash with recoil) in its
// own way: rifle shots on the core hurt in full and wear the core down, elsewhere they are
// half spent; its glide accelerates and brakes; a timeline of phases starts programs that run
// side by side (gun, missiles, funnels, homing shots, arm sweep, arm glow, lunges). When the
// core's own count runs out it breaks and the fortress sinks into its last phases. Near the
// end of the stage time it charges the eraser and fires it at time over. Beaten, it hands the
// stage to the dying scene and the result screen.
//
// The figure (joint: part): 0 hull (the main joint), 1 bridge deck, 2 core (the weak point),
// 3..5 upper arm, forearm and claw of the first hand, 6..8 the same of the second hand,
// 9 launcher rail, 10 chin gun, 11 launcher hatch, 12 engine block, 13 exhaust flame,
// 14 core glow, 15 hand glow. Its poses are rows of its own motion set (kPose*).
#include <cstdint>

#include "enemies/BossBase.h"

class TOBJList;

class TBoss final : public TBossBase {
 public:
  enum Joint : int32_t {
    kHull = 0, kDeck = 1, kCore = 2,
    kUpperArmA = 3, kForearmA = 4, kHandA = 5,
    kUpperArmB = 6, kForearmB = 7, kHandB = 8,
    kRail = 9, kGun = 10, kHatch = 11, kEngine = 12, kExhaust = 13, kCoreGlow = 14, kHandGlow = 15,
    kJoints = 16
  };
  // The rows of its motion set.
  enum Pose : int32_t { kPoseRest = 0, kPoseLeft = 1, kPoseRight = 2, kPoseSweep = 3, kPoseGlow = 4,
                        kPoseLungeA = 5, kPoseLungeB = 6, kPoseDamaged = 7, kPoses = 8 };
  // The world's one-byte signal for the drones.
  enum Signal : uint8_t { kSignalNone = 0, kSignalCoreBreak = 1, kSignalFanNarrow = 3, kSignalDying = 4 };

  static constexpr int32_t kWeakPointMarkAt = 120;
  static constexpr int32_t kEraserFrom = 4000;  // TimeLeft below this: the eraser program
  static constexpr int32_t kRailAngle = 3400;   // the launcher rail points up and back
  static constexpr int32_t kGunStowed = 3196;   // the gun folded under the chin (deployed: 0)

  TBoss(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
  void Hit(TOBJ& Other) override;

  // ---- Glide (GlideTo) ----
  struct TGlide {
    bool Running = false;
    bool Arrived = false;
    bool Braking = false;
    int32_t ToX = 0, ToY = 0;
    float D = 0, R = 0, V = 0, A = 0;
    int32_t Direction = 0;
  };
  // One frame of the accelerating glide toward (ToX, ToY) with acceleration A; a new target
  // (or none running) starts a glide. True on the frame it arrives.
  bool GlideTo(int32_t ToX, int32_t ToY, float A);

  // ---- State, readable by tests ----
  int32_t WeakPointHP = 0;  // the core's own count
  int32_t Phase = 0, PhaseT = 0;
  bool PhaseArrived = false;  // the phase's glide has arrived
  TGlide Glide;
  int32_t BodyPose = kPoseRest;
  // Programs: 0 off.
  int32_t GunState = 0, GunC = 0;        // 1 out and firing, 2 folding back
  int32_t GunSwing = 0;                  // the swing's angle about the line ahead
  int32_t MissileState = 0, MissileT = 0;
  int32_t FunnelState = 0, FunnelT = 0, FunnelMode = 0;
  int32_t HomingState = 0, HomingT = 0;
  bool SweepOn = false;
  int32_t BobAngle = 0;
  int32_t GlowState = 0, GlowT = 0;      // 1 unfolding and glowing, 2 folding
  int32_t LungeHand = 0, LungeT = 0, LungeAim = 0;  // hand 1 or 2, 0 none
  int32_t BreakT = -1;                   // frames into the core break, -1 none
  bool CoreBroken = false;
  int32_t EraserT = -1;                  // frames into the eraser program, -1 none
  bool EraserFired = false;
  bool Falling = false;                  // beaten: the dying scene runs
  int32_t FallT = 0;
  ObjectHandle WeakPointMark;

 private:
  void BuildFigure();
  void MakeTextures();
  void Part(int32_t Slot, int32_t Parent, bool Drone, float CellX, float CellY, float CellW, float CellH,
            float PivotX, float PivotY, float AtX, float AtY, int32_t Depth, uint8_t Blend);

  void Timeline();
  void GunProgram();
  void MissileProgram();
  void FunnelProgram();
  void HomingProgram();
  void GlowProgram();
  void LungeProgram();
  void BreakStep();
  void EraserProgram();
  void FallStep();

  void SetPhase(int32_t P, int32_t T = 0);
  void StartFunnels(int32_t Mode);
  void StartHoming();
  void StartLunge(int32_t Hand);
  void FoldGun();
  void FoldGlow();
  void BreakCore();
  void StartEraser();
  void StartFalling();
  void Deflected(const TOBJ& Shot);

  void AnimateOwnPose(int32_t Row);
  void AnimateArmsOnly(int32_t Row);
  void TurnJoint(int32_t Slot, int32_t Target, int32_t Divisor);
  void Bob();
  void ShowWeakPointMark();
  // A joint's pivot, or (X, Y) when it is missing.
  void JointPoint(int32_t Slot, float& PX, float& PY) const;
  int32_t JointAngle(int32_t Slot) const;
  bool Easy() const;
  bool Episode() const;
  bool Hard() const;
};
