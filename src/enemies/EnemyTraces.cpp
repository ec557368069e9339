/*
 * Trail and glow objects that are tied to other objects through handles. Each update they look up
 * their owner; when the owner is gone, most of them die at once, but the homing ribbon stops
 * following and lets its tail run out first. The homing ribbon keeps its points in a TRibbon. The
 * blade trail keeps parallel position and angle histories that shift back one slot per update and
 * are copied onto its own sprites. The beam ribbon is driven from outside through Reset, AddPoint
 * and ShiftBy, each of which repositions its joint sprites at once, while TBitLight only copies
 * its owner's position and spins two rings.
 */
#include "enemies/EnemyTraces.h"

#include <algorithm>
#include <cmath>

#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

using namespace enemyfire;

// ---- Homing traces ----

THomingTrace::THomingTrace(TOBJList& World, ObjectHandle O, int32_t Segments, float Width)
    : THomingTrace(World, "THomingTrace", ObjKind::Effect, O, Segments, Width, TRibbonStyle::OrangeTrail) {}

THomingTrace::THomingTrace(TOBJList& World, const char* N, ObjKind K, ObjectHandle O, int32_t Segments, float Width,
                           TRibbonStyle Style)
    : TOBJ(World), Owner(O), W(World) {
  Name = N;
  Kind = K;
  // A ribbon of N segments needs N + 1 points, and Segments is clamped to 1..256 first, so 0 gives
  // 2 points and 300 gives 257.
  Ribbon.Build(World, Style, std::clamp(Segments, 1, 256) + 1, Width, BulletPriority(), true);
  // Without a resolvable owner the trace keeps whatever X and Y the base constructor left.
  if (const TOBJ* o = World.Resolve(O)) {
    X = o->X;
    Y = o->Y;
  }
  // Every point starts at the start position, so on the first frame no segment stretches back to
  // some other place.
  Ribbon.Fill(static_cast<float>(X), static_cast<float>(Y));
}

void THomingTrace::Move() {
  // The base update runs first because it may mark the object Dead, which is checked next.
  TOBJ::Move();
  if (Dead) return;
  if (Kind == ObjKind::Effect) {  // carried by the scroll as the other effects are
    // Effect-kind traces ride the scroll. With ScrollSpeed 3 and ShiftX 0 every point moves 5 - 3
    // = 2 pixels; a scroll speed of 0 or less contributes nothing beyond the shift.
    const float dx = static_cast<float>((W.ScrollSpeed > 0 ? 5 - W.ScrollSpeed : 0) + W.ShiftX);
    Ribbon.MoveAll(dx, static_cast<float>(W.ShiftY));
  }
  const TOBJ* o = W.ResolveLive(Owner);
  // Once the owner cannot be resolved the trace is released, and nothing here clears Released
  // again.
  if (!o) Released = true;
  // The points keep shifting after release too, which is what lets the tail run out into the fixed
  // front point.
  Ribbon.Shift();
  // The front follows the pivot of the owner's joint 0; an owner without that joint leaves the
  // front where the shift put it.
  if (!Released && o && o->Joints[0]) {
    const TSpriteEX& s = o->Joints[0]->Sprite();
    Ribbon.Point(0) = TVec2{s.PivotX, s.PivotY};
  }
  // The object's own position tracks the front point, rounded to whole pixels.
  X = RoundNearest(Ribbon.Point(0).X);
  Y = RoundNearest(Ribbon.Point(0).Y);
  Ribbon.Redraw();
  // Death waits until the trace is both released and collapsed, so a vanished owner still leaves a
  // shrinking tail on screen.
  if (Finished()) Kill();
}

int32_t THomingTrace::Draw() { return Ribbon.Submit(World); }

THomingTrace2::THomingTrace2(TOBJList& World, ObjectHandle O, int32_t Segments, float Width)
    : THomingTrace(World, "THomingTrace2", ObjKind::Misc, O, Segments, Width, TRibbonStyle::MagentaBeam) {}

// ---- Blade traces ----

