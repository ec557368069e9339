/*
 * Shared helpers for enemy fire: texture lookup, the rolling draw priority, bullet colour cells,
 * angle arithmetic on a 4096-step circle and a small looks generator. TEnemyFire builds its sprite
 * joints and keeps X and Y rounded from the main joint's pivot. It moves along Heading and Speed,
 * and routes player contact through the graze latch before ending non-passing bullets on a body
 * touch. Subclasses in these files move the main joint (Fly or MoveBy) and then call ReadPosition,
 * so that Outside and AimAngle see the new position.
 */
#include "enemies/EnemyFire.h"

#include <cmath>
#include <cstdlib>

#include "objects/ObjectFactory.h"
#include "gfx/Sprite.h"
#include "objects/DrawPriority.h"
#include "world/World.h"

namespace enemyfire {

TDGTexture* Sheet(TWorldBase& World, const char* Name) {
  TOBJList* w = WorldList(World);
  // Null when WorldList yields no list.
  return w ? w->Textures.Get(Name) : nullptr;
}

TDGTexture* FireSheet(TWorldBase& World) { return Sheet(World, "Effects10.bmp"); }

uint16_t BulletPriority() { return static_cast<uint16_t>(TakeDrawPriority(6)); }

const shiprig::Rect& ShotCell(int32_t Colour, int32_t StageIndex) {
  // Colour 0 resolves to 1 (magenta) on stage indices 0 and 3 and to 2 (orange) otherwise; any
  // value other than 2 or 3 falls to magenta.
  if (Colour == 0) Colour = (StageIndex == 0 || StageIndex == 3) ? 1 : 2;
  switch (Colour) {
    case 2: return shotcells::kShotOrange;
    case 3: return shotcells::kShotRed;
    default: return shotcells::kShotMagenta;
  }
}

int32_t AimAngle(long double X, long double Y, long double TX, long double TY) {
  constexpr long double kPi = 3.141592653589793238462643383279502884L;
  // atan2 gives -pi..pi, and scaling by 2048 / pi maps this onto -2048..2048; & 4095 folds
  // negatives, so straight up (-pi/2) becomes -1024 & 4095 = 3072.
  return RoundNearest(std::atan2(TY - Y, TX - X) / kPi * 2048.0L) & 4095;
}

int32_t TurnToward(int32_t h, int32_t Target, int32_t Divisor) {
  // Integer division truncates toward zero, so with Divisor 10 a difference of 9 gives no turn at
  // all.
  const int32_t d = AngleDiff(h & 4095, Target & 4095);
  return (h + d / (Divisor < 1 ? 1 : Divisor)) & 4095;
}

int32_t TurnTowardCeil(int32_t h, int32_t Target, long double Divisor) {
  const int32_t d = AngleDiff(h & 4095, Target & 4095);
  if (d == 0) return h & 4095;
  const int32_t size = std::abs(d);
  const long double div = Divisor < 1.0L ? 1.0L : Divisor;
  // Example: a difference of 100 with Divisor 20 gives ceil(5) + 1 = 6 steps; a difference of 1
  // with Divisor 1 gives 2, capped to 1, so the heading lands exactly on the target.
  int32_t step = static_cast<int32_t>(std::ceil(static_cast<long double>(size) / div)) + 1;
  if (step > size) step = size;
  return (h + (d > 0 ? step : -step)) & 4095;
}

void ZoomTurned(TJoint& Joint, float Zx, float Zy) {
  const int32_t a = Joint.Angle;
  // The angle is cleared and restored only when it is non-zero, so an unturned joint gets a single
  // SetZoom.
  if (a != 0) Joint.SetAngle(0);
  Joint.SetZoom(Zx, Zy);
  if (a != 0) Joint.SetAngle(a);
}

void TurnTo(TJoint& Joint, int32_t Angle) { Joint.SetAngle(Angle & 4095); }

int32_t TLookRandom::Next(int32_t n) {
  // A linear congruential step; the high bits (>> 16) are used because the low bits of such a
  // generator repeat with short periods.
  Seed = Seed * 1664525u + 1013904223u;
  return n > 0 ? static_cast<int32_t>((Seed >> 16) % static_cast<uint32_t>(n)) : 0;
}

}  // namespace enemyfire

