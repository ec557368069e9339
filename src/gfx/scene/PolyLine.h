#pragma once
// TPolyLine, a camera-facing 3D ribbon through S + 1 points (trail effects): S segments of
// two triangles each, rebuilt every frame so that the ribbon's face turns toward the camera,
// its half-width shrinking by a taper factor from point to point.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/scene/SXMath.h"
#include "gfx/scene/SceneManager.h"

class TDGTexture;
class TFrameManager;
class TSXMesh;

class TPolyLine {
 public:
  TPolyLine(TSceneManager& scene, int32_t renderMode, const TSXTexRect& rect, TDGTexture* texture, float width,
            int32_t segments, const TFrameManager* parent = nullptr);
  ~TPolyLine();
  // Point i (0..segments) in the space of the ribbon's frame; others are ignored.
  void SetPoint(int32_t i, const TSXVector& p);
  void SetWidth(float w) { width_ = w; }
  void SetTaper(float factor) { taper_ = factor; }
  // Recomputes every vertex from the points and the camera's place.
  void Rebuild();
  TFrameManager& Frame() { return *frame_; }
  int32_t Segments() const { return segments_; }
  const TSXMesh& Mesh() const { return *mesh_; }

 private:
  TSceneManager& scene_;
  TSXTexRect rect_;
  float width_, taper_ = 1.0f;
  int32_t segments_;
  std::vector<TSXVector> points_, left_, right_;
  std::vector<uint8_t> vertices_;
  std::shared_ptr<TSXMesh> mesh_;
  std::unique_ptr<TFrameManager> frame_;
};
