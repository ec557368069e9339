#pragma once
// The common ground of everything hostile an enemy fires: kind 3 objects that the world tests
// against the player only, pay the graze bonus once per 40 updates while the ship's proximity
// square touches them, and (unless they are beams that pass through) end in a tiny explosion
// when they touch the ship's body. Sprites are cut from the enemy-fire cells of the shared
// effect sheets and take their draw priority from the bullets' rolling counter.
#include <cstdint>
#include <memory>
#include <utility>

#include "player/ShipRig.h"
#include "player/PlayerContact.h"
#include "objects/Object.h"

class TOBJList;
class TDGTexture;

namespace enemyfire {

// Bounds beyond which a bullet is removed: X > Right, X < Left, Y > Bottom or Y < Top.
struct TBounds {
  int32_t Right, Left, Bottom, Top;
};
inline constexpr TBounds kWide{768, -128, 608, -128};    // the general bullet
inline constexpr TBounds kNarrow{672, -32, 512, -32};    // the older bullets
inline constexpr TBounds kBeam{710, -70, 550, -70};      // beam segments, missiles
inline constexpr TBounds kBossShot{790, -150, 630, -150};

TDGTexture* Sheet(TWorldBase& World, const char* Name);
// "Effects10.bmp", where the enemy-fire cells live.
TDGTexture* FireSheet(TWorldBase& World);
// Next draw priority of the bullets' band (1000..1099), so bullets interleave in creation order.
uint16_t BulletPriority();
// The bullet cell of a colour: 1 magenta, 2 orange, 3 red; 0 picks the stage's colour
// (magenta on stage indices 0 and 3, orange otherwise).
const shiprig::Rect& ShotCell(int32_t Colour, int32_t StageIndex);
// Angle from (X, Y) to (TX, TY), rounded to the nearest step, 0..4095.
int32_t AimAngle(long double X, long double Y, long double TX, long double TY);
// One homing step of h toward Target: the signed shortest difference, divided (toward zero)
// by Divisor (at least 1), added to h; the result is kept in 0..4095.
int32_t TurnToward(int32_t h, int32_t Target, int32_t Divisor);
// As TurnToward, but by ceil(|difference| / Divisor) plus one more step in the turn's
// direction (never past the target).
int32_t TurnTowardCeil(int32_t h, int32_t Target, long double Divisor);
// Zooms a joint along its own axes (a turned sprite zooms in screen axes, so it is turned
// back to 0 for the zoom and then to its angle again).
void ZoomTurned(TJoint& Joint, float Zx, float Zy);
// Turns a joint to Angle (masked).
void TurnTo(TJoint& Joint, int32_t Angle);
// A small generator for the looks of harmless pictures (never the world's).
struct TLookRandom {
  uint32_t Seed;
  int32_t Next(int32_t n);  // 0..n-1 (0 for n <= 0)
};

}  // namespace enemyfire

class TEnemyFire : public TOBJ {
 public:
  TEnemyFire(TOBJList& World, const char* Name, ObjKind Kind, int32_t Damage, float X, float Y);

  // Only the player matters: graze on the proximity square, then (unless PassesThrough) a
  // body touch ends the bullet with a tiny explosion. The ship's own Hit takes the damage.
  void Hit(TOBJ& Other) override;

  TOBJList& W;
  TGrazeLatch Graze;
  bool Pulse = false;
  int32_t Heading = 0;
  float Speed = 0.0f;
  float Drift = 0.0f;
  bool PassesThrough = false;
  int32_t GrazesPaid = 0;

 protected:
  // Adds joint Index showing Cell of Texture as a Width x Height quad whose pivot (its position
  // and turning centre) sits at (PivotX, PivotY) inside it; Hit is the collision rectangle in
  // quad pixels (none when empty). Placed at the object's position.
  TSpriteEX& AddSprite(int32_t Index, TDGTexture* Texture, const shiprig::Rect& Cell, int32_t Width, int32_t Height,
                       float PivotX, float PivotY, THitRect Hit, uint8_t Blend, uint16_t Depth);
  TJoint* Main() const;
  // X, Y <- the main joint's rounded position.
  void ReadPosition();
  // Moves the main joint Speed pixels along Heading, then Drift along X.
  void Fly();
  // Every 3rd frame flips Pulse; the main joint's zoom becomes (Pulse ? Low : 1) x ScaleX, ScaleY.
  void PulseStep(float Low, float ScaleX, float ScaleY);
  bool Outside(const enemyfire::TBounds& B) const;
  void EnableHits(bool On);
  // What a body touch does when the bullet does not pass through: TExpSS and Kill.
  virtual void BodyTouched();
};
