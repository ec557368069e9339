/*
 * Builds the warp burst from a growing, fading core. In its first update the core adds two
 * counter-spinning circles, and in updates 0 and 10 it adds batches of beams. Each piece fades
 * through FadeBy and kills itself when its alpha reaches zero.
 */
#include "effects/Warp.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {
constexpr int32_t kWarpSound = 52;  // "warp.wav"
constexpr int32_t kWarpChannel = 12;

// Lowers alpha by Step, clamped at 0, and reports whether any alpha is left.
bool FadeBy(TSpriteEX& s, int32_t Step) {
  const int32_t a = s.GetColorComponent(0) - Step;
  s.SetColorComponent(static_cast<uint8_t>(std::max(0, a)), 0);
  return a > 0;
}
}  // namespace

TWarp2D::TWarp2D(TOBJList& World, int32_t PX, int32_t PY) : TEffect(World, "TWarp2D", PX, PY) {
  TSpriteEX& s = AddCell(0, 128, 128, 3, 6000, "warp.bmp", effectcells::kWarpCore);
  Joints[0]->Zoom(0.3f, 0.3f);
  s.SetColor(0xFFFFFFFFu);
  // The sound starts when the burst is made, before its first update.
  W.PlaySoundEffect(kWarpSound, kWarpChannel, 100);
}

void TWarp2D::Move() {
  const int32_t f = FrameCount;
  if (f == 0) {
    SpawnIn<TWarp2DCircle>(W, X, Y, 48);
    SpawnIn<TWarp2DCircle>(W, X, Y, -32);
  }
  // Each batch has 2 + 2 x Level() beams, with angles drawn from Rand(2048).
  if (f == 0 || f == 10)
    for (int32_t i = 0; i < 2 + 2 * Level(); ++i) SpawnIn<TWarp2DPart>(W, X, Y, Rand(2048));
  Joints[0]->Zoom(1.08f, 1.08f);
  // Starting from 255 and dropping in steps of 8, the core is killed in its 32nd update.
  if (!FadeBy(Sprite(), 8)) Kill();
  FollowSprite();
  TOBJ::Move();
}

TWarp2DPart::TWarp2DPart(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle)
    : TEffect(World, "TWarp2DPart", PX, PY) {
  TSpriteEX& s = AddCell(0, 160, 40, 3, 6200, "warp.bmp", Rand(2) ? effectcells::kWarpBeam : effectcells::kWarpBeamThin);
  Joints[0]->Zoom(0.4f, 1.0f);
  Joints[0]->SetAngle(Angle & 4095);
  s.SetColor(0xFFFFFFFFu);
}

void TWarp2DPart::Move() {
  ZoomOwnAxes(0, 1.15f, 0.9f);
  // Steps of 12 kill a beam in its 22nd update; circles, fading by 10, die in their 26th.
  if (!FadeBy(Sprite(), 12)) Kill();
  FollowSprite();
  TOBJ::Move();
}

TWarp2DCircle::TWarp2DCircle(TOBJList& World, int32_t PX, int32_t PY, int32_t S)
    : TEffect(World, "TWarp2DCircle", PX, PY), Spin(S) {
  TSpriteEX& s = AddCell(0, 128, 128, 3, 6500, "warp.bmp", effectcells::kWarpCircle);
  Joints[0]->Zoom(0.5f, 0.5f);
  Joints[0]->SetAngle(Rand(4096));
  s.SetColor(0xFFFFFFFFu);
}

void TWarp2DCircle::Move() {
  Joints[0]->Rotate(Spin);
  Joints[0]->Zoom(1.06f, 1.06f);
  if (!FadeBy(Sprite(), 10)) Kill();
  FollowSprite();
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TWarp2D, int32_t, int32_t);
VL_REGISTER_OBJECT(TWarp2DPart, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TWarp2DCircle, int32_t, int32_t, int32_t);
