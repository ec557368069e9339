/*
 * Places warning signs around the play field. TWarningGauge2 puts a warning face on one side,
 * spawns ring segments around it as its time runs down, spawns shrinking circles and blinks one
 * cell. TMotherShipDamaged slides a shaking sign in from the side nearest a position; a new sign
 * merges into a live one already near its target. TDangerAlarm is a column of four signs that
 * blink together and can be moved as one. TAttractionCursor spawns brackets that shrink in onto a
 * spot, recolours them once they close, and takes them down when destroyed.
 */
#include "hud/Warnings.h"

#include <algorithm>
#include <cstdlib>

#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TWarningGauge2, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TWarningGaugePart, int32_t, int32_t, bool);
VL_REGISTER_OBJECT(TWarningGaugeCircle, int32_t, int32_t);
VL_REGISTER_OBJECT(TMotherShipDamaged, int32_t, int32_t);
VL_REGISTER_OBJECT(TDangerAlarm, int32_t);
VL_REGISTER_OBJECT(TAttractionCursor, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TAttractionCursorPart, int32_t, int32_t, int32_t);

using namespace hudcells;

namespace {

// A sprite whose pivot lies (PivotX, PivotY) from its top-left corner, placed on (X, Y).
TJoint& AddPivoted(TWorldBase& W, TOBJ& O, int32_t Slot, int32_t X, int32_t Y, int32_t Width, int32_t Height,
                   uint16_t Depth, uint8_t Blend, SheetRect Rect, int32_t PivotX, int32_t PivotY, bool Smooth = false) {
  TJoint& j = AddCell(W, O, Slot, 0, 0, Width, Height, Depth, Blend, kGaugeSheet, Rect, Smooth);
  j.Sprite().MovePivot(static_cast<float>(PivotX), static_cast<float>(PivotY));
  j.MoveTo(static_cast<float>(X), static_cast<float>(Y));
  return j;
}

void SetAllAlpha(TOBJ& O, uint8_t A) {
  for (int32_t i = 0; i < O.JointCount; ++i) SetAlpha(O.Joints[static_cast<size_t>(i)]->Sprite(), A);
}

}  // namespace

// ---- TWarningGauge2 ----

TWarningGauge2::TWarningGauge2(TOBJList& World, int32_t PX, int32_t PY, int32_t D, int32_t Side)
    : TOBJ(World), Remaining(D), Duration(D), W(World) {
  Name = "TWarningGauge2";
  Kind = ObjKind::Misc;
  // Side 0 puts the sign at x 560 and side 2 at x 80, each keeping PY; side 1 puts it at y 400 and
  // side 3 at y 64, each keeping PX.
  X = Side == 0 ? 560 : Side == 2 ? 80 : PX;
  Y = Side == 1 ? 400 : Side == 3 ? 64 : PY;
  SetAlpha(AddPivoted(W, *this, 0, X, Y, 80, 80, 604, 1, kWarningFace, kWarningPivotX, kWarningPivotY).Sprite(), 196);
  SetAlpha(AddPivoted(W, *this, 1, X, Y, 80, 80, 603, 3, kWarningFaceGlow, kWarningPivotX, kWarningPivotY).Sprite(),
           196);
  // The arrow turns a quarter of the 4096-step circle per side, the same circle that the tables
  // indexed below are masked to.
  AddPivoted(W, *this, 2, X, Y, 48, 48, 602, 1, kWarningArrow, 24, 24).SetAngle(Side * 1024);
  AddPivoted(W, *this, 3, X, Y, 48, 48, 601, 3, kWarningBlink, 24, 24);
  AddPivoted(W, *this, 4, X, Y, 48, 32, 600, 3, kWarningLabel, 24, 24);
  W.PlaySoundEffect(sound::kWarning, 6, 100);
}

