#pragma once
// The heavy fighter of stage 1: it closes in nose first while braking, fires three pairs of
// bullets, hovers turning toward the player, then charges along the line to the player.
#include <cstdint>

#include "enemies/EnemyBase.h"
#include "enemies/Generator.h"

class TOBJList;

class TZako02 final : public TEnemyBase {
 public:
  // Pattern 1 uses the mirrored picture.
  TZako02(TOBJList& World, int32_t X, int32_t Y, int32_t Heading, int32_t Speed, int32_t Pattern, bool Carrier);
  int32_t Phase = 0;
  int32_t PhaseStart = 0;  // FrameCount when the phase began

 protected:
  void Fly() override;
  void DeathEffect(int32_t AtX, int32_t AtY) override;
  bool Large() const override { return true; }

 private:
  void TurnAway();
  void Fire();
  void Hover();
  void Charge();
  void TurnPods(int32_t Target);
  int32_t podTurn_ = 0;
};

// Pattern 0: three fighters at Y, Y - 48, Y + 48; pattern 1: six at fixed heights across the
// screen, the last two carrying the bonus.
class TZ02Gene final : public TGeneratorBase {
 public:
  TZ02Gene(TOBJList& World, int32_t X, int32_t Y, int32_t Pattern);
  void Move() override;
};