TEnemyBladeTrace::TEnemyBladeTrace(TOBJList& World, ObjectHandle O, int32_t J, int32_t Off, int32_t Segs, int32_t Len)
    : TEnemyBladeTrace(World, "TEnemyBladeTrace", O, J, Off, Segs, Len, 255, 90, 60) {}

// Segments is clamped to 1..256 and Length to 1..1024 in the initializer; Length becomes each
// sprite's 16-bit width.
TEnemyBladeTrace::TEnemyBladeTrace(TOBJList& World, const char* N, ObjectHandle O, int32_t J, int32_t Off,
                                   int32_t Segs, int32_t Len, uint8_t R, uint8_t G, uint8_t B)
    : TOBJ(World), Owner(O), FollowJoint(J), AngleOffset(Off), Segments(std::clamp(Segs, 1, 256)),
      Length(std::clamp(Len, 1, 1024)), W(World) {
  Name = N;
  Kind = ObjKind::Misc;
  float x = 0, y = 0;
  int32_t a = 0;
  // Every history slot is seeded with the owner's current joint pose. If Follow fails, the zeros
  // stay, so the trail starts at the origin with angle 0.
  Follow(x, y, a);
  px_.assign(static_cast<size_t>(Segments), x);
  py_.assign(static_cast<size_t>(Segments), y);
  angle_.assign(static_cast<size_t>(Segments), a);
  TDGTexture* tex = Sheet(World, "jiki.bmp");
  const auto& c = shiprig::kBladeTrace;
  for (int32_t i = 0; i < Segments; ++i) {
    TSpriteEXDesc d;
    d.Device = World.Device;
    d.Width = static_cast<uint16_t>(Length);
    d.Height = 6;
    d.BlendMode = 3;
    // Consecutive depths starting at 15100 give each segment its own depth.
    d.Depth = static_cast<uint16_t>(15100 + i);
    auto s = std::make_unique<TSpriteEX>(d);
    s->AddTexture(tex, c.x, c.y, c.x + c.w, c.y + c.h);
    // The pivot sits at mid-height of the 6-pixel quad on its left edge, so each quad reaches
    // Length pixels out from its point.
    s->MovePivot(0.0f, 3.0f);
    // Component 0 falls with age through integer division. With 8 segments, segment 0 gets 196,
    // segment 4 gets 196 - 600/8 = 121 and segment 7 gets 196 - 1050/8 = 65.
    s->SetColorComponent(static_cast<uint8_t>(196 - 150 * i / Segments), 0);
    s->SetColorComponent(R, 1);
    s->SetColorComponent(G, 2);
    s->SetColorComponent(B, 3);
    sprites_.push_back(std::move(s));
  }
  // The sprites are placed at once, so the first draw already shows them at the owner's pose.
  Place();
}

TEnemyBladeTrace::~TEnemyBladeTrace() = default;

bool TEnemyBladeTrace::Follow(float& x, float& y, int32_t& angle) const {
  const TOBJ* o = W.ResolveLive(Owner);
  // Follow fails when the owner is gone, when FollowJoint lies outside 0..kMaxJoints - 1, or when
  // that joint slot is empty; the outputs are then left untouched.
  if (!o || FollowJoint < 0 || FollowJoint >= kMaxJoints || !o->Joints[static_cast<size_t>(FollowJoint)]) return false;
  const TJoint& j = *o->Joints[static_cast<size_t>(FollowJoint)];
  x = j.Sprite().PivotX;
  y = j.Sprite().PivotY;
  // Angles wrap at 4096: a joint angle of 4000 with offset 200 gives 4200 & 4095 = 104.
  angle = (j.Angle + AngleOffset) & 4095;
  return true;
}

void TEnemyBladeTrace::Place() {
  for (size_t i = 0; i < sprites_.size(); ++i) {
    sprites_[i]->MoveTo(px_[i], py_[i]);
    sprites_[i]->SetAngle(angle_[i]);
  }
}

