/*
 * The mothership demo scene. The ship's two joints (hull and wake) slide 1 pixel left every
 * update. Every second update the ship spawns smoke puffs and, at random, fire puffs at its stern.
 * Both puff kinds share TShipPuff::Move and differ only in blend mode, cell, colour and fade step.
 */
#include "effects/Mothership.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "hud/HudSheetCells.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {
// Copies a HUD sheet rectangle field by field into the effect cell's rectangle type.
effectcells::SheetRect Cut(const hudcells::SheetRect& r) { return {r.left, r.top, r.right, r.bottom}; }
}  // namespace

TMotherShip::TMotherShip(TOBJList& World, int32_t PX, int32_t PY)
    : TEffect(World, "TMotherShip", PX, PY, ObjKind::Mothership) {
  AddCell(0, 204, 128, 1, 25000, "gauge.bmp", Cut(hudcells::kMothership)).SetColor(0xFFFFFFFFu);
  // The wake in front of the stern, reaching back to the left.
  TSpriteEX& wake = AddCell(1, 255, 30, 3, 15000, "gauge.bmp", Cut(hudcells::kMothershipWake));
  wake.SetColor(0xFFFFFFFFu);
  // 102 is half the 204-pixel hull width, so the wake is placed 110 pixels beyond that half-width.
  Joints[1]->MoveTo(static_cast<float>(X - 102 - 110), static_cast<float>(Y + 10));
}

void TMotherShip::Move() {
  if (X < -360) {
    Kill();
    return TOBJ::Move();
  }
  for (int j = 0; j < 2; ++j) Joints[static_cast<size_t>(j)]->MoveBy(-1.0f, 0.0f);
  FollowSprite();
  if (FrameCount % 2 == 0) {
    // The stern point sits 96 left of the centre, with a height jitter of ±8 around Y + 8.
    const int32_t sternX = X - 96, sternY = Y + 8 + Rand(17) - 8;
    SpawnIn<TMotherShipSmoke>(W, sternX, sternY);
    if (Rand(2) == 0) SpawnIn<TMotherShipFire>(W, sternX + 4, sternY);
  }
  TOBJ::Move();
}

TShipPuff::TShipPuff(TOBJList& World, const char* N, int32_t PX, int32_t PY, uint8_t Blend,
                     const effectcells::SheetRect& Cell, uint32_t Colour, int32_t F)
    : TEffect(World, N, PX, PY, ObjKind::Mothership), Fade(F) {
  // Additive puffs (blend 3) are drawn at depth 15100; the others at 24900.
  AddCell(0, 16, 16, Blend, Blend == 3 ? 15100 : 24900, "Effects9.bmp", Cell).SetColor(Colour);
  Joints[0]->SetAngle(Rand(4096));
}

void TShipPuff::Move() {
  TSpriteEX& s = Sprite();
  // The next alpha is checked before it is stored. Smoke falls 2 from 0xC0 and ends on its 96th
  // update; fire falls 24 from 255 and ends on its 11th.
  const int32_t a = s.GetColorComponent(0) - Fade;
  if (X < -40 || a <= 0 || FrameCount > 200) {
    Kill();
    return TOBJ::Move();
  }
  Joints[0]->MoveBy(static_cast<float>(-W.ScrollSpeed), -0.3f);
  Joints[0]->Zoom(1.04f, 1.04f);
  s.SetColorComponent(static_cast<uint8_t>(a), 0);
  FollowSprite();
  TOBJ::Move();
}

TMotherShipSmoke::TMotherShipSmoke(TOBJList& World, int32_t PX, int32_t PY)
    : TShipPuff(World, "TMotherShipSmoke", PX, PY, 1, effectcells::kShipSmoke, 0xC0808080u, 2) {}
TMotherShipFire::TMotherShipFire(TOBJList& World, int32_t PX, int32_t PY)
    : TShipPuff(World, "TMotherShipFire", PX, PY, 3, effectcells::kShipFire, 0xFFFFC080u, 24) {}

VL_REGISTER_OBJECT(TMotherShip, int32_t, int32_t);
VL_REGISTER_OBJECT(TMotherShipSmoke, int32_t, int32_t);
VL_REGISTER_OBJECT(TMotherShipFire, int32_t, int32_t);
