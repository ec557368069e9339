/*
 * A scene-graph node that holds raw pointers to its parent and children, kept consistent by
 * SetParent, Detach and the destructor. World matrices are computed on demand by walking up the
 * parents, at a cost proportional to depth. Setters given a reference frame turn their matrix into
 * a world matrix and then into a local matrix under the current parent. Matrices use row vectors:
 * local times parent, with the translation in row 3. Bounds are built bottom-up by merging each
 * child's sphere into the node's own.
 */
#include "gfx/scene/SXFrame.h"

#include <algorithm>
#include <cmath>

#include "gfx/scene/SXMesh.h"

using plat::gfx::D3DMATERIAL9;

D3DMATERIAL9 TSXFrame::DefaultMaterial() {
  D3DMATERIAL9 m;
  m.Diffuse = m.Ambient = m.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
  m.Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
  m.Power = 10.0f;
  return m;
}

TSXFrame::TSXFrame(TSXFrame* parent) { SetParent(parent); }

TSXFrame::~TSXFrame() {
  Detach();
  // Children are orphaned, not deleted; their owners still hold them.
  for (TSXFrame* c : children_) c->parent_ = nullptr;
  children_.clear();
}

void TSXFrame::Detach() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void TSXFrame::SetParent(TSXFrame* parent) {
  // A node never becomes its own ancestor.
  for (TSXFrame* p = parent; p; p = p->parent_)
    if (p == this) return;
  Detach();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

std::vector<TSXFrame*> TSXFrame::Ancestors() const {
  std::vector<TSXFrame*> out;
  for (TSXFrame* p = parent_; p; p = p->parent_) out.push_back(p);
  // Reversed so that the root comes first.
  std::reverse(out.begin(), out.end());
  return out;
}

TSXMatrix TSXFrame::CurrentWorldMatrix() const {
  const TSXMatrix parent = parent_ ? parent_->CurrentWorldMatrix() : sx::Identity();
  // With IgnoreLocal set, the node takes its parent's world matrix unchanged.
  return IgnoreLocal ? parent : sx::Multiply(LocalMatrix, parent);
}

void TSXFrame::SetMatrix(const TSXFrame* reference, const TSXMatrix& m) {
  TSXMatrix world = reference ? sx::Multiply(m, reference->CurrentWorldMatrix()) : m;
  // Multiplying by the inverse of the parent's world matrix gives a local matrix that, times the
  // parent, reproduces the world matrix.
  LocalMatrix = parent_ ? sx::Multiply(world, sx::Inverse(parent_->CurrentWorldMatrix())) : world;
}

TSXMatrix TSXFrame::GetMatrix(const TSXFrame* reference) const {
  const TSXMatrix world = CurrentWorldMatrix();
  return reference ? sx::Multiply(world, sx::Inverse(reference->CurrentWorldMatrix())) : world;
}

void TSXFrame::SetPosition(const TSXFrame* reference, const TSXVector& p) {
  TSXMatrix m = GetMatrix(reference);
  // Only the translation row is replaced; rotation and scale are kept.
  m.m[3][0] = p.x, m.m[3][1] = p.y, m.m[3][2] = p.z;
  SetMatrix(reference, m);
}

TSXVector TSXFrame::GetPosition(const TSXFrame* reference) const { return sx::PositionOf(GetMatrix(reference)); }

void TSXFrame::SetOrientation(const TSXFrame* reference, const TSXVector& direction, const TSXVector& up) {
  const TSXVector z = sx::Normalize(direction);
  TSXVector x = sx::Normalize(sx::Cross(up, z));
  // When direction and up are parallel, their cross product has no length, and world x is used
  // instead.
  if (sx::Length(x) == 0.0f) x = {1.0f, 0.0f, 0.0f};
  const TSXVector y = sx::Cross(z, x);
  TSXMatrix m = GetMatrix(reference);
  const TSXVector rows[3] = {x, y, z};
  // Rows 0 to 2 are replaced by the new basis, which drops any scale; the translation row is kept.
  for (int i = 0; i < 3; ++i) m.m[i][0] = rows[i].x, m.m[i][1] = rows[i].y, m.m[i][2] = rows[i].z, m.m[i][3] = 0.0f;
  SetMatrix(reference, m);
}

void TSXFrame::LookAt(const TSXFrame& target, const TSXVector& offset, int32_t roll) {
  const TSXVector to = sx::Add(target.GetPosition(nullptr), offset);
  SetOrientation(nullptr, sx::Sub(to, GetPosition(nullptr)), {0.0f, 1.0f, 0.0f});
  // Multiplying RotationZ on the left rolls the frame about its own z axis after it is aimed.
  if (roll) SetMatrix(nullptr, sx::Multiply(sx::RotationZ(roll), GetMatrix(nullptr)));
}

TSXVector TSXFrame::LocalToWorld(const TSXVector& p) const { return sx::TransformPoint(p, CurrentWorldMatrix()); }

TSXVector TSXFrame::WorldToLocal(const TSXVector& p) const {
  return sx::TransformPoint(p, sx::Inverse(CurrentWorldMatrix()));
}

void MergeSpheres(TSXVector& centre, float& radius, const TSXVector& otherCentre, float otherRadius) {
  // An empty other sphere changes nothing, and an empty own sphere takes the other.
  if (otherRadius < 0.0f) return;
  if (radius < 0.0f) {
    centre = otherCentre;
    radius = otherRadius;
    return;
  }
  const TSXVector d = sx::Sub(otherCentre, centre);
  const float dist = sx::Length(d);
  if (dist + otherRadius <= radius) return;
  if (dist + radius <= otherRadius) {
    centre = otherCentre;
    radius = otherRadius;
    return;
  }
  // Both containment tests have already returned when dist is 0, so the division is safe. Example:
  // radius 1 at the origin and radius 1 at (4, 0, 0) give radius 3 centred at (2, 0, 0).
  const float merged = (radius + dist + otherRadius) / 2.0f;
  centre = sx::Add(centre, sx::Scale(d, (merged - radius) / dist));
  radius = merged;
}

void TSXFrame::UpdateBounds() {
  TSXVector c;
  float r = -1.0f;
  // A Group frame contributes no sphere of its own, and neither does a mesh with a negative
  // radius.
  if (Mesh && Kind != TSXFrameKind::Group && Mesh->SphereRadius() >= 0.0f) {
    const TSXMatrix& mm = MeshMatrixUsed ? MeshMatrix : sx::Identity();
    c = sx::TransformPoint(Mesh->SphereCentre(), mm);
    r = Mesh->SphereRadius() * (MeshMatrixUsed ? sx::LargestAxisScale(MeshMatrix) : 1.0f);
  }
  for (TSXFrame* child : children_) {
    child->UpdateBounds();
    // A child's UpdateBounds always sets BoundsValid, so in practice this skips only empty
    // spheres.
    if (!child->BoundsValid || child->BoundsRadius < 0.0f) continue;
    const TSXMatrix& local = child->IgnoreLocal ? sx::Identity() : child->LocalMatrix;
    // The child's sphere moves into this node's space through its local matrix, with its radius
    // scaled by the largest axis.
    const float scale = child->IgnoreLocal ? 1.0f : sx::LargestAxisScale(local);
    MergeSpheres(c, r, sx::TransformPoint(child->BoundsCentre, local), child->BoundsRadius * scale);
  }
  BoundsCentre = c;
  BoundsRadius = r;
  // Empty bounds are still marked valid, with radius -1.
  BoundsValid = true;
}

void TSXFrame::InvalidateBounds() {
  BoundsValid = false;
  for (TSXFrame* c : children_) c->InvalidateBounds();
}

void TSXFrame::SetMaterial(const D3DMATERIAL9& material) {
  Material = material;
  for (TSXFrame* c : children_) c->SetMaterial(material);
}

void TSXFrame::SetTexture(uint32_t stage, TDGTexture* texture) {
  // Stages beyond the eight slots are ignored.
  if (stage < Textures.size()) Textures[stage] = texture;
}
