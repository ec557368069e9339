/*
 * Keeps a tree of joints moving together: each transform acts on the joint's own sprite and then
 * walks the children, so a move, turn or zoom reaches the whole subtree. Turns are kept modulo
 * 4096 by Wrap12. PoseStep works out the per-step turn toward a motion part's target angle.
 */
#include "gfx/SpriteJoint.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps the low 12 bits of any 64-bit angle: -1 becomes 4095 and 4200 becomes 104.
int32_t Wrap12(int64_t a) { return static_cast<int32_t>(static_cast<uint64_t>(a) & 0xFFFu); }

// Ceiling of N / D for D > 0.
int32_t CeilDiv(int32_t N, int32_t D) { return N >= 0 ? (N + D - 1) / D : -((-N) / D); }

bool Usable(float z) { return z != 0.0f && std::isfinite(z); }

}  // namespace

TJoint::TJoint(const TSpriteEXDesc& Desc) : sprite_(std::make_unique<TSpriteEX>(Desc)) {
  sprite_->Visible = true;
}

TJoint::~TJoint() {
  if (parent_) parent_->RemoveChild(this);
  // Children are only unlinked, not freed; they stay alive as roots.
  for (TJoint* c : children_) c->parent_ = nullptr;
}

TJoint* TJoint::Child(int Index) const {
  if (Index < 0 || Index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(Index)];
}

bool TJoint::AddChild(TJoint* C) {
  if (!C) return false;
  for (const TJoint* j = this; j; j = j->parent_)
    if (j == C) return false;
  // Detaching first also covers re-adding a current child, which moves it to the end of the list.
  if (C->parent_) C->parent_->RemoveChild(C);
  C->parent_ = this;
  children_.push_back(C);
  return true;
}

void TJoint::RemoveChild(TJoint* C) {
  const auto it = std::find(children_.begin(), children_.end(), C);
  if (it == children_.end()) return;
  children_.erase(it);
  C->parent_ = nullptr;
}

void TJoint::MoveTo(float X, float Y) {
  // The displacement is taken before the sprite moves, because MoveTo changes the pivot it is
  // measured from.
  const float dx = X - sprite_->PivotX, dy = Y - sprite_->PivotY;
  sprite_->MoveTo(X, Y);
  for (TJoint* c : children_) c->MoveBy(dx, dy);
}

void TJoint::MoveBy(float Dx, float Dy) {
  sprite_->MoveBy(Dx, Dy);
  for (TJoint* c : children_) c->MoveBy(Dx, Dy);
}

void TJoint::MoveLocal(float Dx, float Dy) {
  sprite_->MoveLocal(Dx, Dy);
  const float c = SpriteCos(Angle), s = SpriteSin(Angle);
  const float rx = Dx * c - Dy * s, ry = Dx * s + Dy * c;
  for (TJoint* ch : children_) ch->MoveBy(rx, ry);
}

void TJoint::SetAngle(int32_t A) { RotateRigid(static_cast<int32_t>(static_cast<int64_t>(A) - Angle)); }

void TJoint::Rotate(int32_t Delta) { Turn(Delta, true); }

void TJoint::RotateRigid(int32_t Delta) { Turn(Delta, false); }

void TJoint::Turn(int32_t Delta, bool KeepChildOrientation) {
  const int32_t d = Wrap12(Delta);
  Angle = Wrap12(static_cast<int64_t>(Angle) + Delta);
  const float px = sprite_->PivotX, py = sprite_->PivotY;
  const float c = SpriteCos(d), s = SpriteSin(d);
  for (TJoint* ch : children_) {
    const int32_t before = ch->Angle;
    const float cx = ch->sprite_->PivotX, cy = ch->sprite_->PivotY;
    // The child and its subtree turn about this joint's pivot: the child's pivot is set there for
    // the rigid turn, then put back at its old spot turned by d. For example, parent pivot (0,0),
    // child pivot (10,0) and d = 1024 (cos 0, sin 1) give (0,10).
    ch->sprite_->SetPivot(px, py);
    ch->RotateRigid(d);
    const float dx = cx - px, dy = cy - py;
    ch->sprite_->SetPivot(dx * c - dy * s + px, dx * s + dy * c + py);
    // SetAngle spins the child back about its new pivot, together with its subtree, so it ends
    // where it was carried but faces as before.
    if (KeepChildOrientation && !ch->Rigid) ch->SetAngle(before);
  }
  sprite_->Rotate(d);
}

