/*
 * Screen marks that redo their joints every update. The lock-on mark reads W.LockPos and
 * W.LockFree for its slot. The enemy ring shrinks on a fixed point. The weak-point mark follows a
 * joint of its owner and sends bursts of TWeakPointPart pointers in on it. The arrow blinks. Joint
 * zooms are relative, so the marks keep their current scale in a field and pass the ratio of the
 * new scale to the old.
 */
#include "effects/Markers.h"

#include "gfx/Sprite.h"
#include "hud/HudSheetCells.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

// The mark starts at (-64, -64) and takes the slot's position only when Slot is a valid index.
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
  // The slot being freed, or the slot being out of range, ends the mark before LockPos is read.
  if (Slot < 0 || Slot >= kLockSlots || W.LockFree[Slot]) {
    Kill();
    return TOBJ::Move();
  }
  X = W.LockPos[Slot].X;
  Y = W.LockPos[Slot].Y;
  TJoint& j = *Joints[0];
  if (MarkZoom > 1.0f) {
    // The scale shrinks to 80 % each update, clamped at 1: 4, 3.2, 2.56, 2.05, 1.64, 1.31, 1.05,
    // then 1. It spins 128 per update until the scale settles, then 16.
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
    // Current steps 0.1 per update down to Target, so it settles after 20 updates. The zoom is
    // applied only while both values are above 0, so the ratio never divides by 0 or flips.
    const float next = Current - 0.1f < Target ? Target : Current - 0.1f;
    if (Current > 0.0f && next > 0.0f) j.Zoom(next / Current, next / Current);
    Current = next;
  }
  j.Rotate(64);
  j.MoveTo(static_cast<float>(BaseX), static_cast<float>(BaseY));
  TOBJ::Move();
}

// ---- The weak point ----

namespace {
// The pointer cell aims down (+y) with its tip on the cell's bottom edge: the pivot sits there.
void PivotAtTip(TSpriteEX& s) { s.MovePivot(0.0f, 32.0f); }
}  // namespace

TWeakPoint2::TWeakPoint2(TOBJList& World, ObjectHandle O, int32_t J)
    : TEffect(World, "TWeakPoint2", -100, -100), Owner(O), Joint(J) {
  OwnerPoint(X, Y);
  TSpriteEX& s = AddCell(0, 32, 64, 1, 501, "Effects9.bmp", effectcells::kWeakPointer);
  PivotAtTip(s);
  Joints[0]->MoveTo(static_cast<float>(X), static_cast<float>(Y - 24));
  s.SetColor(0xC0302020u);
}

bool TWeakPoint2::OwnerPoint(int32_t& PX, int32_t& PY) const {
  return OwnerJointPoint(W, Owner, Joint, PX, PY);
}

void TWeakPoint2::Move() {
  const int32_t f = FrameCount;
  // The mark ends after frame 270, or as soon as the owner's joint point can no longer be read.
  if (f > 270 || !OwnerPoint(X, Y)) {
    Kill();
    return TOBJ::Move();
  }
  // (f * 128) & 4095 runs through the table once every 32 updates, so the pointer bobs ±4 pixels
  // around 24 above the point.
  const float bob = 4.0f * SinTable[(f * 128) & 4095];
  Joints[0]->MoveTo(static_cast<float>(X), static_cast<float>(Y) - 24.0f + bob);
  if (f % 20 == 0)
    for (int32_t k = 0; k < 3; ++k) SpawnIn<TWeakPointPart>(W, X, Y, (f * 16 + k * 1365) & 4095);
  TOBJ::Move();
}

TWeakPointPart::TWeakPointPart(TOBJList& World, int32_t PX, int32_t PY, int32_t A)
    : TEffect(World, "TWeakPointPart", PX, PY), Angle(A & 4095) {
  TSpriteEX& s = AddCell(0, 32, 64, 3, 500, "Effects9.bmp", effectcells::kWeakPointer);
  PivotAtTip(s);
  Joints[0]->SetAngle(Angle);
  s.SetColor(0x00FFD060u);
  Place(60.0f);
}

void TWeakPointPart::Place(float Offset) {
  // Turned by Angle the pointer aims along (-sin, cos); its tip stays Offset short of the point.
  const float dx = -SinTable[Angle], dy = CosTable[Angle];
  Joints[0]->MoveTo(static_cast<float>(X) - dx * Offset, static_cast<float>(Y) - dy * Offset);
}

void TWeakPointPart::Move() {
  const int32_t f = FrameCount;
  if (f > 20) {
    Kill();
    return TOBJ::Move();
  }
  // The offset falls 3 per update, from 60 at f = 0 to 0 at f = 20, when the tip meets the point.
  // Alpha climbs 25 per update to 225, steps to 255 at f = 10, then falls 12 per update to 135.
  Place(static_cast<float>(20 - f) * 3.0f);
  Sprite().SetColorComponent(static_cast<uint8_t>(f < 10 ? 25 * f : 255 - 12 * (f - 10)), 0);
  TOBJ::Move();
}

// ---- The guidance arrow ----

TArrow::TArrow(TOBJList& World, int32_t PX, int32_t PY, int32_t Angle) : TEffect(World, "TArrow", PX, PY, ObjKind::Misc) {
  const auto& r = hudcells::kGuideArrow;
  TSpriteEX& s = AddCell(0, 32, 32, 3, 50, "gauge.bmp", {r.left, r.top, r.right, r.bottom});
  Joints[0]->SetAngle(Angle & 4095);
  s.SetColor(0xFFFFFFFFu);
}

void TArrow::Move() {
  // The arrow is shown for 8 updates, then hidden for 8.
  Sprite().Visible = (FrameCount / 8) % 2 == 0;
  TOBJ::Move();
}

VL_REGISTER_OBJECT(TMarker, int32_t);
VL_REGISTER_OBJECT(TEnemyLockMarker, int32_t, int32_t, float);
VL_REGISTER_OBJECT(TWeakPoint2, ObjectHandle, int32_t);
VL_REGISTER_OBJECT(TWeakPointPart, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TArrow, int32_t, int32_t, int32_t);
