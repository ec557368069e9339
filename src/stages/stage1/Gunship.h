#pragma once
// The heavy gunship of stage 1. It enters along one of two paths, weaves in front of the
// player until it has come far enough, then sinks away; when the player's boost pushes it too
// far left it makes a sonic-boost run back to the right. It fires ring volleys on hard,
// missiles in Episode mode and a charged beam on every difficulty. A blade kill spins it
// before it blows up.
#include <cstdint>

#include "enemies/EnemyBase.h"

class TOBJList;

class TZako05 final : public TEnemyBase {
 public:
  // Path 0 or 1; MissileSet < 0: it never launches missiles.
  TZako05(TOBJList& World, int32_t X, int32_t Y, int32_t Path, int32_t MissileSet, bool Carrier);
  void Hit(TOBJ& Other) override;

  int32_t Path;
  int32_t MissileSet;
  int32_t Phase = 0;
  int32_t Step = 0;  // s: counts updates within a phase
  float Amplitude = -3.0f;
  float Drift = 0.0f;
  bool Boosting = false;
  int32_t BeamCount = 0;  // 0: no beam; else the update of the beam cycle
  int32_t BeamHeading = 2048;
  float Spin = 0.0f;
  bool Spinning = false;

 protected:
  void Fly() override;
  bool Escaped() const override { return Y > 680 || Y < -200; }
  int32_t EscapePenalty() const override { return Damage * 10; }
  void DeathEffect(int32_t AtX, int32_t AtY) override;
  bool Large() const override { return true; }
  bool BladeOncePerSwing() const override { return true; }
  int32_t FlashHold() const override { return 2; }
  bool DefeatDue() const override { return HP <= 0 && !Spinning; }
  void OnBladeHit(const TOBJ& Ship) override;

 private:
  void PathStep();
  TVec2 PhaseMotion();
  void NextPhase();
  void DriftStep();
  void Attacks();
  void RingVolley();
  void LaunchMissile(int32_t Number);
  void BeamStep();
  void AimCannon();
  TVec2 Muzzle() const;
  void SpinStep();
  void EngineGlow();
};
