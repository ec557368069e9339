#pragma once
// The enemy template every hostile craft follows. Each update: read the position back from
// the main sprite, fly (the class's own movement and trail), clear the graze latch, the hit
// flash and the health gauge when their time is up, leave the playfield at a cost to the
// mothership, and be defeated once out of hit points. Hits: the graze bonus and the blade
// from the player, rifle shots (which push the enemy back), missiles (which pass their
// score multiplier on a kill); the lock-on reserve never exceeds the hit points.
#include <cstdint>
#include <memory>
#include <utility>

#include "player/PlayerContact.h"
#include "objects/Object.h"

class TDGTexture;
class TOBJList;

namespace enemies {


inline constexpr int32_t kEnemyDepth = 11000;
inline constexpr int32_t kPartDepth = 11100;
inline constexpr int32_t kEpisode = 3;
inline constexpr int32_t kHard = 2;

// What a class is worth and what it costs.
struct TEnemyStats {
  int32_t HP, Damage, Score, BonusValue;
};

}  // namespace enemies

class TEnemyBase : public TOBJ {
 public:
  TEnemyBase(TOBJList& World, const char* Name, const enemies::TEnemyStats& Stats, bool Carrier);

  void Move() override;
  void Hit(TOBJ& Other) override;
  // Also removes the health gauge. Does nothing once dead.
  void Kill() override;
  // The score award, then the class's death effect where the enemy was.
  void Defeat() override;

  TGrazeLatch Graze;
  int32_t Heading = 0;
  float Speed = 0.0f;
  int32_t Pattern = 0;
  bool HitFlash = false;
  int32_t FlashFrame = 0;
  int32_t Travelled = 0;
  ObjectHandle HealthGauge;

 protected:
  TOBJList& W;

  // The class's own movement and trail effects, after the position was read.
  virtual void Fly() = 0;
  // Outside the playfield (default: X > 704, Y > 544, Y < -64 or X < -64).
  virtual bool Escaped() const;
  virtual int32_t EscapePenalty() const { return Damage / 2; }
  virtual void DeathEffect(int32_t AtX, int32_t AtY) = 0;
  // Larger classes: a rifle hit shows the gauge and sounds.
  virtual bool Large() const { return false; }
  // The blade hurts once per swing (HitSerial rule) instead of on every touching update.
  virtual bool BladeOncePerSwing() const { return false; }
  // Updates the body keeps the flash colour after a hit.
  virtual int32_t FlashHold() const { return 1; }
  // Whether the template defeats the enemy this update.
  virtual bool DefeatDue() const { return HP <= 0; }
  // A blade stroke took its damage from the enemy (after the knock-back).
  virtual void OnBladeHit(const TOBJ& /*Ship*/) {}

  void ReadPosition();
  // Turns the main joint to Heading, moves Speed pixels along it and counts the distance.
  void Advance();
  void MoveBody(float Dx, float Dy);
  // Pushes the enemy Distance pixels straight away from (FromX, FromY).
  void KnockBack(int32_t FromX, int32_t FromY, int32_t Distance);
  void TakeDamage(int32_t Amount);
  void ShowGauge();
  void MakeGauge(int32_t OffsetX, int32_t OffsetY);
  // Heading from (FromX, FromY) to the player, 0..4095.
  int32_t AimAtPlayer(int32_t FromX, int32_t FromY) const;
  bool PlayerWithin(int32_t Radius) const;
  // One aimed small-fighter shot from (X, Y) with its flash and sound: the general bullet in
  // the ordinary modes, the aimed bullet in Episode mode.
  void FireAimedShot();

  // A joint cut from the stage's enemy sheet (SheetName), pivot (PivotX, PivotY) in cell
  // pixels, placed on (AtX, AtY); a part (not joint 0) hangs on joint 0. Hit: the hit box in
  // cell pixels. Cell is any rectangle with x, y, w and h (the stage's sheet cells).
  template <class TCell>
  void AddCell(const TCell& Cell, int32_t Depth, float PivotX, float PivotY, float AtX, float AtY, THitRect Hit = {},
               uint8_t Blend = 1) {
    AddSheetCell(Cell.x, Cell.y, Cell.w, Cell.h, Depth, PivotX, PivotY, AtX, AtY, Hit, Blend);
  }
  void AddSheetCell(int32_t CellX, int32_t CellY, int32_t CellW, int32_t CellH, int32_t Depth, float PivotX,
                    float PivotY, float AtX, float AtY, THitRect Hit, uint8_t Blend);
  TDGTexture* SheetTexture() const;
  // The texture name of the stage's enemy sheet; each stage's enemies set it first thing.
  const char* SheetName = "";
  void SetBodyRed(uint8_t Value);
  void RestoreColours();

 private:
  void LatchStep();
  void EscapeStep();
};