void TEnemyBladeTrace::Move() {
  TOBJ::Move();
  float x = 0, y = 0;
  int32_t a = 0;
  // Any failure to follow kills the trail at once, with no run-out as the homing ribbon has.
  if (Dead || !Follow(x, y, a)) return Kill();
  // The loop walks from the back so each slot takes its predecessor's old value before that value
  // is overwritten; with one segment it does nothing.
  for (size_t i = px_.size(); i-- > 1;) {
    px_[i] = px_[i - 1];
    py_[i] = py_[i - 1];
    angle_[i] = angle_[i - 1];
  }
  px_[0] = x;
  py_[0] = y;
  angle_[0] = a;
  X = RoundNearest(x);
  Y = RoundNearest(y);
  Place();
}

int32_t TEnemyBladeTrace::Draw() {
  // Every segment sprite is submitted directly, and 0 is returned regardless of the result.
  for (auto& s : sprites_) World.SubmitSprite(*s);
  return 0;
}

TEnemyBladeTrace2::TEnemyBladeTrace2(TOBJList& World, ObjectHandle O, int32_t J, int32_t Off, int32_t Segs,
                                     int32_t Len)
    : TEnemyBladeTrace(World, "TEnemyBladeTrace2", O, J, Off, Segs, Len, 170, 90, 255) {}

// ---- The second-stage boss's beam ribbon ----

TBoss2BeamTrace::TBoss2BeamTrace(TOBJList& World)
    : TEnemyFire(World, "TBoss2BeamTrace", ObjKind::EnemyBullet, 1000, 0.0f, 0.0f) {
  PassesThrough = true;
  TDGTexture* tex = Sheet(World, "Effects9.bmp");
  // The strip (129, 1)-(257, 127) in 48 equal slices; segment i shows slice i.
  constexpr float kLeft = 129.0f, kTop = 1.0f, kRight = 257.0f, kBottom = 127.0f;
  // Each slice is 128 / 48, about 2.67 texels wide. The edges are rounded separately, so
  // neighbours share a boundary: slice 1 runs from 132 to 134.
  const float slice = (kRight - kLeft) / static_cast<float>(kPoints);
  // There are only kPoints - 1 joints, one per gap between consecutive points.
  for (int32_t i = 0; i + 1 < kPoints; ++i) {
    AddJoint(i, 0, 0, 32, 20, static_cast<uint16_t>(15100 + i), 3);
    TSpriteEX& s = Joints[static_cast<size_t>(i)]->Sprite();
    const int32_t u0 = RoundNearest(kLeft + slice * static_cast<float>(i));
    s.AddTexture(tex, u0, static_cast<int32_t>(kTop), RoundNearest(kLeft + slice * static_cast<float>(i + 1)),
                 static_cast<int32_t>(kBottom));
    // The hit area covers rows 4 to 16 of the 32 by 20 sprite. It stays disabled until Move finds
    // the beam fully opaque.
    s.AddHitArea({0, 4}, {32, 4}, {32, 16}, {0, 16}, 1);
    s.HitEnabled = false;
    // Component 0 starts at 0, matching the initial Alpha of 0.
    s.SetColorComponent(0, 0);
  }
  MainJoint = -1;  // the boss's beam core places it
  // Reset collapses every point onto the origin, so Place has defined geometry before the beam is
  // positioned.
  Reset(0.0f, 0.0f);
}

void TBoss2BeamTrace::Reset(float PX, float PY) {
  for (int32_t i = 0; i < kPoints; ++i) {
    points_[i] = TVec2{PX, PY};
    dirs_[i] = 0;
  }
  Place();
}

void TBoss2BeamTrace::AddPoint(float PX, float PY, int32_t Direction) {
  for (int32_t i = kPoints - 1; i > 0; --i) {
    points_[i] = points_[i - 1];
    dirs_[i] = dirs_[i - 1];
  }
  points_[0] = TVec2{PX, PY};
  // The direction is stored turned by 1024, and Place subtracts 1024 again for a zero-length
  // segment, so such a segment points along Direction.
  dirs_[0] = (Direction + 1024) & 4095;
  Place();
}

void TBoss2BeamTrace::ShiftBy(float Dx, float Dy) {
  for (TVec2& p : points_) {
    p.X += Dx;
    p.Y += Dy;
  }
  Place();
}

