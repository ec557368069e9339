/*
 * A menu selection bar made of two layers of three cells each: left cap, stretched middle and
 * right cap. The dark glass layer sits at depth 201 and the light layer at 189, and every joint
 * hangs on joint 0, so moving joint 0 moves the whole bar. Owners register spots with AddPosition
 * and choose one with SetIndex or Step, either jumping there or gliding, which Move advances each
 * update. SetLight and SetVisible reapply the look, and Move pulses the light's colour while the
 * bar is lit and visible.
 */
#include "effects/GlassCursor.h"

#include <cmath>

#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TGlassCursor, int32_t, int32_t, int32_t);

namespace {
// Joints 0..2: the dark glass; 3..5: the light over it. Everything hangs on joint 0.
constexpr int32_t kGlass = 0, kLight = 3;
constexpr uint16_t kGlassDepth = 201, kLightDepth = 189;
}  // namespace

TGlassCursor::TGlassCursor(TOBJList& World, int32_t PX, int32_t PY, int32_t BarWidth)
    : TOBJ(World), Width(BarWidth), W(World), x_(static_cast<float>(PX)), y_(static_cast<float>(PY)),
      targetX_(PX), targetY_(PY) {
  Name = "TGlassCursor";
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
  // The middle cell starts at 16 and is zoomed to Width/16. With Width 96 the zoom is 6 and the
  // right cap sits at 112.
  const int32_t dx[3] = {0, 16, Width + 16};
  for (int32_t layer : {kGlass, kLight}) {
    for (int32_t i = 0; i < 3; ++i) {
      TJoint& j = AddCell(W, *this, layer + i, PX + dx[i], PY, 16, 32, layer == kGlass ? kGlassDepth : kLightDepth,
                          layer == kGlass ? 1 : 3, kMenuSheet, hudcells::kGlassBar[i]);
      if (i == 1) j.Sprite().Zoom(static_cast<float>(Width) / 16.0f, 1.0f);
      // Every joint except joint 0 becomes its child.
      if (layer + i > 0) Joints[0]->AddChild(&j);
    }
  }
  ApplyLook();
}

void TGlassCursor::ApplyLook() {
  for (int32_t i = 0; i < 3; ++i) {
    TSpriteEX& glass = Joints[static_cast<size_t>(kGlass + i)]->Sprite();
    SetRGB(glass, 0, 0, 0);
    ::SetAlpha(glass, 128);
    glass.Visible = visible_;
    TSpriteEX& light = Joints[static_cast<size_t>(kLight + i)]->Sprite();
    SetRGB(light, 70, 120, 170);
    ::SetAlpha(light, 255);
    // The light layer shows only when the bar is both visible and lit; the glass needs only
    // visible.
    light.Visible = visible_ && lit_;
  }
}

int32_t TGlassCursor::AddPosition(int32_t PX, int32_t PY) {
  positions_.push_back({PX, PY});
  // Returns the new spot's index, starting at 0.
  return PositionCount() - 1;
}

void TGlassCursor::SetIndex(int32_t I, bool Glide) {
  // Out-of-range indices are ignored and leave the cursor where it is.
  if (I < 0 || I >= PositionCount()) return;
  index_ = I;
  const TPlace& p = positions_[static_cast<size_t>(I)];
  if (Glide)
    GlideTo(p.X, p.Y);
  else
    JumpTo(p.X, p.Y);
}

void TGlassCursor::Step(int32_t Delta) {
  const int32_t n = PositionCount();
  if (n == 0) return;
  // The index wraps both ways: with 5 spots, index 0 and Delta -1 give (-1 % 5 + 5) % 5 = 4.
  SetIndex(((index_ + Delta) % n + n) % n);
}

void TGlassCursor::GlideTo(int32_t TX, int32_t TY) {
  targetX_ = TX;
  targetY_ = TY;
  gliding_ = true;
}

void TGlassCursor::JumpTo(int32_t TX, int32_t TY) {
  targetX_ = TX;
  targetY_ = TY;
  gliding_ = false;
  // Jumping cancels any glide and places the bar at once.
  Place(static_cast<float>(TX), static_cast<float>(TY));
}

void TGlassCursor::Place(float PX, float PY) {
  Joints[0]->MoveTo(PX, PY);
  x_ = PX;
  y_ = PY;
  X = RoundNearest(PX);
  Y = RoundNearest(PY);
}

void TGlassCursor::SetLight(bool On) {
  lit_ = On;
  ApplyLook();
}

void TGlassCursor::SetVisible(bool On) {
  visible_ = On;
  ApplyLook();
}

void TGlassCursor::Move() {
  TOBJ::Move();
  if (gliding_) {
    // An owner may also carry the bar by its first joint; the glide starts from where it is.
    x_ = Joints[0]->Sprite().PivotX;
    y_ = Joints[0]->Sprite().PivotY;
    // Each update covers 1/kGlideDivisor of the remaining distance, so the glide slows as it nears
    // the target. Once both steps fall under half a pixel, the bar snaps exactly onto the target.
    const float dx = (static_cast<float>(targetX_) - x_) / kGlideDivisor;
    const float dy = (static_cast<float>(targetY_) - y_) / kGlideDivisor;
    if (std::fabs(dx) < 0.5f && std::fabs(dy) < 0.5f) {
      Place(static_cast<float>(targetX_), static_cast<float>(targetY_));
      gliding_ = false;
    } else {
      Place(x_ + dx, y_ + dy);
    }
  }
  if (lit_ && visible_) {
    // The light breathes slowly.
    const int32_t phase = (FrameCount * 64) & 4095;
    const float s = 0.5f + 0.5f * SpriteSin(phase);
    const float level = 0.6f + 0.4f * s;
    for (int32_t i = 0; i < 3; ++i)
      SetRGB(Joints[static_cast<size_t>(kLight + i)]->Sprite(), static_cast<uint8_t>(70.0f * level),
             static_cast<uint8_t>(120.0f * level), static_cast<uint8_t>(170.0f * level));
  }
}
