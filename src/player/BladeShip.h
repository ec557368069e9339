#pragma once
// TJiki2: the blade ship. Flies, boosts and takes damage as the rifle ship does; holding the
// shot button swings the blade through a slash, a second slash and a spin.
#include <cstdint>

#include "player/ShipBase.h"

class TJiki2 final : public TShipBase {
 public:
  static constexpr int32_t kSlashDamage = 90;
  static constexpr int32_t kSpinDamage = 5;

  TJiki2(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
  void Hit(TOBJ& Other) override;
  void ResetForRetry() override;

  bool BladeCutting() const;

  int32_t SlashStep = 0;
  int32_t SlashCounter = 0;
  bool ComboQueued = false;
  bool CancelSlash = false;
  ObjectHandle Trace;  // the running trace, or none

 protected:
  void HandleShot() override;
  void KnockbackStep() override;
  void OnHeavyHit() override;
  void OnKill() override;

 private:
  void BladeCycle();
  void Go(int32_t Step);
  void StartTrace(int32_t Segments);
  // Kills the running trace (if it still exists) and switches the blade's cutting off.
  void EndTrace();
  void SetCutting(bool On);
  void SwordArmInFront(bool InFront);
  int32_t spinTicks_ = 0;
};
