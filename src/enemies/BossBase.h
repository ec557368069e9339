#pragma once
// The common part of the stage bosses: hit points shown on a boss gauge, armour against the
// blade and the missiles, a damage flash with a one-pixel recoil, a half-cosine glide between
// points, attack programs run side by side with one state and one timer each, a one-time
// switch to a desperate program at a third of the hit points, the exit when the stage time
// runs out, and the dying sequence that clears the stage.
#include <array>
#include <cstdint>

#include "objects/Object.h"
#include "player/PlayerContact.h"

class TOBJList;

class TBossBase : public TOBJ {
 public:
  static constexpr int32_t kPrograms = 100;
  static constexpr int32_t kGaugeShownFor = 120;
  static constexpr int32_t kFlashFor = 2;
  static constexpr int32_t kDeathPoseFor = 180;
  static constexpr int32_t kTimeOverExitX = 700;

  TBossBase(TOBJList& World, const char* Name, int32_t X, int32_t Y, int32_t HP, int32_t Armor);

  void Move() override;
  void Hit(TOBJ& Other) override;
  // Also removes the gauge. Does nothing once dead.
  void Kill() override;
  // Score award, removal and a large explosion where the boss was.
  void Defeat() override;

  // One glide step toward (X, Y) that also picks the pose row for the direction.
  virtual void GlideStep(int32_t ToX, int32_t ToY, int32_t Step);
  // One step of the eased glide; returns the step length in pixels.
  virtual int32_t GlideMove(int32_t ToX, int32_t ToY, int32_t Step);
  // Drifts right while the player boosts the scroll, so the boss keeps pace.
  virtual void KeepUpWithScroll();
  // Called by a program when it ends: the class picks the next one.
  virtual void NextAttack(int32_t /*Program*/) {}
  // Starts a glide of step 32 toward (X, Y) unless one is running close to it while the
  // scroll is slow, then steps it.
  void GlideToward(int32_t ToX, int32_t ToY);

  // The armour: taken off each blade stroke and each missile.
  int32_t Armor() const { return LockCostAdjust; }
  // Slot 0 of the programs is the glide.
  int32_t& GlideState() { return States[0]; }
  int32_t& GlideProgress() { return Timers[0]; }

  TGrazeLatch Graze;
  ObjectHandle HealthGauge;
  int32_t DamageFrame = 0;
  std::array<int32_t, kPrograms> States{};
  std::array<int32_t, kPrograms> Timers{};
  int32_t FlashFrame = 0;
  int32_t PoseAim = 0;
  float ScrollDrift = 0.0f;
  float GlideDistance = 0.0f;
  int32_t GlideAngle = 0;
  int32_t GlideX = 0, GlideY = 0;
  int32_t BaseTint = 255;
  int32_t AttackCycle = 0;
  int32_t PoseFar = 0, PoseLeft = 0, PoseRight = 0;
  int32_t FlashJoints = 0;
  int32_t RecoilCount = 0;
  int32_t PoseRow = -1;  // the motion row the figure last animated toward

  // The program the boss switches to at a third of its hit points (not on easy), -1 none.
  int32_t DesperateProgram = -1;
  bool Desperate = false;
  bool TimingOut = false;  // leaving because the stage time ran out
  bool Dying = false;
  int32_t DyingFrame = 0;
  int32_t DeathPose = -1;  // motion row of the dying figure, -1 none

 protected:
  TOBJList& W;

  // Runs program Index (1..99) for one update; called for each program whose state is above 0.
  virtual void RunProgram(int32_t /*Index*/) {}
  // The weapon that ends the stage when the boss has left at time over.
  virtual void TimeOverFinish() {}
  // Where the dying figure smokes and burns.
  virtual int32_t SmokeJoint() const { return MainJoint; }

  // Ends program Index and lets the class pick the next.
  void EndProgram(int32_t Index);
  // Program Index enters its next phase: its timer restarts.
  void NextPhase(int32_t Index) {
    ++States[static_cast<size_t>(Index)];
    Timers[static_cast<size_t>(Index)] = -1;
  }
  void ReadPosition();
  void MoveBody(float Dx, float Dy);
  // The damage flash with its recoil; Sound: also sound effect 7.
  void Flash(bool Sound = true);
  // The graze latch, the gauge's hiding and the end of a flash (its recoil undone).
  void LatchStep();
  void ShowGauge();
  void HideGauge();
  void SwitchOffCollision();
  void Animate(int32_t Row);

 private:
  void RunPrograms();
  void CheckDesperate();
  void TimeOverStep();
  void StartDying();
  void DyingStep();
};
