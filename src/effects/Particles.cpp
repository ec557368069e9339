/*
 * Spark and debris effects. Streak sparks (TParticle, TParticle2, TRevBarBasic) move backwards
 * along their own axis and shrink. Short-lived emitters (TFF, TFF2, TFF3, TParticleSpreader,
 * TSplashDebris, TCloudExp) live a few updates and spawn those sparks, spray drops or cloud puffs
 * each update, usually more at a higher Level().
 */
#include "effects/Particles.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {

using namespace effectcells;

// The streak sprite both spark kinds use: along its own x axis, turned to Angle + 2048 so that
// moving it backwards carries it along Angle.
void MakeStreak(TSpriteEX& s, TJoint& j, float Length, int32_t Angle, uint32_t Colour) {
  // Stretches the 8-pixel cell to Length along x and halves it across.
  j.Zoom(Length, 0.5f);
  // 2048 is half the 4096 turn, so MoveLocal with a negative speed carries the streak along Angle.
  j.SetAngle((Angle + 2048) & 4095);
  s.SetColor(Colour);
}

}  // namespace

TParticle::TParticle(TOBJList& World, int32_t L, int32_t S, int32_t A, int32_t PX, int32_t PY)
    : TEffect(World, "TParticle", PX, PY), Speed(S), Angle(A & 4095) {
  Life = L + Rand(10);
  TSpriteEX& s = AddCell(0, 8, 8, 2, 11000, "Effects1.bmp", kSpark);
  MakeStreak(s, *Joints[0], static_cast<float>(1 + Rand(15)), Angle, 0x20FFC080u);
}

void TParticle::Move() {
  const int32_t f = FrameCount;
  if (f >= Life || Outside()) {
    Kill();
    return TOBJ::Move();
  }
  TSpriteEX& s = Sprite();
  Joints[0]->MoveLocal(static_cast<float>(-Speed), 0.0f);
  FollowSprite();
  // c grows 10 per update up to 96. Since c never exceeds 96, (-c - 64) & 0xFF is 192 - c and (-c
  // - 128) & 0xFF is 128 - c. Components 1, 2 and 3 therefore fall to 159, 96 and 32.
  const int32_t c = std::min(10 * f, 96);
  s.SetColorComponent(static_cast<uint8_t>(255 - c), 1);
  s.SetColorComponent(static_cast<uint8_t>((-c - 64) & 0xFF), 2);
  s.SetColorComponent(static_cast<uint8_t>((-c - 128) & 0xFF), 3);
  ZoomOwnAxes(0, 0.97f, 0.93f);
  TOBJ::Move();
}

TParticle2::TParticle2(TOBJList& World, int32_t PX, int32_t PY, int32_t A, int32_t S, int32_t L, int32_t V)
    : TEffect(World, "TParticle2", PX, PY), Angle(A & 4095), Speed(S), Variant(V) {
  Life = L + Rand(10);
  TSpriteEX& s = AddCell(0, 8, 8, 2, 11000, "Effects1.bmp", kSpark);
  uint32_t colour = 0x30A0D0FFu;
  if (Variant == 2) colour = 0x30FFA040u;
  if (Variant == 3) colour = 0x30A0FF80u;
  MakeStreak(s, *Joints[0], static_cast<float>(2 + Rand(8)), Angle, colour);
}

void TParticle2::Move() {
  const int32_t f = FrameCount;
  if (f >= Life || Outside()) {
    Kill();
    return TOBJ::Move();
  }
  Joints[0]->MoveLocal(static_cast<float>(-Speed), 0.0f);
  // Variants 1 and 2 also drift with the scenery; the speed then decays by 1 per update down to 2.
  if (Variant == 1 || Variant == 2) Joints[0]->MoveBy(static_cast<float>(-W.ScrollSpeed), 0.0f);
  if (Speed > 2) --Speed;
  FollowSprite();
  ZoomOwnAxes(0, 0.95f, 0.95f);
  TOBJ::Move();
}