void TWarningGauge2::Move() {
  const int32_t n = FrameCount;
  Remaining = WrapSub(Remaining, W.ScrollSpeed);
  const int32_t k = Segments;
  // Segment k appears once Remaining falls to (24 - k) * ((Duration - 125) / 24) + 125. With
  // Duration 605, segment 0 appears at once and segment 24 at 125. At most one segment is added
  // per update, 25 in all.
  if (k <= 24 && Remaining <= (24 - k) * ((Duration - 125) / 24) + 125) {
    // The angle steps by 341 per segment, about a twelfth of 4096, starting from 1024. Segments 12
    // to 24 go round a second time with the second ring image; k = 12 gives 1020, almost on top of
    // segment 0.
    const int32_t a = (k * 341 + 1024) & 4095;
    const int32_t sx = RoundNearest(static_cast<float>(X) - CosTable[a] * 53.0f);
    const int32_t sy = RoundNearest(static_cast<float>(Y) - SinTable[a] * 53.0f);
    SpawnIn<TWarningGaugePart>(W, sx, sy, k > 11);
    ++Segments;
  }
  // Circles are spawned when FrameCount is 0, 5 and 10; the blinking cell toggles every fifth
  // update after the first.
  if (n % 5 == 0 && n <= 10) SpawnIn<TWarningGaugeCircle>(W, X, Y);
  if (n % 5 == 0 && n > 0) Joints[3]->Sprite().Visible = !Joints[3]->Sprite().Visible;
  if (Remaining <= 0) Kill();
  TOBJ::Move();
}

TWarningGaugePart::TWarningGaugePart(TOBJList& World, int32_t PX, int32_t PY, bool Second) : TOBJ(World), W(World) {
  Name = "TWarningGaugePart";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  const SheetRect r = Second ? kWarningRingSecond : kWarningRingFirst;
  SetRGB(AddPivoted(W, *this, 0, PX, PY, 32, 32, 603, 1, r, 16, 16).Sprite(), 0, 0, 0);
  AddPivoted(W, *this, 1, PX, PY, 32, 32, 602, 3, r, 16, 16);
}

void TWarningGaugePart::Move() {
  TOBJ::Move();
  // The fade follows the scroll speed: at speed 3 each cell loses 6 alpha per update, clamped so
  // it cannot wrap below 0.
  FadeStep = 2 * W.ScrollSpeed;
  Alpha -= FadeStep;
  if (Alpha <= 0) {
    Kill();
    return;
  }
  for (int32_t i = 0; i < 2; ++i) {
    TSpriteEX& s = Joints[static_cast<size_t>(i)]->Sprite();
    SetAlpha(s, static_cast<uint8_t>(std::clamp(s.GetColorComponent(0) - FadeStep, 0, 255)));
  }
}

TWarningGaugeCircle::TWarningGaugeCircle(TOBJList& World, int32_t PX, int32_t PY) : TOBJ(World) {
  Name = "TWarningGaugeCircle";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  // Starting at 30 times size and shrinking by 0.85 per update, and with each Zoom multiplying the
  // scale, the circle falls to 1 or below after 21 updates and is killed on the next.
  AddPivoted(World, *this, 0, PX, PY, 80, 80, 18000, 1, kWarningCircle, 40, 40).Sprite().Zoom(30.0f, 30.0f);
}

void TWarningGaugeCircle::Move() {
  TOBJ::Move();
  TSpriteEX& s = Joints[0]->Sprite();
  if (s.ZoomX > 1.0f)
    s.Zoom(0.85f, 0.85f);
  else
    Kill();
}

// ---- TMotherShipDamaged ----

