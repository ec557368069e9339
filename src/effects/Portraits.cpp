/*
 * Eases a weapon portrait toward its shown or hidden place, a fifth of the remaining distance per
 * update, while fading it. Two sprites carry the picture: the portrait itself and a half-alpha
 * copy that shows only when the extra effects gave it a distortion stage, its ripple growing while
 * shown.
 */
#include "effects/Portraits.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

TBustShot::TBustShot(TOBJList& World, int32_t Weapon)
    : TEffect(World, "TBustShot", kHiddenX, kCentreY, ObjKind::Misc) {
  const bool blade = Weapon == 1;
  for (int j = 0; j < 2; ++j) {
    TSpriteEX& s = AddCell(j, 480, 448, 1, j == 0 ? 10001 : 10000, blade ? "BShot_blade.bmp" : "BShot_rifle.bmp",
                           effectcells::kPortrait);
    s.SetColor(0x00FFFFFFu);
    s.Visible = false;
  }
  TSpriteEX& copy = Sprite(1);
  if (ExtraEffects()) {
    copy.SecondStageMode = 1;
    copy.DistortionTexture = W.Textures.Get(blade ? "BShot_blade_bump.bmp" : "BShot_rifle_bump.bmp");
  }
}

void TBustShot::Show(bool On) {
  // The ripple restarts only on a change from hidden to shown.
  if (On && !shown_) ripple_ = 0.0f;
  shown_ = On;
}

void TBustShot::Move() {
  const float target = shown_ ? static_cast<float>(shownX_) : static_cast<float>(kHiddenX);
  // From 880 toward 400, the first update moves 96 pixels to 784.
  x_ += (target - x_) / 5.0f;
  // At 24 per update, a full fade in or out takes 11 updates.
  alpha_ = std::clamp(alpha_ + (shown_ ? 24 : -24), 0, 255);
  if (shown_) ripple_ += 0.09f;
  X = RoundNearest(x_);
  for (int j = 0; j < 2; ++j) {
    TSpriteEX& s = Sprite(j);
    Joints[static_cast<size_t>(j)]->MoveTo(x_, static_cast<float>(kCentreY));
    s.SetColorComponent(static_cast<uint8_t>(j == 0 ? alpha_ : alpha_ / 2), 0);
    s.Visible = alpha_ > 0 && (j == 0 || s.SecondStageMode == 1);
  }
  Sprite(1).DistortionStrength = ripple_;
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TBustShot, int32_t);