TFF::TFF(TOBJList& World, int32_t PX, int32_t PY, int32_t A) : TEffect(World, "TFF", PX, PY), Angle(A & 4095) {}

void TFF::Move() {
  const int32_t f = FrameCount;
  if (f >= 7) {
    Kill();
    return TOBJ::Move();
  }
  // Level 0 spawns nothing. Level 1 spawns 1 + f sparks per update (28 over the seven updates);
  // higher levels spawn 1 + 2f (49 over the seven).
  const int32_t n = Level() == 0 ? 0 : Level() == 1 ? 1 + f : 1 + 2 * f;
  for (int32_t i = 0; i < n; ++i)
    SpawnIn<TParticle>(W, 6, 4 + Rand(8), (Angle + Rand(513) - 256) & 4095, X, Y);
  TOBJ::Move();
}

TFF2::TFF2(TOBJList& World, int32_t PX, int32_t PY) : TEffect(World, "TFF2", PX, PY) {}

void TFF2::Move() {
  const int32_t f = FrameCount;
  if (f > 4) {
    Kill();
    return TOBJ::Move();
  }
  // Updates 0..4 spawn 1, 2, 3, 4 and 5 sparks in random directions, 15 in all.
  for (int32_t i = 0; i < 1 + f; ++i) SpawnIn<TParticle>(W, 8, 6 + Rand(10), Rand(4096), X, Y);
  TOBJ::Move();
}

TFF3::TFF3(TOBJList& World, int32_t PX, int32_t PY, int32_t A) : TEffect(World, "TFF3", PX, PY), Angle(A & 4095) {}

void TFF3::Move() {
  if (FrameCount > 4) {
    Kill();
    return TOBJ::Move();
  }
  for (int32_t i = 0; i < 2; ++i)
    SpawnIn<TParticle2>(W, X, Y, (Angle + Rand(513) - 256) & 4095, 6 + Rand(6), 6, 2);
  TOBJ::Move();
}

TRevBarBasic::TRevBarBasic(TOBJList& World, int32_t PX, int32_t PY, int32_t A)
    : TEffect(World, "TRevBarBasic", PX, PY), Angle(A & 4095), Speed(6 + Rand(4)) {
  Life = 8 + Rand(6);
  TSpriteEX& s = AddCell(0, 8, 8, 2, 11000, "Effects1.bmp", kSpark);
  MakeStreak(s, *Joints[0], static_cast<float>(2 + Rand(6)), Angle, 0x30FFB050u);
}

void TRevBarBasic::Move() {
  const int32_t f = FrameCount;
  if (f >= Life || Outside()) {
    Kill();
    return TOBJ::Move();
  }
  Joints[0]->MoveLocal(static_cast<float>(-Speed), 0.0f);
  if (Speed > 2) --Speed;
  // Component 3 falls 16 per update from 176 and reaches 0 by update 11.
  Sprite().SetColorComponent(static_cast<uint8_t>(std::max(0, 176 - 16 * f)), 3);
  ZoomOwnAxes(0, 0.93f, 0.95f);
  FollowSprite();
  TOBJ::Move();
}

TParticleSpreader::TParticleSpreader(TOBJList& World, int32_t PX, int32_t PY, int32_t A, int32_t F)
    : TEffect(World, "TParticleSpreader", PX, PY), Angle(A & 4095), Frames(std::clamp(F, 0, 600)) {}

void TParticleSpreader::Move() {
  if (FrameCount >= Frames) {
    Kill();
    return TOBJ::Move();
  }
  // Level() + 1 sparks per update, spread 384 either side of Angle.
  for (int32_t i = 0; i <= Level(); ++i)
    SpawnIn<TParticle>(W, 6, 4 + Rand(6), (Angle + Rand(769) - 384) & 4095, X, Y);
  TOBJ::Move();
}

