/*
 * Shows full-screen layers that the sprite service renders off screen. TBloomingBasic shows the
 * glow result and glides its colour, alpha and the glow threshold toward targets, while
 * TAlphaEffectFilter and TAddEffectFilter each show a soft layer at fixed depths. Each builds its
 * joints from the service's current textures and rebuilds them in RestoreDeviceObjects.
 */
#include "effects/ScreenFilters.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "objects/GameMath.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TBloomingBasic, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TAlphaEffectFilter);
VL_REGISTER_OBJECT(TAddEffectFilter);

namespace {

constexpr uint8_t kAlphaBlend = 1, kBloomBlend = 2, kAdditive = 3;

// Makes Owner's joint Index a 640 x 480 sprite at Depth with Blend showing Layer, inset by a
// texel on the far edges (Inset 1) or whole (Inset 0); a 2 x 2 rectangle of nothing without a
// device. Returns the sprite.
TSpriteEX& AddLayerJoint(TOBJ& Owner, int32_t Index, int32_t Width, int32_t Height, uint16_t Depth, uint8_t Blend,
                         TDGTexture* Layer, int32_t Inset) {
  Owner.AddJoint(Index, 0, 0, Width, Height, Depth, Blend);
  TSpriteEX& s = Owner.Joints[static_cast<size_t>(Index)]->Sprite();
  const int32_t w = Layer ? static_cast<int32_t>(Layer->Width()) : 2;
  const int32_t h = Layer ? static_cast<int32_t>(Layer->Height()) : 2;
  // Both insets start at texel 1; Inset 1 also stops one texel short of the far edges.
  s.AddTexture(Layer, 1, 1, w - Inset, h - Inset);
  return s;
}

void ClearJoints(TOBJ& Owner) {
  // Every joint is released, not only joint 0, before a rebuild.
  for (auto& j : Owner.Joints) j.reset();
  Owner.JointCount = 0;
}

// Rounds, then clamps to a colour byte: 300.4 gives 255 and -2 gives 0.
uint8_t Channel(float Value) { return static_cast<uint8_t>(std::clamp(RoundNearest(Value), 0, 255)); }

}  // namespace

// ---- Bloom ----

TBloomingBasic::TBloomingBasic(TOBJList& World, int32_t X, int32_t Y, int32_t Width, int32_t Height, int32_t Depth)
    : TOBJ(World),
      W(World),
      x_(X),
      y_(Y),
      width_(Width),
      height_(Height),
      depth_(static_cast<uint16_t>(std::clamp(Depth, 0, 0xFFFF))) {
  Name = "TBloomingBasic";
  Kind = ObjKind::System;
  BuildSprite();
  // Passes and threshold are set on the service at once, then SetBloom starts a glide from the
  // current Values toward colour 255, alpha 0 and that same threshold.
  W.Services.Sprites->SetGlowPasses(kGlowPasses);
  W.Services.Sprites->SetGlowThreshold(36, 23, 20);
  SetBloom(255, 0, 36, 23, 20);
}

void TBloomingBasic::BuildSprite() {
  ClearJoints(*this);
  TSpriteEX& s = AddLayerJoint(*this, 0, width_, height_, depth_, kBloomBlend, W.Services.Sprites->GlowResult(), 0);
  s.MoveTo(static_cast<float>(x_), static_cast<float>(y_));
  // Starts hidden at alpha 0; Move shows it with the extra effects and sets its colour.
  s.SetColor(0x00FFFFFFu);
  s.Visible = false;
}

void TBloomingBasic::RestoreDeviceObjects() { BuildSprite(); }

void TBloomingBasic::SetTargets(const std::array<int32_t, kValues>& T, float Divisor) {
  for (size_t i = 0; i < kValues; ++i) {
    Targets[i] = static_cast<float>(T[i]);
    // The step is a fixed fraction of the distance, so all five values arrive together after
    // Divisor steps; 0 to 255 with Divisor 5 moves 51 per update.
    Steps[i] = (Targets[i] - Values[i]) / Divisor;
  }
}

void TBloomingBasic::SetBloom(int32_t C, int32_t A, int32_t R, int32_t G, int32_t B) {
  SetTargets({C, A, R, G, B}, static_cast<float>(kGlideUpdates));
}

void TBloomingBasic::SetBloomNow(int32_t C, int32_t A, int32_t R, int32_t G, int32_t B) {
  // Divisor 1 makes the whole distance one step, taken on the next Move.
  SetTargets({C, A, R, G, B}, 1.0f);
}

void TBloomingBasic::Move() {
  TOBJ::Move();
  TSpriteEX& s = Joints[0]->Sprite();
  s.Visible = W.ExEffectsActive;
  int32_t ox = 0, oy = 0;
  W.Services.Sprites->GetOffset(ox, oy);
  // Each update, the sprite follows the service's offset instead of keeping its built place.
  s.MoveTo(static_cast<float>(ox), static_cast<float>(oy));
  // A value moves a whole step or not at all, so it never passes its target.
  for (size_t i = 0; i < kValues; ++i) {
    const float rest = Targets[i] - Values[i];
    // Value 0, target 10, step 4 gives 4, then 8; the remaining 2 is under a step, so it stays at
    // 8. A zero step never moves.
    if (Steps[i] > 0.0f ? rest >= Steps[i] : rest <= Steps[i]) Values[i] += Steps[i];
  }
  const uint8_t c = Channel(Values[Colour]);
  // The colour value goes to all three channels and the alpha value to the top byte.
  s.SetColor(static_cast<uint32_t>(Channel(Values[Alpha])) << 24 | uint32_t{c} << 16 | uint32_t{c} << 8 | c);
  // The threshold gliding here is the one that SetGlowThreshold also set in the constructor.
  W.Services.Sprites->SetGlowThreshold(Channel(Values[Red]), Channel(Values[Green]), Channel(Values[Blue]));
}

// ---- Soft layers ----

TAlphaEffectFilter::TAlphaEffectFilter(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TAlphaEffectFilter";
  Kind = ObjKind::System;
  BuildSprites();
}

void TAlphaEffectFilter::BuildSprites() {
  ClearJoints(*this);
  for (int32_t i = 0; i < 2; ++i)
    AddLayerJoint(*this, i, 640, 480, kDepths[i], kAlphaBlend, W.Services.Sprites->SoftAlphaLayer(), 1);
}

void TAlphaEffectFilter::RestoreDeviceObjects() { BuildSprites(); }

TAddEffectFilter::TAddEffectFilter(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TAddEffectFilter";
  Kind = ObjKind::System;
  BuildSprite();
}

void TAddEffectFilter::BuildSprite() {
  ClearJoints(*this);
  AddLayerJoint(*this, 0, 640, 480, kDepth, kAdditive, W.Services.Sprites->SoftAdditiveLayer(), 1);
}

void TAddEffectFilter::RestoreDeviceObjects() { BuildSprite(); }
