/*
 * Slides eight tunnel-blur strips right each update, wraps each strip that passes the right edge,
 * and fades all of them with one shared alpha.
 */
#include "effects/ScrollBlur.h"

#include <algorithm>

#include "effects/StagePictureCells.h"
#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TStage2ScrollBlur);

namespace {
constexpr int32_t kStripWidth = 160, kStep = 64, kFade = 16, kDepth = 600;
}  // namespace

TStage2ScrollBlur::TStage2ScrollBlur(TOBJList& World) : TEffect(World, "TStage2ScrollBlur", 0, 240, ObjKind::Misc) {
  for (int32_t i = 0; i < kStrips; ++i) {
    TSpriteEX& s = AddCell(i, kStripWidth, 480, 1, kDepth, "tunnel.bmp", stagecells::BlurStrip(i));
    s.SetColorComponent(0, 0);
    Joints[static_cast<size_t>(i)]->MoveTo(static_cast<float>(kStripWidth * i), 240.0f);
  }
}

void TStage2ScrollBlur::Move() {
  // Fading in from 0 takes 16 updates to reach 255: 15 steps of 16 reach 240, then the clamp stops
  // the 16th at 255.
  alpha_ = std::clamp(alpha_ + (fadingIn_ ? kFade : -kFade), 0, 255);
  for (int32_t i = 0; i < kStrips; ++i) {
    TJoint& j = *Joints[static_cast<size_t>(i)];
    j.MoveBy(static_cast<float>(kStep), 0.0f);
    // 1280 is the strips' total width (8 x 160), so a pivot at 672 goes back to -608 and stays
    // hidden until it reaches -160.
    if (j.Sprite().PivotX > 640.0f) j.MoveBy(-1280.0f, 0.0f);
    TSpriteEX& s = j.Sprite();
    s.Visible = s.PivotX >= -160.0f && alpha_ > 0;
    s.SetColorComponent(static_cast<uint8_t>(alpha_), 0);
  }
  TOBJ::Move();
}
