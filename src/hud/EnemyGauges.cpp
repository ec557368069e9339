/*
 * Hit-point bars. The base constructor resolves the owner once to record its start position and
 * MaxHP0. Each subclass then builds the sprites, adds its ticks, places the fill and hides
 * everything. Each Move resolves the owner again and kills the gauge once the owner is gone.
 * Otherwise it moves the fill, which carries the glow, bed and ticks as children, and scales and
 * tints the fill and glow from HP against MaxHP0.
 */
#include <algorithm>

#include "gfx/Sprite.h"
#include "hud/EnemyGauge.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TEnemyGauge2, ObjectHandle, int32_t, int32_t);
VL_REGISTER_OBJECT(TBossGauge2, ObjectHandle, int32_t, int32_t);

using namespace hudcells;

namespace {
// Joint slots: the ticks take every slot from 3 up.
enum : int32_t { kFill, kGlow, kBed, kFirstTick };

// An owner that does not implement IBossGaugeOwner counts as step 0.
int32_t StepOf(const TOBJ& Owner) {
  const auto* b = dynamic_cast<const IBossGaugeOwner*>(&Owner);
  return b ? b->ThresholdStep() : 0;
}
}  // namespace

THealthGauge::THealthGauge(TOBJList& World, const char* N, ObjectHandle O, int32_t DX, int32_t DY)
    : TOBJ(World), Owner(O), OffsetX(DX), OffsetY(DY), W(World) {
  Name = N;
  Kind = ObjKind::Misc;
  // An owner that cannot be resolved leaves position and MaxHP0 at 0, so no ticks are added.
  const TOBJ* o = World.Resolve(O);
  OwnerX0 = o ? o->X : 0;
  OwnerY0 = o ? o->Y : 0;
  MaxHP0 = o ? o->MaxHP : 0;
  X = OwnerX0;
  Y = OwnerY0;
}

void THealthGauge::Build(int32_t BarWidth, int32_t GlowWidth) {
  const int32_t ox = OwnerX0, oy = OwnerY0;
  TJoint& fill = AddCell(W, *this, kFill, ox + 24, oy, BarWidth, 16, 502, 3, kGaugeSheet, kEnemyGaugeFill);
  TJoint& glow = AddCell(W, *this, kGlow, ox, oy, GlowWidth, 32, 500, 3, kGaugeSheet, kGaugeGlow, true);
  glow.Sprite().MovePivot(kGaugePivotX, 12);
  glow.Sprite().Zoom(1.0f, 2.0f);
  TJoint& bed = AddCell(W, *this, kBed, ox + 24, oy, BarWidth, 16, 503, 1, kGaugeSheet, kEnemyGaugeTrack);
  fill.AddChild(&glow);
  fill.AddChild(&bed);
}

void THealthGauge::AddTick(float DX) {
  // A tick is dropped without notice when every joint slot is taken.
  if (JointCount >= kMaxJoints) return;
  const int32_t slot = JointCount;
  TJoint& t = AddCell(W, *this, slot, OwnerX0 + 24, OwnerY0, 1, 16, 501, 1, kGaugeSheet, kEnemyGaugeTick, true);
  t.MoveBy(DX, 0.0f);
  SetRGB(t.Sprite(), 78, 78, 78);
  SetAlpha(t.Sprite(), 128);
  // As a child of the fill, the tick moves with the bar.
  Joints[kFill]->AddChild(&t);
}

void THealthGauge::SetShown(bool On) {
  Shown = On;
  // This covers the ticks as well, so they are shown and hidden with the bar.
  for (int32_t i = 0; i < JointCount; ++i) Joints[static_cast<size_t>(i)]->Sprite().Visible = On;
}

void THealthGauge::Move() {
  TOBJ::Move();
  const TOBJ* o = W.ResolveLive(Owner);
  if (!o) {
    Kill();
    return;
  }
  X = o->X;
  Y = o->Y;
  Joints[kFill]->MoveTo(static_cast<float>(o->X + OffsetX), static_cast<float>(o->Y + OffsetY));
  const float r = GaugeRatio(o->HP, MaxHP0);
  Joints[kFill]->Sprite().SetZoom(r, 1.0f);
  Joints[kGlow]->Sprite().SetZoom(r, 1.5f);
  // The bar is green (0, 80, 0) while r is above half and yellow (80, 80, 0) at or below half. At
  // or under RedBelow it is red (80, 0, 0) on every third world frame.
  uint8_t red = r > 0.5f ? 0 : 80, green = 80;
  if (o->HP <= RedBelow(*o) && W.Frame % 3 == 0) red = 80, green = 0;
  for (int32_t i : {kFill, kGlow}) SetRGB(Joints[static_cast<size_t>(i)]->Sprite(), red, green, 0);
}

TEnemyGauge2::TEnemyGauge2(TOBJList& World, ObjectHandle O, int32_t DX, int32_t DY)
    : THealthGauge(World, "TEnemyGauge2", O, DX, DY) {
  Build(180, 224);
  // A tick every 30 hit points along the 180-pixel bar; none for a maximum of 0 or less.
  if (MaxHP0 > 0) {
    // 5400 is 180 pixels times 30 hit points. For example MaxHP0 90 gives a step of 60 and ticks
    // at 60, 120 and 180.
    const float step = 5400.0f / static_cast<float>(MaxHP0);
    for (int32_t k = 1; k <= MaxHP0 / 30; ++k) AddTick(static_cast<float>(k) * step);
  }
  // This puts the bar at its offset before the first Move.
  Joints[kFill]->MoveTo(static_cast<float>(OwnerX0 + DX), static_cast<float>(OwnerY0 + DY));
  SetShown(false);
}

TBossGauge2::TBossGauge2(TOBJList& World, ObjectHandle O, int32_t DX, int32_t DY)
    : THealthGauge(World, "TBossGauge2", O, DX, DY) {
  Build(240, 300);
  const TOBJ* o = World.Resolve(O);
  // 57600 = 240 x 240 and 1920 = 240 x 8, so the tick lies 240 x (240 - 8 step) / MaxHP0 pixels
  // along the bar. For example step 5 and MaxHP0 480 give 100.
  if (MaxHP0 > 0 && o) AddTick(static_cast<float>(57600 - 1920 * StepOf(*o)) / static_cast<float>(MaxHP0));
  Joints[kFill]->MoveTo(static_cast<float>(OwnerX0 + DX), static_cast<float>(OwnerY0 + DY));
  SetShown(false);
}

// For example step 5 gives 200.
int32_t TBossGauge2::RedBelow(const TOBJ& O) const { return 240 - 8 * StepOf(O); }
