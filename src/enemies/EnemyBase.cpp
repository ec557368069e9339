/*
 * Implements the enemy template: Move reads the position, lets the class Fly, runs the timed
 * latches, then checks escape and defeat. Hit applies damage by the other object's kind. Damage
 * zeroes colour component 1 of the body and stamps FlashFrame, from which LatchStep times the hit
 * flag, the gauge and the colour's return. AddSheetCell builds the body from sheet cells, with
 * parts hanging on joint 0.
 */
#include "enemies/EnemyBase.h"

#include <algorithm>
#include <cmath>

#include "enemies/EnemyShots.h"
#include "hud/EnemyGauge.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"
#include "objects/SoundEffects.h"


namespace {

// The blade ship's cutting edge and the proximity square are entries of the ship's Touched.
constexpr int32_t kBladeEntry = 17;

}  // namespace

TEnemyBase::TEnemyBase(TOBJList& World, const char* N, const enemies::TEnemyStats& S, bool Carrier)
    : TOBJ(World), W(World) {
  Name = N;
  Kind = ObjKind::Enemy;
  HP = S.HP;
  MaxHP = S.HP;
  LockReserve = S.HP;
  Damage = S.Damage;
  Score = S.Score;
  BonusValue = S.BonusValue;
  BonusCarrier = Carrier;
  Id = W.EnemySerial++;
}

// ---- Move template ----

void TEnemyBase::Move() {
  // Position is read before Fly so the class moves from where the sprite really is; escape and
  // defeat come after the movement.
  TOBJ::Move();
  ReadPosition();
  Fly();
  LatchStep();
  EscapeStep();
  if (DefeatDue()) Defeat();
}

// HitFlash clears 40 updates after a hit and the gauge hides after 120; colours return once more
// than FlashHold() updates passed (two updates after the hit by default) and are set again on
// every later update.
void TEnemyBase::LatchStep() {
  Graze.Tick(*this);
  if (FrameCount - FlashFrame > 40) HitFlash = false;
  if (FrameCount - FlashFrame > 120)
    if (auto* g = W.ResolveAs<IEnemyGauge>(HealthGauge)) g->HideGauge();
  // A hit turns the body's first colour channel off; it comes back once the flash is over.
  if (FrameCount - FlashFrame > FlashHold()) RestoreColours();
}

// The Dead check keeps the penalty to one escape; with Damage 30 the default penalty takes 15 from
// the shield.
void TEnemyBase::EscapeStep() {
  if (Dead || !Escaped()) return;
  Kill();
  W.MothershipShield = WrapSub(W.MothershipShield, EscapePenalty());
  SpawnObject(W, "TMotherShipDamaged", {X, Y});
}

// A 64-pixel margin around 0..640 by 0..480.
bool TEnemyBase::Escaped() const { return X > 704 || Y > 544 || Y < -64 || X < -64; }

void TEnemyBase::Kill() {
  if (Dead) return;
  TOBJ::Kill();
  if (TOBJ* g = W.ResolveLive(HealthGauge)) g->Kill();
}

void TEnemyBase::Defeat() {
  const int32_t atX = X, atY = Y;  // the award moves X, Y into the popup area
  TOBJ::Defeat();
  DeathEffect(atX, atY);
}

// ---- Hits ----

void TEnemyBase::Hit(TOBJ& Other) {
  TOBJ::Hit(Other);
  ReadPosition();
  switch (Other.Kind) {
    case ObjKind::Player: {
      Graze.Touch(W, *this, Other);
      // Without the once-per-swing rule every touching update hurts. The blade takes full damage,
      // with no armour, and pushes the enemy back by as many pixels.
      const bool blade = BladeOncePerSwing() ? TakeBladeHit(*this, Other) : Other.Touched[kBladeEntry];
      if (blade) {
        TakeDamage(Other.Damage);
        KnockBack(Other.X, Other.Y, Other.Damage);
        OnBladeHit(Other);
      }
      break;
    }
    case ObjKind::PlayerShot:
      TakeDamage(Other.Damage);
      // A rifle shot shoves the enemy right by its damage in pixels.
      MoveBody(static_cast<float>(Other.Damage), 0.0f);
      if (Large()) {
        ShowGauge();
        W.PlaySoundEffect(sound::kEnemyHit, 7, 100);
      }
      break;
    case ObjKind::PlayerMissile:
      TakeDamage(Other.Damage);
      KnockBack(Other.X, Other.Y, Other.Damage);
      // Only a missile kill records the multiplier.
      if (HP < 1) Multiplier = Other.Multiplier;
      break;
    default:
      break;
  }
  LockReserve = std::min(LockReserve, HP);
}

void TEnemyBase::TakeDamage(int32_t Amount) {
  HP = WrapSub(HP, Amount);
  SetBodyRed(0);
  HitFlash = true;
  FlashFrame = FrameCount;
}

