/*
 * A ring with a flare attached as its child, both starting fully transparent. Show opens a window
 * of updates during which Move raises the alpha by 8 each update; at all other times Move lowers
 * it by 8, kept within 0..255. Follow moves only the ring, and the flare goes with it.
 */
#include "hud/HitAreaMarker.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"

VL_REGISTER_OBJECT(TJikiHitArea, int32_t, int32_t);

TJikiHitArea::TJikiHitArea(TWorldBase& W, int32_t PX, int32_t PY) : TOBJ(W) {
  Name = "TJikiHitArea";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  TJoint& ring = AddCell(W, *this, 0, 0, 0, 64, 64, 3001, 1, kHitAreaSheet, hudcells::kHitAreaRing);
  ring.Sprite().MovePivot(32.0f, 32.0f);
  ring.Sprite().Zoom(1.2f, 1.2f);
  TJoint& flare = AddCell(W, *this, 1, 0, 0, 256, 64, 3000, 3, kHitAreaSheet, hudcells::kHitAreaFlare);
  flare.Sprite().MovePivot(128.0f, 32.0f);
  flare.MoveTo(32.0f, 32.0f);
  ring.AddChild(&flare);
  for (TJoint* j : {&ring, &flare}) SetAlpha(j->Sprite(), 0);
  ring.MoveTo(static_cast<float>(PX), static_cast<float>(PY));
}

void TJikiHitArea::Move() {
  TOBJ::Move();
  int32_t step = -8;
  if (Flashing) {
    step = 8;
    // The counter reaches 181 on the 181st update after Show, which ends the window.
    if (++FlashCounter > kShowFrames) Flashing = false;
  }
  for (int32_t i = 0; i < 2; ++i) {
    TSpriteEX& s = Joints[static_cast<size_t>(i)]->Sprite();
    // Component 0 is read back and stepped. Rising from 0, the value is clamped at 255 after 32
    // updates, and falling from 255 it reaches 0 after 32 updates.
    SetAlpha(s, static_cast<uint8_t>(std::clamp(s.GetColorComponent(0) + step, 0, 255)));
  }
}

void TJikiHitArea::Show() {
  Flashing = true;
  FlashCounter = 0;
}

void TJikiHitArea::Follow(int32_t PX, int32_t PY) {
  X = PX;
  Y = PY;
  // Only the ring is moved; the flare follows as its child.
  Joints[0]->MoveTo(static_cast<float>(PX), static_cast<float>(PY));
}