TMotherShipDamaged::TMotherShipDamaged(TOBJList& W, int32_t EX, int32_t EY) : TOBJ(W) {
  Name = "TMotherShipDamaged";
  Kind = ObjKind::Misc;
  // Left half: above y -70 is the top (3), below 551 is the left (2), otherwise the bottom (1).
  // Right half: top, bottom when past 550, otherwise the right (0). For example, (100, 300) gives
  // side 2: the sign starts at x -60 and slides to x 80, y 300.
  if (EX < 321)
    Side = EY < -70 ? 3 : EY < 551 ? 2 : 1;
  else
    Side = EY < -70 ? 3 : EY > 550 ? 1 : 0;
  int32_t sx = EX, sy = EY, tx = EX, ty = EY;
  switch (Side) {
    case 0: sx = 700, tx = 560; break;
    case 1: sy = 540, ty = 400; break;
    case 2: sx = -60, tx = 80; break;
    default: sy = -60, ty = 64; break;
  }
  tx = std::clamp(tx, 56, 584);
  ty = std::clamp(ty, 40, 440);
  TargetX = tx;
  TargetY = ty;
  X = sx;
  Y = sy;
  // A live sign on the same side whose target lies within one sign size (112 by 80) takes the new
  // target and restarts its time; this sign then dies before making any joint.
  for (int32_t i = 0; i < W.Count(); ++i) {
    auto* other = dynamic_cast<TMotherShipDamaged*>(W.Item(i));
    if (!other || other == this || other->Dead || other->Side != Side) continue;
    if (std::abs(other->TargetX - tx) >= 112 || std::abs(other->TargetY - ty) >= 80) continue;
    other->Renew(tx, ty);
    TOBJ::Kill();
    return;
  }
  // Signs that overlap are drawn in an order of their own; the game's random generator is
  // left alone.
  const int32_t order = static_cast<int32_t>((static_cast<uint32_t>(EX) * 7u + static_cast<uint32_t>(EY) * 13u +
                                              static_cast<uint32_t>(W.Frame)) % 99u);
  // The draw order puts the depth somewhere in 18000..18098.
  TJoint& j = AddPivoted(W, *this, 0, sx, sy, 112, 80, static_cast<uint16_t>(18000 + order), 1,
                         kMothershipDamagedSign, 56, 40);
  j.SetTarget(tx, ty, 4);
  W.PlaySoundEffect(sound::kShipDamage, 1, 110);
}

void TMotherShipDamaged::Renew(int32_t TX, int32_t TY) {
  TargetX = TX;
  TargetY = TY;
  // Restarting ShownSince gives the merged sign a fresh 120 updates.
  ShownSince = FrameCount;
  if (Joints[0]) Joints[0]->SetTarget(TX, TY, 4);
  if (TOBJList* w = WorldList(World)) w->PlaySoundEffect(sound::kShipDamage, 1, 110);
}

