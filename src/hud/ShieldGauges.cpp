/*
 * Draws the gauges along the top of the play screen from sprite cells. TTopGauge::Follow holds the
 * per-update rule they all share. In mode 0 it ties visibility to the Playing state and slides the
 * root joints 4 pixels per update, up to 56, while the score is hidden, and back down when it
 * shows again. In mode 1 it kills the gauge once recovery ends. The shield bars rescale their fill
 * and glow from Ratio on each update. The missile gauge spawns eight lamp objects, each a
 * TTopGauge of its own, so each lamp follows and slides by itself.
 */
#include "hud/ShieldGauges.h"

#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(THPGauge2, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TMSGauge2, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TMiSGauge2, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TMiSGaugeParts, int32_t, int32_t, int32_t, int32_t);

using namespace hudcells;

TTopGauge::TTopGauge(TOBJList& World, const char* N, int32_t PX, int32_t PY, int32_t M)
    : TOBJ(World), Mode(M), W(World) {
  Name = N;
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
}

bool TTopGauge::Follow() {
  if (Mode == 0) {
    const bool shown = W.State == TPlayState::Playing;
    // Visibility is written on every update, so a gauge reappears as soon as the state is Playing
    // again.
    for (int32_t i = 0; i < JointCount; ++i) Joints[static_cast<size_t>(i)]->Sprite().Visible = shown;
    int32_t step = 0;
    // Example: hidden from offset 0, fourteen steps of -4 move the cells up 56 pixels; shown
    // again, fourteen steps of +4 bring them back to 0. The offset stays a multiple of 4, so it
    // lands on both ends exactly.
    if (W.ScoreHidden && SlideOffset < kSlide) step = -kSlideStep;
    if (!W.ScoreHidden && SlideOffset > 0) step = kSlideStep;
    if (step != 0) {
      for (int32_t i = 0; i < JointCount; ++i)
        if (!Joints[static_cast<size_t>(i)]->Parent()) Joints[static_cast<size_t>(i)]->MoveBy(0.0f, static_cast<float>(step));
      SlideOffset -= step;
    }
  } else if (Mode == 1 && !W.Recovering) {
    Kill();
    return false;
  }
  return true;
}

// ---- Shield bars ----

namespace {
// Joint slots of a shield bar; Move looks up the fill and glow by these.
enum : int32_t { kFrame, kFill, kBed, kGlow, kCaption };
}

TShieldGauge::TShieldGauge(TOBJList& World, const char* N, int32_t PX, int32_t PY, int32_t M, bool Ms)
    : TTopGauge(World, N, PX, PY, M) {
  // The cells of one gauge take depths base - 1 (caption), base (glow), base + 1 (frame), base + 2
  // (fill) and base + 3 (bed).
  const uint16_t base = Ms ? 100 : 500;
  AddCell(W, *this, kFrame, PX, PY, 224, 32, base + 1, 1, kGaugeSheet, kShieldFrame);
  TSpriteEX& fill = AddCell(W, *this, kFill, PX, PY, 224, 16, base + 2, 3, kGaugeSheet, kGaugeFill).Sprite();
  Ms ? SetRGB(fill, 80, 64, 0) : SetRGB(fill, 128, 0, 0);
  // Move zooms the fill about this pivot, so the pivot must be in place before the first zoom.
  fill.MovePivot(kGaugePivotX, 0);
  AddCell(W, *this, kBed, PX, PY, 224, 16, base + 3, 1, kGaugeSheet, kGaugeTrack);
  TSpriteEX& glow =
      AddCell(W, *this, kGlow, PX, PY, 224, 32, base, 3, kGaugeSheet, Ms ? kGaugeGlow : kShieldGaugeGlow, true).Sprite();
  Ms ? SetRGB(glow, 200, 180, 0) : SetRGB(glow, 255, 60, 0);
  glow.MovePivot(kGaugePivotX, 12);
  // The glow is doubled in height; Move keeps the 2.0 vertical zoom each time it resets the
  // horizontal one.
  glow.Zoom(1.0f, 2.0f);
  const SheetRect caption = Ms ? kMothershipCaption : kPlayerShieldCaption;
  AddCell(W, *this, kCaption, PX - 8, PY - 12, Ms ? 144 : 96, 32, base - 1, 1, kGaugeSheet, caption);
}

void TShieldGauge::Move() {
  TOBJ::Move();
  if (!Follow()) return;
  // The horizontal zoom is the ratio itself: with a ratio of 0.25, the fill and glow are drawn at
  // a quarter of their 224-pixel width.
  const float r = Ratio();
  Joints[kFill]->Sprite().SetZoom(r, 1.0f);
  Joints[kGlow]->Sprite().SetZoom(r, 2.0f);
}

THPGauge2::THPGauge2(TOBJList& World, int32_t PX, int32_t PY, int32_t M)
    : TShieldGauge(World, "THPGauge2", PX, PY, M, false) {}

float THPGauge2::Ratio() const { return GaugeRatio(W.PlayerShield, W.PlayerShieldMax); }

TMSGauge2::TMSGauge2(TOBJList& World, int32_t PX, int32_t PY, int32_t M)
    : TShieldGauge(World, "TMSGauge2", PX, PY, M, true) {}

float TMSGauge2::Ratio() const { return GaugeRatio(W.MothershipShield, W.MothershipShieldMax); }

// ---- Missiles ----

TMiSGauge2::TMiSGauge2(TOBJList& World, int32_t PX, int32_t PY, int32_t M) : TTopGauge(World, "TMiSGauge2", PX, PY, M) {
  AddCell(W, *this, 0, PX - 8, PY - 12, 112, 32, 499, 1, kGaugeSheet, kMissileCaption);
  // The lamps sit 26 pixels apart from PX + 6, so lamp 7 is at PX + 188; each gets its index and
  // this gauge's mode.
  for (int32_t i = 0; i < 8; ++i) SpawnIn<TMiSGaugeParts>(W, PX + 6 + 26 * i, PY - 2, i, M);
}

void TMiSGauge2::Move() {
  TOBJ::Move();
  // The caption has nothing else to update, so whether Follow ended the gauge does not matter
  // here.
  Follow();
}

TMiSGaugeParts::TMiSGaugeParts(TOBJList& World, int32_t PX, int32_t PY, int32_t L, int32_t M)
    : TTopGauge(World, "TMiSGaugeParts", PX, PY, M), Lamp(L) {
  AddCell(W, *this, 0, PX, PY, 32, 32, 502, 1, kGaugeSheet, kMissileLampBase);
  AddCell(W, *this, 1, PX, PY, 32, 32, 501, 3, kGaugeSheet, kMissileLampHalo);
  AddCell(W, *this, 2, PX, PY, 32, 32, 500, 3, kGaugeSheet, kMissileLampLight, true);
  // Lamp i is lit while i is below the stock: a stock of 3 lights lamps 0, 1 and 2. It is also set
  // here so the first frame is already right.
  SetAlpha(Joints[2]->Sprite(), Lamp < W.MissileStock ? 255 : 0);
}

void TMiSGaugeParts::Move() {
  TOBJ::Move();
  if (!Follow()) return;
  SetAlpha(Joints[2]->Sprite(), Lamp < W.MissileStock ? 255 : 0);
}