void TJoint::SetAngleSelf(int32_t A) { RotateSelf(static_cast<int32_t>(static_cast<int64_t>(A) - Angle)); }

void TJoint::RotateSelf(int32_t Delta) {
  Angle = Wrap12(static_cast<int64_t>(Angle) + Delta);
  sprite_->Rotate(Wrap12(Delta));
}

void TJoint::Zoom(float Zx, float Zy) {
  const float px = sprite_->PivotX, py = sprite_->PivotY;
  sprite_->Zoom(Zx, Zy);
  // A child's pivot moves by its offset times (Z - 1): an offset of 10 with Zx = 2 moves it 10
  // further, to 20.
  for (TJoint* c : children_)
    c->MoveBy((c->sprite_->PivotX - px) * (Zx - 1.0f), (c->sprite_->PivotY - py) * (Zy - 1.0f));
}

void TJoint::SetZoom(float Zx, float Zy) {
  const float ax = sprite_->ZoomX, ay = sprite_->ZoomY;
  if (Usable(ax) && Usable(ay)) {
    // Undoing by the reciprocal and then applying scales child offsets by Zx / ax overall: an
    // accumulated 2 and a new 3 give 0.5 and then 3, so 1.5.
    Zoom(1.0f / ax, 1.0f / ay);
    Zoom(Zx, Zy);
    return;
  }
  // A collapsed axis: the sprite rebuilds its extent; children keep their place on that
  // axis, since their spread along it was lost when it collapsed.
  const float fx = Usable(ax) ? Zx / ax : 1.0f, fy = Usable(ay) ? Zy / ay : 1.0f;
  const float px = sprite_->PivotX, py = sprite_->PivotY;
  sprite_->SetZoom(Zx, Zy);
  for (TJoint* c : children_)
    c->MoveBy((c->sprite_->PivotX - px) * (fx - 1.0f), (c->sprite_->PivotY - py) * (fy - 1.0f));
}

void TJoint::SetTarget(int32_t X, int32_t Y, int32_t D) {
  TargetX = X;
  TargetY = Y;
  Divisor = D;
}

void TJoint::MoveTarget(int32_t Dx, int32_t Dy) {
  TargetX += Dx;
  TargetY += Dy;
}

void TJoint::Approach() {
  // Each call covers 1 / div of the remaining gap, so pivot x 40, target 100 and divisor 4 give a
  // step of 15. The steps are zeroed first, so an axis already on target reports 0.
  const float div = static_cast<float>(std::max<int32_t>(Divisor, 1));
  LastStepX = 0.0f;
  LastStepY = 0.0f;
  const float dx = static_cast<float>(TargetX) - sprite_->PivotX;
  if (dx != 0.0f) {
    LastStepX = dx / div;
    MoveBy(LastStepX, 0.0f);
  }
  const float dy = static_cast<float>(TargetY) - sprite_->PivotY;
  if (dy != 0.0f) {
    LastStepY = dy / div;
    MoveBy(0.0f, LastStepY);
  }
}

int32_t PoseStep(int32_t Current, const TPartsMotionData& Part) {
  if (Current == Part.TargetAngle) return 0;
  const int32_t v = Part.Speed;
  if (v < 1) return 0;  // a zero speed would divide by zero; such a part stays put
  const int32_t wrapped = Wrap12(static_cast<int64_t>(Part.TargetAngle) - Current);
  // The difference is folded into -2048..2047. For example, current 100, target 0 and speed 4 give
  // c = -100, m = 100 and s = -1; mode 0 returns -25 - 1 = -26 and mode 1 returns -1 + 25 = 24.
  const int32_t c = wrapped >= 2048 ? wrapped - 4096 : wrapped;
  const int32_t m = c < 0 ? -c : c;
  const int32_t s = (c > 0) - (c < 0);
  switch (Part.Mode) {
    case -1: return s - m / v;
    case 1: return s + m / v;
    // m reaches 2048 only for c = -2048, exactly half a turn away.
    case 0: return m >= 2048 ? -s * CeilDiv(4095 - m, v) - s : CeilDiv(c, v) + s;
    default: return 0;
  }
}
