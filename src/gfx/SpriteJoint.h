#pragma once
// Sprite joints: the nodes of a jointed figure. Each joint owns one sprite and refers to its
// child joints, which it carries along when it moves, turns or zooms. Also the in-memory
// form of the part layouts (sprite data) and poses (motion rows) that objects build from.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Sprite.h"

class TJoint {
 public:
  explicit TJoint(const TSpriteEXDesc& Desc);
  // Leaves its parent's child list and frees its children of this parent, so joints of
  // different owners can be freed in any order.
  ~TJoint();
  TJoint(const TJoint&) = delete;
  TJoint& operator=(const TJoint&) = delete;

  TSpriteEX& Sprite() { return *sprite_; }
  const TSpriteEX& Sprite() const { return *sprite_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  TJoint* Child(int Index) const;
  TJoint* Parent() const { return parent_; }
  // Links Child below this joint (leaving any previous parent). Refused (false) for null,
  // this joint itself, or a joint above it, which would close a loop.
  bool AddChild(TJoint* Child);
  void RemoveChild(TJoint* Child);

  // The pivot lands on (X, Y); the children move by the same displacement.
  void MoveTo(float X, float Y);
  void MoveBy(float Dx, float Dy);
  // The sprite moves by (Dx, Dy) turned by its angle, the children by (Dx, Dy) turned by
  // this joint's angle.
  void MoveLocal(float Dx, float Dy);
  void SetAngle(int32_t A);
  // Turns about the pivot; children are carried round but keep their orientation unless
  // they are rigid.
  void Rotate(int32_t Delta);
  // Turns the whole subtree with it.
  void RotateRigid(int32_t Delta);
  void SetAngleSelf(int32_t A);
  void RotateSelf(int32_t Delta);
  // The sprite zooms; children spread or close in but keep their own size.
  void Zoom(float Zx, float Zy);
  void SetZoom(float Zx, float Zy);
  void SetTarget(int32_t X, int32_t Y, int32_t Divisor);
  void MoveTarget(int32_t Dx, int32_t Dy);
  // One easing step toward the target (a divisor below 1 counts as 1).
  void Approach();

  int32_t Angle = 0;  // 0..4095
  bool Rigid = false;
  int32_t TargetX = 0, TargetY = 0;
  int32_t Divisor = 1;
  float LastStepX = 0.0f, LastStepY = 0.0f;

 private:
  void Turn(int32_t Delta, bool KeepChildOrientation);

  std::unique_ptr<TSpriteEX> sprite_;
  std::vector<TJoint*> children_;
  TJoint* parent_ = nullptr;
};

// One part of a ".spr" layout.
struct TSpriteData {
  std::string Name;
  int32_t Parent = -1;  // index of the parent part, -1 for a root
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // texture rectangle
  int32_t HitX[4] = {}, HitY[4] = {};     // hit quad (none when corner 1 x == corner 4 x)
  int32_t PivotX = 0, PivotY = 0;
  int32_t OffsetX = 0, OffsetY = 0;
  int32_t Angle = 0;
  int32_t DepthStep = 0;
  bool HasHitQuad() const { return HitX[0] != HitX[3]; }
};

struct TSpriteDataList {
  std::string Name;
  std::vector<TSpriteData> Parts;
};

// One part of a motion row: its pose angle and how it turns toward it.
struct TPartsMotionData {
  std::string Name;
  int32_t Value1 = 0, Value2 = 0;
  int32_t TargetAngle = 0;
  int32_t Speed = 1;  // divisor of the turning step
  int32_t Mode = 0;   // 0 shortest way, 1 always positive, -1 always negative
};

struct TMotionData {
  std::string Name;
  std::vector<TPartsMotionData> Parts;
};

// The turn that moves a joint at angle Current one easing step toward Part's target:
// 0 when it is already there, or for an unknown mode or a speed below 1.
int32_t PoseStep(int32_t Current, const TPartsMotionData& Part);
