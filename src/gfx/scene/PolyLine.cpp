/*
 * Builds the ribbon's mesh once, with six unshared vertices per segment, and keeps a CPU copy of
 * the vertex bytes. Each Rebuild rewrites every vertex from the points and the camera position,
 * then uploads the whole buffer and refreshes the frame's bounds. The frame comes from
 * TFrameManager outside the texture scene, with lighting and specular off. Points are set with
 * SetPoint before Rebuild is called.
 */
#include "gfx/scene/PolyLine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/scene/FrameManager.h"
#include "gfx/scene/SXMesh.h"

namespace {

struct TVertex {
  float pos[3], normal[3];
  uint32_t diffuse, specular;
  float uv[2];
};
// The vertex size must match the mesh format kSXVertexSize00.
static_assert(sizeof(TVertex) == kSXVertexSize00);

}  // namespace

TPolyLine::TPolyLine(TSceneManager& scene, int32_t renderMode, const TSXTexRect& rect, TDGTexture* texture,
                     float width, int32_t segments, const TFrameManager* parent)
    : scene_(scene), rect_(rect), width_(width), segments_(std::clamp(segments, 1, 10000)) {
  points_.resize(static_cast<size_t>(segments_) + 1);
  left_.resize(points_.size());
  right_.resize(points_.size());
  TSXMeshData d;
  d.VertexCount = static_cast<uint32_t>(segments_) * 6;
  d.Vertices.assign(static_cast<size_t>(d.VertexCount) * sizeof(TVertex), 0);
  d.Indices.resize(d.VertexCount);
  // The index list is the identity list, one index per vertex.
  for (uint32_t i = 0; i < d.VertexCount; ++i) d.Indices[i] = static_cast<uint16_t>(i);
  // Keeps a copy of the zeroed bytes so that Rebuild can write into it and upload it.
  vertices_ = d.Vertices;
  mesh_ = std::make_shared<TSXMesh>(scene.Device(), "TPolyLine", "TPolyLine.index");
  mesh_->SetData(std::move(d));
  frame_ = std::make_unique<TFrameManager>(scene, false, false, false, renderMode, texture, mesh_, parent);
  Rebuild();
}

TPolyLine::~TPolyLine() = default;

void TPolyLine::SetPoint(int32_t i, const TSXVector& p) {
  if (i >= 0 && i <= segments_) points_[static_cast<size_t>(i)] = p;
}

void TPolyLine::Rebuild() {
  TSXFrame* frame = frame_->Frame();
  if (!frame) return;
  // The camera in the ribbon's own space.
  const TSXVector eye = frame->WorldToLocal(scene_.Camera().LocalToWorld({}));
  const size_t n = points_.size();
  std::vector<TSXVector>& left = left_;
  std::vector<TSXVector>& right = right_;
  // The half-width is multiplied by the taper after each point: width 4 with taper 0.5 gives 2, 1,
  // 0.5 and so on.
  float half = width_ / 2.0f;
  for (size_t i = 0; i < n; ++i) {
    const TSXVector& a = points_[i == 0 ? 0 : i - 1];
    const TSXVector& b = points_[i + 1 < n ? i + 1 : n - 1];
    // End points use their adjacent segment, while inner points use the chord from the previous to
    // the next point. Because segments is at least 1, points_[1] always exists.
    const TSXVector along = i == 0 ? sx::Sub(points_[1], points_[0])
                            : i + 1 == n ? sx::Sub(points_[n - 1], points_[n - 2])
                                         : sx::Sub(b, a);
    // The side vector is perpendicular to both the direction of travel and the line to the camera,
    // so the ribbon faces the camera.
    const TSXVector side = sx::Scale(sx::Normalize(sx::Cross(along, sx::Sub(eye, points_[i]))), half);
    left[i] = sx::Sub(points_[i], side);
    right[i] = sx::Add(points_[i], side);
    half *= taper_;
  }
  auto* v = reinterpret_cast<TVertex*>(vertices_.data());
  auto put = [&](TVertex& out, const TSXVector& p, float u, float tv) {
    // The normal is fixed at (0, 1, 0) and the colour at white; this frame is created with
    // lighting off.
    out = TVertex{{p.x, p.y, p.z}, {0.0f, 1.0f, 0.0f}, 0xFFFFFFFFu, 0u, {u, tv}};
  };
  for (int32_t s = 0; s < segments_; ++s) {
    // U is interpolated across the texture rectangle: with Left 0, Right 1 and 4 segments, segment
    // 1 spans 0.25 to 0.5. The left edge gets Top and the right edge gets Bottom.
    const float u0 = rect_.Left + (rect_.Right - rect_.Left) * static_cast<float>(s) / static_cast<float>(segments_);
    const float u1 = rect_.Left + (rect_.Right - rect_.Left) * static_cast<float>(s + 1) / static_cast<float>(segments_);
    TVertex* q = v + s * 6;
    // Two triangles, clockwise seen from the camera side.
    put(q[0], left[s], u0, rect_.Top);
    put(q[1], left[s + 1], u1, rect_.Top);
    put(q[2], right[s], u0, rect_.Bottom);
    put(q[3], right[s], u0, rect_.Bottom);
    put(q[4], left[s + 1], u1, rect_.Top);
    put(q[5], right[s + 1], u1, rect_.Bottom);
  }
  mesh_->SetVertices(vertices_);
  frame->UpdateBounds();
}
