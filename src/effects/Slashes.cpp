/*
 * Draws a slash as one or two fading crescent streaks plus sparks. TSlashedEffect spawns them in
 * its first update and dies, and each streak then runs its own 31 frames.
 */
#include "effects/Slashes.h"

#include <algorithm>

#include "effects/Particles.h"
#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

TSlashedEffectBasic::TSlashedEffectBasic(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle, float Zoom)
    : TEffect(World, "TSlashedEffectBasic", PX, PY) {
  TSpriteEX& s = AddCell(0, 48, 48, 3, 10000, "Effects9.bmp", effectcells::kSlash);
  // The streak starts half as tall as it is wide, before the per-frame stretch.
  Joints[0]->Zoom(Zoom, Zoom * 0.5f);
  Joints[0]->SetAngle(Angle & 4095);
  s.SetColor(0xFFFFFFFFu);
}

void TSlashedEffectBasic::Move() {
  const int32_t f = FrameCount;
  TSpriteEX& s = Sprite();
  // The frame limit ends the streak, not the fade: alpha has fallen to 7 by frame 30, and frame 31
  // kills it.
  if (f > 30) {
    Kill();
    return TOBJ::Move();
  }
  ZoomOwnAxes(0, 1.01f, 0.99f);
  s.SetColorComponent(static_cast<uint8_t>(std::max(0, s.GetColorComponent(0) - 8)), 0);
  FollowSprite();
  TOBJ::Move();
}

TSlashedEffect::TSlashedEffect(TOBJList& World, int32_t PX, int32_t PY, int32_t A, bool L)
    : TEffect(World, "TSlashedEffect", PX, PY), Angle(A & 4095), Large(L) {}

void TSlashedEffect::Move() {
  if (FrameCount == 0) {
    SpawnIn<TSlashedEffectBasic>(W, X, Y, Angle, Large ? 3.0f : 1.5f);
    // The second streak crosses the first at 256 steps (a sixteenth turn) and zoom 2.
    if (Large) SpawnIn<TSlashedEffectBasic>(W, X, Y, (Angle + 256) & 4095, 2.0f);
    // At Level() 2, a large slash throws 6 sparks and a small one throws 2.
    const int32_t sparks = (Large ? 3 : 1) * Level();
    for (int32_t i = 0; i < sparks; ++i)
      SpawnIn<TParticle>(W, 6, 5 + Rand(8), (Angle + 1024 + Rand(1025) - 512) & 4095, X, Y);
  }
  Kill();
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TSlashedEffectBasic, int32_t, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TSlashedEffect, int32_t, int32_t, int32_t, bool);
