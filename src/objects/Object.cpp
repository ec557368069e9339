/*
 * Base behaviour shared by every world object. The constructor registers the object in the world's
 * store for a handle, and the destructor unregisters it, so handles stop resolving once the object
 * is freed. Sprite joints are built one at a time or from the world's sprite-data lists. They are
 * then turned by motion rows, drawn by Draw and compared joint against joint by HitTest. A defeat
 * awards score and creates its popup objects through the factory by class name.
 */
#include "objects/Object.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/ObjectFactory.h"
#include "objects/WorldBase.h"
#include "objects/SoundEffects.h"

namespace {

// Absolute value capped at 65535 for a sprite extent, so a width of -32 becomes 32. It is computed
// in 64 bits so that -2147483648 does not overflow.
uint16_t SpriteExtent(int32_t v) {
  const int64_t a = v < 0 ? -static_cast<int64_t>(v) : v;
  return static_cast<uint16_t>(std::min<int64_t>(a, 65535));
}

}  // namespace

TOBJ::TOBJ(TWorldBase& W) : World(W) { handle_ = World.Objects.Register(this); }

// Unregistering moves the slot to a new generation, so handles kept by other objects resolve to
// null from here on.
TOBJ::~TOBJ() { World.Objects.Unregister(handle_); }

void TOBJ::Move() { ++FrameCount; }

void TOBJ::Hit(TOBJ&) {}

void TOBJ::Kill() { Dead = true; }

int32_t TOBJ::Draw() {
  int32_t n = 0;
  // Slots below JointCount can still be empty; only present joints are submitted and counted.
  for (int32_t i = 0; i < JointCount; ++i) {
    if (!Joints[static_cast<size_t>(i)]) continue;
    World.SubmitSprite(Joints[static_cast<size_t>(i)]->Sprite());
    ++n;
  }
  return n;
}

void TOBJ::Defeat() {
  AwardScore();
  Kill();
}

void TOBJ::ReceiveData(plat::MemoryStream&) {}

int32_t TOBJ::DrawScene() { return 0; }

void TOBJ::ReleaseDeviceObjects() {}

void TOBJ::RestoreDeviceObjects() {}

void TOBJ::Destroy() { Destroyed = true; }

void TOBJ::RunDestroy() {
  // The flag is set before Destroy runs, so the removal step's repeated passes call Destroy at
  // most once per object.
  if (destroyRan_) return;
  destroyRan_ = true;
  Destroy();
}

void TOBJ::AwardScore() {
  // Example: Score 100 and Multiplier 3 award 300, shown by TEnemyScore, and a TMultiple popup
  // showing 3 is added 48 pixels above.
  const int32_t award = WrapMul(Score, Multiplier);
  World.GameScore = WrapAdd(World.GameScore, award);
  World.KillCount = WrapAdd(World.KillCount, 1);
  // The popups sit inside the playfield; the object is on its way out anyway.
  X = std::clamp(X, 64, 576);
  Y = std::clamp(Y, 64, 448);
  SpawnObject(World, "TEnemyScore", {X, Y, award});
  if (Multiplier > 1) SpawnObject(World, "TMultiple", {Multiplier, X, Y - 48});
  SpawnObject(World, "THitCount", {640, 64});
  if (!BonusCarrier) return;
  // The doubled BonusValue is stored back, so a later award doubles it again. KillCount was
  // already increased above, so the bonus counts this kill: KillCount 5 and BonusValue 50 with
  // Multiplier 2 add 5 * 100 = 500.
  if (Multiplier > 1) BonusValue = WrapMul(BonusValue, 2);
  World.GameScore = WrapAdd(World.GameScore, WrapMul(World.KillCount, BonusValue));
  SpawnObject(World, "TComBonus2", {X, Y + 24, BonusValue, World.KillCount});
  World.PlaySoundEffect(sound::kBonus, 13, 100);
}

void TOBJ::SteerDirection(float Dx, float Dy) {
  const float x = Direction.X + Dx, y = Direction.Y + Dy;
  const float len = std::sqrt(x * x + y * y);
  // A zero or non-finite length, as NaN or infinite input gives, resets Direction to zero instead
  // of dividing. Direction (1, 0) steered by (0, 1) gives about (0.707, 0.707).
  if (len == 0.0f || !std::isfinite(len)) {
    Direction = TVec2{};
    return;
  }
  Direction = TVec2{x / len, y / len};
}

