/*
 * TFrameManager owns one TSXFrame through a unique_ptr and shares its mesh with other users.
 * Positions are read and written relative to the scene root. The three angles are kept as 12-bit
 * values and rebuilt into an orientation on every change. The scale is kept separately and reaches
 * only the frame's mesh matrix. Calls that need the root first check that the frame exists and
 * that the scene's life token has not expired, so calls on a freed handle or after the scene is
 * gone do nothing. For mesh frames, the constructor installs the anonymous visibility test and
 * sort key.
 */
#include "gfx/scene/FrameManager.h"

#include <algorithm>

#include "gfx/scene/SXMesh.h"
#include "gfx/scene/SXScene.h"
#include "gfx/scene/SceneManager.h"

namespace {

// The sum is taken unsigned and only the low 12 bits are kept, giving 0..4095. For example,
// Wrap(-1, 0) = 4095 and Wrap(4000, 200) = 104.
int32_t Wrap(int32_t a, int32_t d) {
  return static_cast<int32_t>((static_cast<uint32_t>(a) + static_cast<uint32_t>(d)) & 4095u);
}

// Hidden when of kind 1; with bounds or a scale, visible only when the scaled mesh sphere is
// in the frustum; with neither, always visible.
bool HandleVisible(TSXFrame& f, TSXScene& scene) {
  if (f.Kind == TSXFrameKind::Hidden) return false;
  if (!f.BoundsValid && !f.MeshMatrixUsed) return true;
  // A frame with bounds or a scale but no mesh counts as not visible.
  if (!f.Mesh) return false;
  const TSXMatrix& mm = f.MeshMatrixUsed ? f.MeshMatrix : sx::Identity();
  const TSXVector centre = sx::TransformPoint(f.Mesh->SphereCentre(), mm);
  // Scaling by the largest axis keeps the sphere enclosing under uneven scale: radius 2 with scale
  // (1, 3, 1) gives 6.
  const float radius = f.Mesh->SphereRadius() * (f.MeshMatrixUsed ? sx::LargestAxisScale(mm) : 1.0f);
  return scene.IsSphereVisible(f.WorldMatrix, centre, radius, scene.FarPlane());
}

// The far edge of the scaled mesh sphere in view space.
float HandleSortKey(TSXFrame& f, const TSXMatrix& view) {
  // A frame without a mesh sorts by the view-space depth of its own origin.
  if (!f.Mesh) return sx::TransformPoint(sx::PositionOf(f.WorldMatrix), view).z;
  const TSXMatrix& mm = f.MeshMatrixUsed ? f.MeshMatrix : sx::Identity();
  // The mesh centre goes through the mesh matrix, then through the world matrix filled by the
  // traversal, and then into view space. A centre at z = 10 with radius 2 gives a key of 12.
  const TSXVector centre = sx::TransformPoint(sx::TransformPoint(f.Mesh->SphereCentre(), mm), f.WorldMatrix);
  const float radius = f.Mesh->SphereRadius() * (f.MeshMatrixUsed ? sx::LargestAxisScale(mm) : 1.0f);
  return sx::TransformPoint(centre, view).z + radius;
}

}  // namespace

TFrameManager::TFrameManager(TSceneManager& scene, bool inTextureScene, bool specular, bool lighting,
                             int32_t renderMode, TDGTexture* texture, std::shared_ptr<TSXMesh> mesh,
                             const TFrameManager* parent)
    : scene_(&scene), sceneLife_(scene.LifeToken()), mesh_(std::move(mesh)) {
  // When the parent handle has been freed, its Frame() is null, so the new frame is made by the
  // scene instead.
  TSXFrame* under = parent ? parent->Frame() : nullptr;
  frame_ = under ? std::make_unique<TSXFrame>(under) : scene.CreateFrame(inTextureScene);
  frame_->Mesh = mesh_;
  frame_->SetTexture(0, texture);
  frame_->Lighting = lighting;
  frame_->Specular = specular;
  frame_->RenderMode = renderMode;
  if (mesh_) {
    frame_->VisibilityTest = HandleVisible;
    frame_->SortKey = HandleSortKey;
    // UpdateBounds leaves BoundsValid set, so from then on HandleVisible tests the sphere instead
    // of returning true.
    frame_->UpdateBounds();
  }
}

TFrameManager::~TFrameManager() { Free(); }

bool TFrameManager::Alive() const { return frame_ != nullptr; }

void TFrameManager::Free() {
  if (!frame_) return;
  // Children belong to other handles: they stay, under the root and hidden.
  const bool sceneAlive = !sceneLife_.expired();
  // SetParent detaches the child from this frame in both branches, so the list shrinks and the
  // loop ends.
  while (!frame_->Children().empty()) {
    TSXFrame* child = frame_->Children().back();
    if (sceneAlive) {
      // The child's old world matrix is read before reparenting and becomes its local matrix under
      // the root.
      const TSXMatrix world = child->CurrentWorldMatrix();
      child->SetParent(&scene_->Root());
      child->LocalMatrix = world;
      child->Kind = TSXFrameKind::Hidden;
    } else {
      // The root is unusable once the scene is gone, so the child is left without a parent.
      child->SetParent(nullptr);
    }
  }
  frame_.reset();
  mesh_.reset();
}

