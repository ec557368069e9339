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
  j.Zoom(Length, 0.5f);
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
  for (int32_t i = 0; i < 1 + f; ++i) SpawnIn<TParticle>(W, 8, 6 + Rand(10), Rand(4096), X, Y);
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TParticle, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TParticle2, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TFF, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TFF2, int32_t, int32_t);