void TOBJ::AddJoint(int32_t Index, int32_t JX, int32_t JY, int32_t Width, int32_t Height, uint16_t Priority,
                    uint8_t Flag) {
  if (Index < 0 || Index >= kMaxJoints) return;
  TSpriteEXDesc d;
  d.Device = World.Device;
  d.Width = SpriteExtent(Width);
  d.Height = SpriteExtent(Height);
  d.BlendMode = Flag;
  d.Depth = Priority;
  auto& slot = Joints[static_cast<size_t>(Index)];
  // Replaces and frees any joint already in this slot.
  slot = std::make_unique<TJoint>(d);
  // JointCount grows by one per accepted call, capped at 49, whichever slot was filled. It matches
  // the filled slots when they are filled from 0 upward without reuse.
  JointCount = std::min(JointCount + 1, kMaxJoints);
  slot->Sprite().Visible = true;
  slot->MoveTo(static_cast<float>(JX), static_cast<float>(JY));
}

void TOBJ::AddTexturedJoint(TDGCarad* Device, TDGTexture* Texture, bool Tint, int32_t OffsetX, int32_t OffsetY,
                            THitRect HitRect, int32_t DepthStep, int32_t Width, int32_t Height, int32_t TextureX,
                            int32_t TextureY, int32_t Index) {
  if (Index < 0 || Index >= kMaxJoints) return;
  TSpriteEXDesc d;
  // A null Device falls back to the world's device.
  d.Device = Device ? Device : World.Device;
  d.Width = SpriteExtent(Width);
  d.Height = SpriteExtent(Height);
  d.BlendMode = 1;
  // DepthStep 3 gives depth 300; the product is narrowed to 16 bits.
  d.Depth = static_cast<uint16_t>(WrapMul(DepthStep, 100));
  auto& slot = Joints[static_cast<size_t>(Index)];
  slot = std::make_unique<TJoint>(d);
  JointCount = std::min(JointCount + 1, kMaxJoints);
  TSpriteEX& s = slot->Sprite();
  s.AddTexture(Texture, TextureX, TextureY, TextureX + Width, TextureY + Height);
  // A rectangle whose width plus height is not positive adds no hit area and leaves hit testing
  // off for this joint.
  if (HitRect.Width + HitRect.Height > 0) {
    const float x0 = static_cast<float>(HitRect.X), y0 = static_cast<float>(HitRect.Y);
    const float x1 = x0 + static_cast<float>(HitRect.Width), y1 = y0 + static_cast<float>(HitRect.Height);
    s.AddHitArea({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, 1);
    s.HitEnabled = true;
  }
  s.MovePivot(static_cast<float>(OffsetX), static_cast<float>(OffsetY));
  s.DepthShadeEnabled = true;
  if (Tint) {
    s.SetColorComponent(255, 1);
    s.SetColorComponent(64, 2);
    s.SetColorComponent(64, 3);
  }
  s.Visible = true;
}

namespace {

// One part of a sprite layout as a joint in Slot, placed at the object's position.
void BuildPart(TOBJ& o, const TSpriteData& p, int32_t Slot, int32_t Depth, TDGTexture* Texture) {
  // Going through AddJoint makes this part replace whatever joint was in Slot and count toward
  // JointCount.
  o.AddJoint(Slot, 0, 0, p.X2 - p.X1, p.Y2 - p.Y1, static_cast<uint16_t>(Depth), 1);
  TJoint& j = *o.Joints[static_cast<size_t>(Slot)];
  TSpriteEX& s = j.Sprite();
  s.AddTexture(Texture, p.X1, p.Y1, p.X2 - 1, p.Y2 - 1);
  if (p.HasHitQuad()) {
    TSpritePoint c[4];
    for (int k = 0; k < 4; ++k) c[k] = {static_cast<float>(p.HitX[k]), static_cast<float>(p.HitY[k])};
    s.AddHitArea(c[0], c[1], c[2], c[3], 1);
    s.HitEnabled = true;
  }
  s.MovePivot(static_cast<float>(p.PivotX), static_cast<float>(p.PivotY));
  s.MoveTo(static_cast<float>(o.X), static_cast<float>(o.Y));
  j.MoveBy(static_cast<float>(p.OffsetX), static_cast<float>(p.OffsetY));
  j.SetAngleSelf(p.Angle);
}

}  // namespace

void TOBJ::BuildJointsFromSprite(int32_t ListIndex, TDGTexture* Texture, bool Copy, int32_t BaseDepth) {
  const TSpriteDataList* list = World.SpriteDataList(ListIndex);
  if (!list) return;
  const auto& parts = list->Parts;
  std::vector<TJoint*> built(parts.size(), nullptr);
  // Parts go into consecutive slots starting at the current JointCount. Once 49 slots are counted,
  // the remaining parts are not built and stay null in built, so their parent links below are
  // skipped.
  for (size_t i = 0; i < parts.size() && JointCount < kMaxJoints; ++i) {
    const int32_t slot = JointCount;
    // Depth is BaseDepth + 2 * DepthStep, which leaves the odd depth just below each part free for
    // its copy. Base 10 and step 3 give 16 for the part and 15 for its copy.
    BuildPart(*this, parts[i], slot, BaseDepth + 2 * parts[i].DepthStep, Texture);
    built[i] = Joints[static_cast<size_t>(slot)].get();
  }
  // Parent links; an index outside the list, or one that would close a loop, leaves a root.
  for (size_t i = 0; i < parts.size(); ++i) {
    const int32_t parent = parts[i].Parent;
    if (parent < 0 || static_cast<size_t>(parent) >= parts.size() || !built[i] || !built[static_cast<size_t>(parent)])
      continue;
    built[static_cast<size_t>(parent)]->AddChild(built[i]);
  }
  if (!Copy) return;
  for (size_t i = 0; i < parts.size() && JointCount < kMaxJoints; ++i) {
    if (!built[i]) continue;
    const int32_t slot = JointCount;
    BuildPart(*this, parts[i], slot, BaseDepth + 2 * parts[i].DepthStep - 1, Texture);
    TJoint& copy = *Joints[static_cast<size_t>(slot)];
    copy.Rigid = true;
    TSpriteEX& s = copy.Sprite();
    s.SetColorComponent(160, 0);
    s.SecondStageMode = 1;
    s.SecondStageScale = 2.9f;
    s.DistortionTexture = Texture;
    s.DistortionStrength = 2.0f;
    built[i]->AddChild(&copy);
  }
}

void TOBJ::ApplyPose(int32_t Row) {
  const TMotionData* m = World.MotionRow(Row);
  if (!m) return;
  // Joint i takes part i of the row, whichever list built it; surplus parts or surplus joints are
  // ignored.
  const size_t n = std::min(m->Parts.size(), static_cast<size_t>(JointCount));
  for (size_t i = 0; i < n; ++i)
    if (Joints[i]) Joints[i]->Rotate(m->Parts[i].TargetAngle);
}

void TOBJ::AnimatePose(int32_t Row) {
  const TMotionData* m = World.MotionRow(Row);
  if (!m) return;
  const size_t n = std::min(m->Parts.size(), static_cast<size_t>(JointCount));
  for (size_t i = 0; i < n; ++i) {
    if (!Joints[i]) continue;
    const int32_t step = PoseStep(Joints[i]->Angle, m->Parts[i]);
    if (step != 0) Joints[i]->Rotate(step);
  }
}

bool HitTest(TOBJ& A, TOBJ& B) {
  if (B.Dead) return false;
  // Counts are clamped to 0..49, and both objects' Touched flags over that range are cleared
  // first, so flags from an earlier test never carry over.
  const int32_t na = std::clamp(A.JointCount, 0, kMaxJoints), nb = std::clamp(B.JointCount, 0, kMaxJoints);
  std::fill_n(A.Touched.begin(), na, false);
  std::fill_n(B.Touched.begin(), nb, false);
  bool any = false;
  for (int32_t i = 0; i < na; ++i) {
    const TJoint* ja = A.Joints[static_cast<size_t>(i)].get();
    if (!ja) continue;
    // Every pair is tested with no early exit, so all touching joints on both sides are flagged,
    // not just the first pair.
    for (int32_t j = 0; j < nb; ++j) {
      const TJoint* jb = B.Joints[static_cast<size_t>(j)].get();
      if (!jb || !ja->Sprite().HitTest(jb->Sprite())) continue;
      A.Touched[static_cast<size_t>(i)] = true;
      B.Touched[static_cast<size_t>(j)] = true;
      any = true;
    }
  }
  return any;
}
