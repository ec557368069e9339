#include "effects/Markers.h"

#include "gfx/Sprite.h"
#include "hud/HudSheetCells.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

TMarker::TMarker(TOBJList& World, int32_t S) : TEffect(World, "TMarker", -64, -64), Slot(S) {
  if (Slot >= 0 && Slot < kLockSlots) {
    X = W.LockPos[Slot].X;
    Y = W.LockPos[Slot].Y;
  }
  TSpriteEX& s = AddCell(0, 32, 32, 1, 700, "Effects1.bmp", effectcells::kLockOnMark);
  Joints[0]->Zoom(MarkZoom, MarkZoom);
  s.SetColor(0xFFFF7050u);
}

void TMarker::Move() {
  if (Slot < 0 || Slot >= kLockSlots || W.LockFree[Slot]) {
    Kill();
    return TOBJ::Move();
  }
  X = W.LockPos[Slot].X;
  Y = W.LockPos[Slot].Y;
  TJoint& j = *Joints[0];
  if (MarkZoom > 1.0f) {
    const float next = MarkZoom * 0.8f < 1.0f ? 1.0f : MarkZoom * 0.8f;
    j.Zoom(next / MarkZoom, next / MarkZoom);
    MarkZoom = next;
    j.Rotate(128);
  } else {
    j.Rotate(16);
  }
  j.MoveTo(static_cast<float>(X), static_cast<float>(Y));
  TOBJ::Move();
}

TEnemyLockMarker::TEnemyLockMarker(TOBJList& World, int32_t PX, int32_t PY, float Scale)
    : TEffect(World, "TEnemyLockMarker", PX, PY), Target(Scale), Current(Scale + 2.0f), BaseX(PX), BaseY(PY) {
  const auto& r = hudcells::kEnemyLockRing;
  TSpriteEX& s = AddCell(0, 128, 128, 3, 1500, "gauge.bmp", {r.left, r.top, r.right, r.bottom});
  Joints[0]->Zoom(Current, Current);
  s.SetColor(0xFFFFFFFFu);
}

void TEnemyLockMarker::Move() {
  TJoint& j = *Joints[0];
  if (Current > Target) {
    const float next = Current - 0.1f < Target ? Target : Current - 0.1f;
    if (Current > 0.0f && next > 0.0f) j.Zoom(next / Current, next / Current);
    Current = next;
  }
  j.Rotate(64);
  j.MoveTo(static_cast<float>(BaseX), static_cast<float>(BaseY));
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TMarker, int32_t);
VL_REGISTER_OBJECT(TEnemyLockMarker, int32_t, int32_t, float);
