#pragma once
// The pop-ups of a defeat: the points won, the multiplier, the running hit count and the chain
// bonus. Each drifts or fades on its own and ends by itself.
#include <cstdint>

#include "objects/Object.h"

class TWorldBase;

// The points won, in bright glyphs centred on X at Y; drifts left and ends at update 50. A new
// sign takes the place of an older one it would overlap.
class TEnemyScore final : public TOBJ {
 public:
  static constexpr int32_t kLife = 50;
  TEnemyScore(TWorldBase& World, int32_t X, int32_t Y, int32_t Value);
  void Move() override;
  void Kill() override;
  int32_t Value;
  ObjectHandle Line;

 private:
  void ReplaceOverlappedSigns(TWorldBase& World);
};

// "bonus" over the chain bonus Base x Multiplier, two blinking lines centred on X; drifts left
// and ends at update 50.
class TComBonus2 final : public TOBJ {
 public:
  static constexpr int32_t kLife = 50;
  TComBonus2(TWorldBase& World, int32_t X, int32_t Y, int32_t Base, int32_t Multiplier);
  void Move() override;
  void Kill() override;
  int32_t Base, BonusMultiplier;
  ObjectHandle Lines[2];
};

// The multiplication sign and Value in large digits, centred on X (kept inside the play
// field); flashes red and white, drifts left and ends after update 49.
class TMultiple final : public TOBJ {
 public:
  static constexpr int32_t kLife = 50;
  TMultiple(TWorldBase& World, int32_t Value, int32_t X, int32_t Y);
  void Move() override;
  int32_t Value;
};

// The world's hit count in large digits after the word "hits", right-aligned to X. Faint while
// the ship is near the top; after update 120 it fades and slides away; it ends when the count
// changes or at update 150.
class THitCount final : public TOBJ {
 public:
  static constexpr int32_t kLife = 150;
  THitCount(TWorldBase& World, int32_t X, int32_t Y);
  void Move() override;
  int32_t Count;
  int32_t Alpha = 255;
};
