#pragma once
// What every effect object is made of: an object of the full world whose sprites are cut from
// the shared effect sheets, with the effect level, the extra screen effects switch and a small
// generator of its own for its looks (effects never draw on the game's random generator).
#include <cstdint>

#include "effects/EffectSheetCells.h"
#include "objects/Object.h"

class TOBJList;
class TSpriteEX;

// The draw priorities of the smoke puffs (19500 up, back to 19500 after 21000) and of the
// splashes (18000 up, back to 18000 after 22000): each puff takes the next value, so puffs of
// one family overlap in the order they were made.
int32_t TakeSmokeDepth();
int32_t TakeSplashDepth();

// The seed of the looks generator of an effect made at (X, Y) now: from the world's frame,
// the place and how many effects were made before it in the same frame, so a replay gives
// the same pictures without touching the game's generator.
uint32_t EffectSeed(const TOBJList& World, int32_t X, int32_t Y);

// Where an effect that follows a part of its owner stands: the pivot of the owner's joint
// `Joint`, or the owner's own place when it has no such joint. False once the owner is gone.
bool OwnerJointPoint(const TOBJList& World, ObjectHandle Owner, int32_t Joint, int32_t& PX, int32_t& PY);

// A cosmetic effect: kind 4 unless said otherwise, placed at (X, Y).
class TEffect : public TOBJ {
 public:
  TEffect(TOBJList& World, const char* Name, int32_t X, int32_t Y, ObjKind Kind = ObjKind::Effect);

 protected:
  // Joint Index: a Width x Height sprite of blend mode Blend at draw priority Depth showing
  // Cell of the named sheet, its pivot at its centre, placed on (X, Y).
  TSpriteEX& AddCell(int32_t Index, int32_t Width, int32_t Height, uint8_t Blend, int32_t Depth, const char* Sheet,
                     const effectcells::SheetRect& Cell);
  TSpriteEX& Sprite(int32_t Index = 0);
  // The effect level 0..2 of the configuration.
  int32_t Level() const;
  bool ExtraEffects() const;
  // 0..N-1 from the effect's own generator (0 for N < 1).
  int32_t Rand(int32_t N);
  // The object's X, Y lie outside -Margin..640+Margin x -Margin..480+Margin.
  bool Outside(int32_t Margin = 32) const;
  // X, Y from the pivot of joint Index.
  void FollowSprite(int32_t Index = 0);
  // Zooms joint Index along its own axes (turned to angle 0 for the zoom and back).
  void ZoomOwnAxes(int32_t Index, float Zx, float Zy);
  // Sets the alpha of every present joint.
  void SetAlpha(int32_t Alpha);

  TOBJList& W;

 private:
  uint32_t seed_;
};
