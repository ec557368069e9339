#pragma once
// TSXFrame, a transform node of the scene graph: a local matrix relative to its parent, an
// extra matrix for its own mesh, a mesh, textures, material and drawing settings, bounds,
// and the matrices filled while a scene traverses it. A frame detaches itself from its parent
// and its children when it is destroyed, so the tree never points at a freed node.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gfx/scene/SXMath.h"

class TDGTexture;
class TSXMesh;
class TSXScene;

enum class TSXFrameKind : uint8_t { Normal = 0, Hidden = 1, Group = 2 };
// What a transparent mesh sorts by: its bounding-sphere centre, or the centre moved half the
// mesh's depth extent toward or away from the camera.
enum class TSXSortPoint : uint8_t { Centre = 0, Near = 1, Far = 2 };

inline constexpr uint32_t kSXFillSolid = 3;

class TSXFrame {
 public:
  explicit TSXFrame(TSXFrame* parent = nullptr);
  ~TSXFrame();
  TSXFrame(const TSXFrame&) = delete;
  TSXFrame& operator=(const TSXFrame&) = delete;

  // Moves the node under another parent (null: none), keeping its local matrix.
  void SetParent(TSXFrame* parent);
  TSXFrame* Parent() const { return parent_; }
  const std::vector<TSXFrame*>& Children() const { return children_; }
  // The ancestors from the root down.
  std::vector<TSXFrame*> Ancestors() const;

  // The world matrix computed now from the ancestors (the traversal keeps its own copy).
  TSXMatrix CurrentWorldMatrix() const;
  // The matrix relative to `reference` (null: the world).
  void SetMatrix(const TSXFrame* reference, const TSXMatrix& m);
  TSXMatrix GetMatrix(const TSXFrame* reference) const;
  void SetPosition(const TSXFrame* reference, const TSXVector& p);
  TSXVector GetPosition(const TSXFrame* reference) const;
  // Orientation from a direction (the new z axis) and an up vector, position kept.
  void SetOrientation(const TSXFrame* reference, const TSXVector& direction, const TSXVector& up);
  // Turns the node to face `target` (its position plus `offset`), rolled about the view axis.
  void LookAt(const TSXFrame& target, const TSXVector& offset, int32_t roll);
  TSXVector LocalToWorld(const TSXVector& p) const;
  TSXVector WorldToLocal(const TSXVector& p) const;

  // Recomputes the bounding sphere of this node and its subtree (in this node's space).
  void UpdateBounds();
  void InvalidateBounds();
  // The material of this node and its whole subtree.
  void SetMaterial(const plat::gfx::D3DMATERIAL9& material);
  void SetTexture(uint32_t stage, TDGTexture* texture);

  TSXMatrix LocalMatrix;
  TSXMatrix MeshMatrix;
  bool MeshMatrixUsed = false;
  TSXFrameKind Kind = TSXFrameKind::Normal;
  bool IgnoreLocal = false;
  std::shared_ptr<TSXMesh> Mesh;
  std::array<TDGTexture*, 8> Textures{};
  plat::gfx::D3DMATERIAL9 Material = DefaultMaterial();
  int32_t RenderMode = 0;
  bool Lighting = true;
  bool Specular = true;
  uint32_t WrapFlags = 0;
  uint32_t FillMode = kSXFillSolid;
  TSXSortPoint SortPoint = TSXSortPoint::Centre;
  TSXVector BoundsCentre;
  float BoundsRadius = -1.0f;  // -1: empty
  bool BoundsValid = false;
  // Filled by the traversal.
  TSXMatrix WorldMatrix, MeshWorldMatrix;
  bool VisibleLastTraversal = false;
  // Supplied by the owner: a visibility test replacing the frustum test, the depth a sorted
  // transparent queue uses, and a drawing replacing the mesh's.
  std::function<bool(TSXFrame&, TSXScene&)> VisibilityTest;
  std::function<float(TSXFrame&, const TSXMatrix& view)> SortKey;
  std::function<void(TSXFrame&)> DrawFunction;

  static plat::gfx::D3DMATERIAL9 DefaultMaterial();

 private:
  void Detach();
  TSXFrame* parent_ = nullptr;
  std::vector<TSXFrame*> children_;
};

// Merges two spheres: the larger when one holds the other, else the smallest sphere around
// both (radius (r1 + d + r2) / 2, centre on the line between the centres). A radius below 0
// is an empty sphere.
void MergeSpheres(TSXVector& centre, float& radius, const TSXVector& otherCentre, float otherRadius);