TSXVector TFrameManager::Position() const {
  // Returns a zero vector when the handle is freed or the scene is gone.
  if (!frame_ || sceneLife_.expired()) return {};
  return frame_->GetPosition(&scene_->Root());
}

void TFrameManager::SetPosition(float x, float y, float z) {
  if (!frame_ || sceneLife_.expired()) return;
  frame_->SetPosition(&scene_->Root(), {x, y, z});
}

void TFrameManager::Move(float dx, float dy, float dz) {
  const TSXVector p = Position();
  SetPosition(p.x + dx, p.y + dy, p.z + dz);
}

void TFrameManager::ApplyAngles(const TSXFrame* reference) {
  if (!frame_ || sceneLife_.expired()) return;
  // Own x first, then own y, then own z: later turns multiply from the left.
  const TSXMatrix turn = sx::Multiply(sx::RotationZ(angles_[2]),
                                      sx::Multiply(sx::RotationY(angles_[1]), sx::RotationX(angles_[0])));
  // Captured first because the world position must survive the rotation rebuild.
  const TSXVector at = frame_->GetPosition(nullptr);
  TSXMatrix world = reference ? sx::Multiply(turn, reference->CurrentWorldMatrix()) : turn;
  // The translation row is overwritten with the saved position, so only the reference's
  // orientation affects the result. The fourth column is then zeroed.
  world.m[3][0] = at.x, world.m[3][1] = at.y, world.m[3][2] = at.z, world.m[3][3] = 1.0f;
  for (int i = 0; i < 3; ++i) world.m[i][3] = 0.0f;
  // The world matrix is converted to a local matrix under the frame's current parent.
  frame_->SetMatrix(nullptr, world);
}

void TFrameManager::SetAngles(int32_t ax, int32_t ay, int32_t az) {
  angles_[0] = Wrap(ax, 0), angles_[1] = Wrap(ay, 0), angles_[2] = Wrap(az, 0);
  // When the scene is gone, the angles are stored but not applied.
  if (!sceneLife_.expired()) ApplyAngles(&scene_->Root());
}

void TFrameManager::Rotate(int32_t dax, int32_t day, int32_t daz) {
  SetAngles(angles_[0] + dax, angles_[1] + day, angles_[2] + daz);
}

void TFrameManager::RotateRelative(const TFrameManager& other, int32_t dax, int32_t day, int32_t daz) {
  // If the other handle is freed, its Frame() is null and the angles are applied as a world
  // orientation.
  angles_[0] = Wrap(angles_[0], dax), angles_[1] = Wrap(angles_[1], day), angles_[2] = Wrap(angles_[2], daz);
  ApplyAngles(other.Frame());
}

void TFrameManager::SetScale(float sx, float sy, float sz) {
  // The scale is stored even on a freed handle. It never touches LocalMatrix, so child frames are
  // unaffected.
  scale_[0] = sx, scale_[1] = sy, scale_[2] = sz;
  if (!frame_) return;
  frame_->MeshMatrix = sx::Scaling(sx, sy, sz);
  frame_->MeshMatrixUsed = true;
}

// This multiplies the stored scale: (2, 2, 2) scaled by (0.5, 1, 1) becomes (1, 2, 2).
void TFrameManager::Scale(float fx, float fy, float fz) { SetScale(scale_[0] * fx, scale_[1] * fy, scale_[2] * fz); }

void TFrameManager::SetColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
  Colour[0] = a, Colour[1] = r, Colour[2] = g, Colour[3] = b;
  // Packed as ARGB: (255, 16, 32, 64) becomes 0xFF102040.
  if (frame_ && mesh_)
    mesh_->SetColor((static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
                    (static_cast<uint32_t>(g) << 8) | b);
}

void TFrameManager::ScrollUV(float du, float dv) {
  if (frame_ && mesh_) mesh_->ScrollUV(du, dv);
}

bool TFrameManager::WasVisible() const { return frame_ && frame_->VisibleLastTraversal; }

// These read the translation of LocalMatrix, which is relative to the parent, whereas Position()
// is relative to the root.
float TFrameManager::GetX() const { return frame_ ? sx::PositionOf(frame_->LocalMatrix).x : 0.0f; }
float TFrameManager::GetY() const { return frame_ ? sx::PositionOf(frame_->LocalMatrix).y : 0.0f; }
float TFrameManager::GetZ() const { return frame_ ? sx::PositionOf(frame_->LocalMatrix).z : 0.0f; }

void TFrameManager::MoveUnder(TSXFrame& parent) {
  if (!frame_) return;
  const TSXMatrix world = frame_->CurrentWorldMatrix();
  frame_->SetParent(&parent);
  // The world matrix captured before the move becomes the local matrix under the new parent, so
  // the frame keeps its place in the world.
  frame_->SetMatrix(nullptr, world);
}

void TFrameManager::SetHidden(bool hidden) {
  // Unhiding sets Normal, so a Group frame that is hidden and then shown comes back as Normal.
  if (frame_) frame_->Kind = hidden ? TSXFrameKind::Hidden : TSXFrameKind::Normal;
}

void TFrameManager::SetMaterial(const plat::gfx::D3DMATERIAL9& material) {
  if (frame_) frame_->SetMaterial(material);
}