// The angle points from the enemy to the source, so the negated offset moves it away; each axis is
// truncated, e.g. 10 px at an eighth turn gives about 7 px per axis.
void TEnemyBase::KnockBack(int32_t FromX, int32_t FromY, int32_t Distance) {
  const int32_t a = AngleOf(static_cast<float>(X), static_cast<float>(Y), static_cast<float>(FromX),
                            static_cast<float>(FromY)) & 4095;
  const float d = static_cast<float>(Distance);
  MoveBody(static_cast<float>(-TruncToInt(d * CosTable[a])), static_cast<float>(-TruncToInt(d * SinTable[a])));
}

// ---- Helpers ----

void TEnemyBase::ReadPosition() {
  // X, Y keep their values when the main joint slot is empty.
  if (!Joints[static_cast<size_t>(MainJoint)]) return;
  const TSpriteEX& s = Joints[static_cast<size_t>(MainJoint)]->Sprite();
  X = RoundNearest(s.PivotX);
  Y = RoundNearest(s.PivotY);
}

void TEnemyBase::MoveBody(float Dx, float Dy) {
  if (Joints[static_cast<size_t>(MainJoint)]) Joints[static_cast<size_t>(MainJoint)]->MoveBy(Dx, Dy);
}

// Heading is masked first so the table lookups stay in 0..4095; Travelled adds the truncated
// speed, so a speed of 0.5 never counts.
void TEnemyBase::Advance() {
  Heading &= 4095;
  if (Joints[0] && Joints[0]->Angle != Heading) Joints[0]->SetAngle(Heading);
  MoveBody(Speed * CosTable[Heading], Speed * SinTable[Heading]);
  Travelled = WrapAdd(Travelled, TruncToInt(std::fabs(Speed)));
}

void TEnemyBase::MakeGauge(int32_t OffsetX, int32_t OffsetY) {
  HealthGauge = SpawnObject(W, "TEnemyGauge2", {Handle(), OffsetX, OffsetY})->Handle();
}

void TEnemyBase::ShowGauge() {
  if (auto* g = W.ResolveAs<IEnemyGauge>(HealthGauge)) g->ShowGauge();
}

int32_t TEnemyBase::AimAtPlayer(int32_t FromX, int32_t FromY) const {
  return AngleOf(static_cast<float>(FromX), static_cast<float>(FromY), static_cast<float>(W.PlayerX),
                 static_cast<float>(W.PlayerY)) & 4095;
}

bool TEnemyBase::PlayerWithin(int32_t Radius) const { return InRadius(X, Y, W.PlayerX, W.PlayerY, Radius); }

void TEnemyBase::FireAimedShot() {
  const float fx = static_cast<float>(X), fy = static_cast<float>(Y);
  if (W.Difficulty == enemies::kEpisode)
    SpawnIn<TZ01Shot>(W, fx, fy);
  else
    SpawnIn<TZ01Shot4>(W, fx, fy, AimAtPlayer(X, Y), 4.0f, 0.0f, 0, 500);
  SpawnObject(W, "TFCircle", {X, Y, 1});
  W.PlaySoundEffect(sound::kEnemyShot, 9, 100);
}

TDGTexture* TEnemyBase::SheetTexture() const { return W.Textures.Get(SheetName); }

// A cell past kMaxJoints is not added. The joint gets layer Depth / 100 (11100 gives 111) while
// the sprite keeps the full Depth; parts become children of joint 0 and follow it.
void TEnemyBase::AddSheetCell(int32_t CellX, int32_t CellY, int32_t CellW, int32_t CellH, int32_t Depth,
                              float PivotX, float PivotY, float AtX, float AtY, THitRect HitBox, uint8_t Blend) {
  const int32_t slot = JointCount;
  if (slot >= kMaxJoints) return;
  AddTexturedJoint(W.Device, SheetTexture(), BonusCarrier, 0, 0, HitBox, Depth / 100, CellW, CellH, CellX, CellY, slot);
  TJoint& j = *Joints[static_cast<size_t>(slot)];
  TSpriteEX& s = j.Sprite();
  s.Depth = static_cast<uint16_t>(Depth);
  s.BlendMode = Blend;
  s.MovePivot(PivotX, PivotY);
  j.MoveTo(AtX, AtY);
  if (slot > 0 && Joints[0]) Joints[0]->AddChild(&j);
}

// Sprites with blend mode 3 keep their colour.
void TEnemyBase::SetBodyRed(uint8_t Value) {
  for (int32_t j = 0; j < JointCount; ++j)
    if (Joints[static_cast<size_t>(j)] && Joints[static_cast<size_t>(j)]->Sprite().BlendMode != 3)
      Joints[static_cast<size_t>(j)]->Sprite().SetColorComponent(Value, 1);
}

void TEnemyBase::RestoreColours() { SetBodyRed(255); }