void TMotherShipDamaged::Move() {
  TOBJ::Move();
  if (!Joints[0]) return Kill();
  TJoint& j = *Joints[0];
  j.Approach();
  static constexpr float kShake[4][2] = {{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
  // The shake moves 2 pixels per update in a four-step cycle that adds up to zero, on top of the
  // approach toward the target.
  j.MoveBy(kShake[FrameCount % 4][0], kShake[FrameCount % 4][1]);
  X = RoundNearest(j.Sprite().PivotX);
  Y = RoundNearest(j.Sprite().PivotY);
  // The sign ends on the 121st update after it was last shown or renewed.
  if (FrameCount - ShownSince > 120) Kill();
}

// ---- TDangerAlarm ----

TDangerAlarm::TDangerAlarm(TOBJList& W, int32_t PX) : TOBJ(W) {
  Name = "TDangerAlarm";
  Kind = ObjKind::Misc;
  X = PX + 80;
  Y = 72;
  for (int32_t i = 0; i < 4; ++i) {
    // The four signs sit 112 pixels apart down from y 72 (72, 184, 296, 408), each with its pivot
    // at the middle of its left edge; joints 1 to 3 ride on joint 0.
    TJoint& j = AddPivoted(W, *this, i, X, 72 + 112 * i, 80, 80, 1000, 1, kDangerSign, 0, 40);
    j.Sprite().Visible = false;
    if (i > 0) Joints[0]->AddChild(&j);
  }
}

void TDangerAlarm::Move() {
  TOBJ::Move();
  // The signs start hidden, so the first toggle shows them all; after that they flip every 10
  // updates while Blinking is set.
  if (!Blinking || FrameCount % 10 != 0) return;
  for (int32_t i = 0; i < 4; ++i) Joints[static_cast<size_t>(i)]->Sprite().Visible = !Joints[static_cast<size_t>(i)]->Sprite().Visible;
}

void TDangerAlarm::SetAlarmX(int32_t PX) {
  X = PX + 80;
  // Only x follows the argument; the column stays at y 72.
  Joints[0]->MoveTo(static_cast<float>(X), 72.0f);
}

// ---- TAttractionCursor ----

TAttractionCursor::TAttractionCursor(TOBJList& World, int32_t PX, int32_t PY, int32_t Width, int32_t Life)
    : TOBJ(World), BracketWidth(Width), Lifetime(Life), W(World) {
  Name = "TAttractionCursor";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  Brackets.reserve(4);
  W.PlaySoundEffect(sound::kWarning, 6, 100);
}

void TAttractionCursor::Move() {
  TOBJ::Move();
  const int32_t n = FrameCount;
  // Brackets are spawned when FrameCount is 0, 5, 10, 15 and 20, five in all.
  if (n % 5 == 0 && n <= 20) Brackets.push_back(SpawnIn<TAttractionCursorPart>(W, X, Y, BracketWidth)->Handle());
  for (ObjectHandle h : Brackets)
    if (auto* b = W.ResolveAs<TAttractionCursorPart>(h); b && b->Closed())
      n % 3 != 0 ? b->Recolour(0, 128, 0) : b->Recolour(0, 255, 255);
  if (n >= Lifetime) Kill();
}

void TAttractionCursor::Destroy() {
  // Destroying the cursor also kills the brackets that are still live.
  for (ObjectHandle h : Brackets)
    if (TOBJ* b = W.ResolveLive(h)) b->Kill();
  TOBJ::Destroy();
}

TAttractionCursorPart::TAttractionCursorPart(TOBJList& W, int32_t PX, int32_t PY, int32_t Width) : TOBJ(W) {
  Name = "TAttractionCursorPart";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  TJoint& left = AddCell(W, *this, 0, 0, 0, 16, 64, 100, 3, kGaugeSheet, kBracketLeft);
  TJoint& middle = AddCell(W, *this, 1, 16, 0, 16, 64, 100, 3, kGaugeSheet, kBracketMiddle);
  // The middle piece is stretched to Width, so the bracket spans Width + 32 pixels, from the left
  // cap at 0 to the right cap at Width + 16.
  TJoint& right = AddCell(W, *this, 2, Width + 16, 0, 16, 64, 100, 3, kGaugeSheet, kBracketRight);
  middle.Sprite().Zoom(static_cast<float>(Width) / 16.0f, 1.0f);
  const float centre = static_cast<float>(Width + 32) / 2.0f;
  for (TJoint* j : {&left, &middle, &right}) {
    SetRGB(j->Sprite(), 0, 255, 128);
    SetAlpha(j->Sprite(), 0);
    // All three pieces share a pivot at the bracket's centre, so zooming them alike shrinks the
    // bracket as one shape.
    j->Sprite().SetPivot(centre, 32.0f);
  }
  left.AddChild(&middle);
  left.AddChild(&right);
  left.MoveTo(static_cast<float>(PX), static_cast<float>(PY));
  // Starting at 16 times size and shrinking by 0.93 per update, the bracket closes after 39
  // updates; its alpha, rising 12 per update from 0, reaches 255 after 22.
  for (TJoint* j : {&left, &middle, &right}) j->Sprite().Zoom(16.0f, 16.0f);
}

// Only joint 0 is checked, since all three pieces are zoomed alike.
bool TAttractionCursorPart::Closed() const { return Joints[0]->Sprite().ZoomY <= 1.0f; }

void TAttractionCursorPart::Move() {
  TOBJ::Move();
  if (Closed()) return;
  for (int32_t i = 0; i < 3; ++i) {
    TSpriteEX& s = Joints[static_cast<size_t>(i)]->Sprite();
    s.Zoom(0.93f, 0.93f);
    SetAlpha(s, static_cast<uint8_t>(std::min(s.GetColorComponent(0) + 12, 255)));
  }
}

void TAttractionCursorPart::Recolour(uint8_t R, uint8_t G, uint8_t B) {
  // Recolour has no effect while the bracket is still closing.
  if (Closed()) SetRGB(Joints[0]->Sprite(), R, G, B), SetRGB(Joints[1]->Sprite(), R, G, B), SetRGB(Joints[2]->Sprite(), R, G, B);
}
