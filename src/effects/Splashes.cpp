/*
 * Raises short-lived water columns that drift left with the scroll. TSplash spawns five of them,
 * at frames 0, 3, 6, 9 and 12, before dying after frame 14.
 */
#include "effects/Splashes.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {
// The height's sine runs half a turn in 30 frames.
constexpr int32_t kHeightStep = 2048 / 30;
}  // namespace

TSplashBasic::TSplashBasic(TOBJList& World, int32_t PX, int32_t PY, float H)
    : TEffect(World, "TSplashBasic", PX, PY), Height(H) {
  TSpriteEX& s = AddCell(0, 64, 64, 1, TakeSplashDepth(), "Effects9.bmp", effectcells::kSplash);
  // The column stands on its base.
  s.MovePivot(0.0f, 32.0f);
  Joints[0]->MoveTo(static_cast<float>(X), static_cast<float>(Y));
  Joints[0]->SetZoom(Width, Height * SinTable[kHeightStep]);
  s.SetColor(0xDCDCEBFFu);
}

void TSplashBasic::Move() {
  const int32_t f = FrameCount;
  // kHeightStep is 68, so frame 0 samples 136 and frame 28 samples 2040. At frame 29 the angle
  // 2108 passes the half turn and the column ends.
  const int32_t a = (f + 2) * kHeightStep;
  const float h = a <= 2048 ? Height * SinTable[a] : -1.0f;
  if (h <= 0.0f || Outside(70)) {
    Kill();
    return TOBJ::Move();
  }
  Width *= 1.02f;
  Joints[0]->SetZoom(Width, h);
  Joints[0]->MoveBy(static_cast<float>(-W.ScrollSpeed), 0.0f);
  Sprite().SetColorComponent(static_cast<uint8_t>(std::max(0, 220 - 5 * f)), 0);
  FollowSprite();
  TOBJ::Move();
}

TSplash::TSplash(TOBJList& World, int32_t PX, int32_t PY) : TEffect(World, "TSplash", PX, PY) {}

void TSplash::Move() {
  const int32_t f = FrameCount;
  if (f > 14) {
    Kill();
    return TOBJ::Move();
  }
  if (f % 3 == 0)
    SpawnIn<TSplashBasic>(W, X + Rand(33) - 16 - f * W.ScrollSpeed, Y, 1.0f + static_cast<float>(Rand(10)) / 10.0f);
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TSplashBasic, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TSplash, int32_t, int32_t);