TEnemyFire::TEnemyFire(TOBJList& World, const char* N, ObjKind K, int32_t D, float PX, float PY)
    : TOBJ(World), W(World) {
  Name = N;
  Kind = K;
  Damage = D;
  // X and Y hold integers rounded from the float spawn point, and AddSprite places its joints at
  // these rounded values.
  X = RoundNearest(PX);
  Y = RoundNearest(PY);
}

TSpriteEX& TEnemyFire::AddSprite(int32_t Index, TDGTexture* Texture, const shiprig::Rect& Cell, int32_t Width,
                                 int32_t Height, float PivotX, float PivotY, THitRect HitRect, uint8_t Blend,
                                 uint16_t Depth) {
  AddJoint(Index, 0, 0, Width, Height, Depth, Blend);
  TJoint& j = *Joints[static_cast<size_t>(Index)];
  TSpriteEX& s = j.Sprite();
  s.AddTexture(Texture, Cell.x, Cell.y, Cell.x + Cell.w, Cell.y + Cell.h);
  // An empty rectangle (zero width or height, as in THitRect{}) adds no hit area, so EnableHits
  // later skips this joint.
  if (HitRect.Width > 0 && HitRect.Height > 0) {
    const float x0 = static_cast<float>(HitRect.X), y0 = static_cast<float>(HitRect.Y);
    const float x1 = x0 + static_cast<float>(HitRect.Width), y1 = y0 + static_cast<float>(HitRect.Height);
    s.AddHitArea({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, 1);
    s.HitEnabled = true;
  }
  // The pivot is set before MoveTo, so (X, Y) is where the pivot lands, and ReadPosition reads the
  // pivot back as the position.
  s.MovePivot(PivotX, PivotY);
  j.MoveTo(static_cast<float>(X), static_cast<float>(Y));
  return s;
}

TJoint* TEnemyFire::Main() const {
  // Null for a MainJoint outside 0..kMaxJoints - 1; Fly and ReadPosition then do nothing.
  if (MainJoint < 0 || MainJoint >= kMaxJoints) return nullptr;
  return Joints[static_cast<size_t>(MainJoint)].get();
}

void TEnemyFire::ReadPosition() {
  if (const TJoint* j = Main()) {
    X = RoundNearest(j->Sprite().PivotX);
    Y = RoundNearest(j->Sprite().PivotY);
  }
}

void TEnemyFire::Fly() {
  TJoint* j = Main();
  if (!j) return;
  const int32_t h = Heading & 4095;
  // The heading step comes first, then the drift, which always acts along X whatever Heading is.
  j->MoveBy(Speed * CosTable[h], Speed * SinTable[h]);
  j->MoveBy(Drift, 0.0f);
}

void TEnemyFire::PulseStep(float Low, float ScaleX, float ScaleY) {
  // Flips on frames divisible by 3, so each zoom holds for three frames.
  if (FrameCount % 3 == 0) Pulse = !Pulse;
  if (TJoint* j = Main()) enemyfire::ZoomTurned(*j, (Pulse ? Low : 1.0f) * ScaleX, ScaleY);
}

bool TEnemyFire::Outside(const enemyfire::TBounds& B) const {
  return X > B.Right || X < B.Left || Y > B.Bottom || Y < B.Top;
}

void TEnemyFire::EnableHits(bool On) {
  for (int32_t i = 0; i < JointCount && i < kMaxJoints; ++i)
    if (TJoint* j = Joints[static_cast<size_t>(i)].get(); j && !j->Sprite().HitAreas.empty())
      j->Sprite().HitEnabled = On;
}

void TEnemyFire::Hit(TOBJ& Other) {
  if (Dead || Other.Kind != ObjKind::Player) return;
  // The graze is tested before the body, so a bullet that dies on contact still counts its graze
  // in the same call.
  if (Graze.Touch(W, *this, Other)) ++GrazesPaid;
  // Touched holds per-joint contact flags of the player; only the ship's body joint ends the
  // bullet.
  if (!PassesThrough && Other.Touched[shiprig::kBodyJoint]) BodyTouched();
}

void TEnemyFire::BodyTouched() {
  SpawnObject(W, "TExpSS", {X, Y, 0});
  Kill();
}