void TBoss2BeamTrace::Place() {
  // Segment i spans points i and i + 1 and reaches kEdge pixels to the side of them.
  for (int32_t i = 0; i + 1 < kPoints; ++i) {
    TJoint& j = *Joints[static_cast<size_t>(i)];
    const TVec2 a = points_[i], b = points_[i + 1];
    const float dx = b.X - a.X, dy = b.Y - a.Y;
    const float len = std::sqrt(dx * dx + dy * dy);
    j.SetAngle(0);
    // The 32-pixel sprite is stretched to span the gap: a 15-pixel gap gives (15 + 1) / 32 = 0.5.
    // Coincident points would give 1 / 32, so the 0.05 floor applies instead.
    j.SetZoom(std::max(0.05f, (len + 1.0f) / 32.0f), 1.0f);
    j.MoveTo(a.X, a.Y);
    // A segment with length points from a to b; a zero-length one falls back on its stored
    // direction.
    j.SetAngle(len > 0.0f ? AngleOf(a.X, a.Y, b.X, b.Y) & 4095 : (dirs_[i] - 1024) & 4095);
  }
  // The object's position is the newest point.
  X = RoundNearest(points_[0].X);
  Y = RoundNearest(points_[0].Y);
}

void TBoss2BeamTrace::Move() {
  TOBJ::Move();
  if (Dead) return;
  // Graze is ticked before the fade check, so it runs even when no fade is active.
  Graze.Tick(*this);
  // Change is never reset here. Once Alpha reaches 0 or 255, the loop below keeps reapplying the
  // clamped value every update.
  if (Change == 0) return;
  // Switched on, Alpha rises from 0 to 255 in 64 updates of 4. Switched off, it falls from 255 to
  // 0 in 16 updates of 16.
  Alpha = std::clamp(Alpha + Change, 0, 255);
  for (int32_t i = 0; i + 1 < kPoints; ++i) {
    TSpriteEX& s = Joints[static_cast<size_t>(i)]->Sprite();
    s.SetColorComponent(static_cast<uint8_t>(Alpha), 0);
    // The beam hits only at full opacity, so a fading beam never collides.
    s.HitEnabled = Alpha == 255;
  }
}

// ---- Bit glow ----

TBitLight::TBitLight(TOBJList& World, ObjectHandle O) : TOBJ(World), Owner(O), W(World) {
  Name = "TBitLight";
  Kind = ObjKind::Misc;
  for (int32_t i = 0; i < 2; ++i) {
    AddJoint(i, 0, 0, 32, 32, static_cast<uint16_t>(BulletPriority()), 3);
    TSpriteEX& s = Joints[static_cast<size_t>(i)]->Sprite();
    const auto& c = i == 0 ? shotcells::kRoundMagenta : shotcells::kHomingCore;
    s.AddTexture(FireSheet(World), c.x, c.y, c.x + c.w, c.y + c.h);
    s.MovePivot(16.0f, 16.0f);
    s.SetColorComponent(160, 0);
    // Ring 0 is drawn at zoom 2 and ring 1 at zoom 1.5.
    Joints[static_cast<size_t>(i)]->SetZoom(2.0f - 0.5f * static_cast<float>(i), 2.0f - 0.5f * static_cast<float>(i));
  }
  // The rings are placed at the owner right away, and FrameCount is then zeroed so the first real
  // update counts from 0. A missing owner kills the glow here already.
  Move();
  FrameCount = 0;
}

void TBitLight::Move() {
  const TOBJ* o = W.ResolveLive(Owner);
  // The owner is checked before the base update, so the glow dies in the same update its owner
  // disappears.
  if (Dead || !o) return Kill();
  TOBJ::Move();
  X = o->X;
  Y = o->Y;
  for (int32_t i = 0; i < 2; ++i) {
    TJoint& j = *Joints[static_cast<size_t>(i)];
    j.MoveTo(static_cast<float>(X), static_cast<float>(Y));
    j.Rotate(i == 0 ? 32 : -48);
  }
}

// While On is false the glow is hidden but still follows and spins.
int32_t TBitLight::Draw() { return On ? TOBJ::Draw() : 0; }

VL_REGISTER_OBJECT(TBoss2BeamTrace);