TParticle4::TParticle4(TOBJList& World, int32_t PX, int32_t PY, int32_t A, int32_t S)
    : TEffect(World, "TParticle4", PX, PY), Vx(static_cast<float>(S) * CosTable[A & 4095]),
      Vy(static_cast<float>(S) * SinTable[A & 4095]) {
  TSpriteEX& s = AddCell(0, 8, 8, 3, 18000, "Effects9.bmp", kSpray);
  Joints[0]->Zoom(0.6f + static_cast<float>(Rand(8)) / 10.0f, 0.6f + static_cast<float>(Rand(8)) / 10.0f);
  s.SetColor(0xC0E0F0FFu);
}

void TParticle4::Move() {
  if (Outside()) {
    Kill();
    return TOBJ::Move();
  }
  // Vy gains 0.05 times the age each update, so the pull grows: 0, 0.05, 0.1 and so on.
  Vy += 0.05f * static_cast<float>(FrameCount);
  Joints[0]->MoveBy(Vx - static_cast<float>(W.ScrollSpeed), Vy);
  FollowSprite();
  TOBJ::Move();
}

TSplashDebris::TSplashDebris(TOBJList& World, int32_t PX, int32_t PY) : TEffect(World, "TSplashDebris", PX, PY) {}

void TSplashDebris::Move() {
  if (FrameCount > 3) {
    Kill();
    return TOBJ::Move();
  }
  for (int32_t i = 0; i < 2 + 2 * Level(); ++i)
    SpawnIn<TParticle4>(W, X + Rand(17) - 8, Y, 3072 + Rand(769) - 384, 4 + Rand(8));
  TOBJ::Move();
}

TCloudPart::TCloudPart(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, int32_t Depth)
    : TEffect(World, "TCloudPart", PX, PY) {
  TSpriteEX& s = AddCell(0, 64, 64, 1, Depth, "Effects9.bmp", kCloudPuff);
  Joints[0]->SetAngle(Angle & 4095);
  Joints[0]->Zoom(0.6f + static_cast<float>(Rand(6)) / 10.0f, 0.6f + static_cast<float>(Rand(6)) / 10.0f);
  s.SetColor(0x80605850u);
}

void TCloudPart::Move() {
  const int32_t f = FrameCount;
  if (f > 32) {
    Kill();
    return TOBJ::Move();
  }
  // Each update the puff moves 2 along its own angle and 10 to the left.
  Joints[0]->MoveLocal(2.0f, 0.0f);
  Joints[0]->MoveBy(-10.0f, 0.0f);
  if (f % 3 == 0) Joints[0]->Zoom(1.06f, 1.06f);
  // For f up to 32, (-f - 128) & 0xFF is 128 - f, so alpha falls from 128 to 96.
  Sprite().SetColorComponent(static_cast<uint8_t>((-f - 128) & 0xFF), 0);
  FollowSprite();
  TOBJ::Move();
}

TCloudExp::TCloudExp(TOBJList& World, int32_t PX, int32_t PY) : TEffect(World, "TCloudExp", PX, PY) {}

void TCloudExp::Move() {
  if (FrameCount > 3) {
    Kill();
    return TOBJ::Move();
  }
  static constexpr int32_t kPuffs[3] = {1, 3, 4};
  // Level() picks 1, 3 or 4 puffs per update, each with its own smoke depth.
  for (int32_t i = 0; i < kPuffs[Level()]; ++i)
    SpawnIn<TCloudPart>(W, X + Rand(33) - 16, Y + Rand(33) - 16, Rand(4096), TakeSmokeDepth());
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TParticle, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TParticle2, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TFF, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TFF2, int32_t, int32_t);
VL_REGISTER_OBJECT(TFF3, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TRevBarBasic, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TParticleSpreader, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TParticle4, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TSplashDebris, int32_t, int32_t);
VL_REGISTER_OBJECT(TCloudPart, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TCloudExp, int32_t, int32_t);
