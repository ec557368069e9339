/*
 * Animates the shock ring and the smoke ring. The shock ring is two counter-turning cells that
 * shrink and fade. The smoke ring is a centre that travels along an angle and each frame scatters
 * 16 one-frame points on a growing, rotated ellipse.
 */
#include "effects/ShockRings.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {
constexpr uint32_t kColours[2] = {0xFFFFF0D0u, 0xC0FFD8A0u};  // the sharp and the soft ring
}  // namespace

TFCircle::TFCircle(TOBJList& World, int32_t PX, int32_t PY, int32_t Variant) : TEffect(World, "TFCircle", PX, PY) {
  // Out-of-range variants are clamped, so Variant 7 gives 400 pixels.
  const int32_t size = kSizes[std::clamp(Variant, 0, 3)];
  for (int j = 0; j < 2; ++j) {
    TSpriteEX& s = AddCell(j, size, size, 2, 11500, "Effects1.bmp",
                           j == 0 ? effectcells::kShockRingSharp : effectcells::kShockRingSoft);
    Joints[static_cast<size_t>(j)]->Zoom(RingZoom, RingZoom);
    Joints[static_cast<size_t>(j)]->SetAngle(Rand(4096));
    s.SetColor(kColours[j]);
  }
}

void TFCircle::Move() {
  const int32_t f = FrameCount;
  if (Below >= 0 && f >= Below + 3) {
    Kill();
    return TOBJ::Move();
  }
  // Joint zoom is relative, so multiplying by the ratio k to the previous zoom keeps the joint's
  // total zoom equal to RingZoom, which is 1.9 - 0.04 x (frame + 1).
  const float next = 1.9f - 0.04f * static_cast<float>(f + 1);
  const float k = next / RingZoom;
  RingZoom = next;
  if (RingZoom < 1.02f && Below < 0) Below = f;
  // The fade drops 11 per frame: 244 at frame 0, 2 at frame 22, and 0 from frame 23.
  const int32_t fade = std::max(0, 255 - 11 * (f + 1));
  Joints[0]->Rotate(24);
  Joints[1]->Rotate(-24);
  for (int j = 0; j < 2; ++j) {
    TJoint& joint = *Joints[static_cast<size_t>(j)];
    joint.Zoom(k, k);
    TSpriteEX& s = joint.Sprite();
    // Premultiplied rings fade by dimming every component.
    const uint32_t base = kColours[j];
    for (int c = 0; c < 4; ++c)
      s.SetColorComponent(static_cast<uint8_t>(((base >> (24 - 8 * c)) & 0xFFu) * static_cast<uint32_t>(fade) / 255u), c);
  }
  FollowSprite();
  TOBJ::Move();
}

TSmokeRing::TSmokeRing(TOBJList& World, int32_t PX, int32_t PY, int32_t Age) : TEffect(World, "TSmokeRing", PX, PY) {
  TSpriteEX& s = AddCell(0, 32, 32, 2, 10000, "Effects2.bmp", effectcells::kSmokeRingPoint);
  // Age 0 gives 255, Age 1 gives 245 (-11 & 0xFF) and Age 20 gives 55, so points laid later are
  // dimmer in components 1 and 3.
  const uint8_t rb = static_cast<uint8_t>((-10 * Age - 1) & 0xFF);
  s.SetColorComponent(rb, 1);
  s.SetColorComponent(rb, 3);
}

void TSmokeRing::Move() {
  Kill();
  TOBJ::Move();
}

TSRControl::TSRControl(TOBJList& World, int32_t PX, int32_t PY, int32_t A)
    : TEffect(World, "TSRControl", PX, PY), CentreX(static_cast<float>(PX)), CentreY(static_cast<float>(PY)),
      Angle(A & 4095) {}

void TSRControl::Move() {
  const int32_t f = FrameCount;
  if (f > 20) {
    Kill();
    return TOBJ::Move();
  }
  CentreX += 5.0f * CosTable[Angle];
  CentreY += 5.0f * SinTable[Angle];
  X = TruncToInt(CentreX);
  Y = TruncToInt(CentreY);
  // At frame 0 both radii are 0, so all 16 points fall on the centre.
  const float rx = static_cast<float>(f), ry = 16.0f * static_cast<float>(f);
  const float c = CosTable[Angle], s = SinTable[Angle];
  for (int32_t i = 0; i < 16; ++i) {
    // Steps of 256 cover the 4096-step circle in 16 points; each (ex, ey) is then turned by Angle.
    const int32_t t = i * 256;
    const float ex = rx * CosTable[t], ey = ry * SinTable[t];
    SpawnIn<TSmokeRing>(W, RoundNearest(CentreX + ex * c - ey * s), RoundNearest(CentreY + ex * s + ey * c), f);
  }
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TFCircle, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TSmokeRing, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TSRControl, int32_t, int32_t, int32_t);
