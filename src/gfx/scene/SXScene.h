#pragma once
// TSXScene, one view onto the scene graph: the camera frame, the projection, the viewport,
// the table of render modes, and the opaque, transparent and overlay queues that Render fills
// by traversing a frame tree and then draws. Without a device the traversal still runs (the
// visibility of every frame is known), and nothing is drawn.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/scene/SXMath.h"
#include "gfx/scene/SXRenderingQueue.h"
#include "gfx/scene/SXStateRestorer.h"

class TDGCarad;
class TDGTexture;
class TSXFrame;

struct TSXRenderMode {
  bool Transparent = false;  // queued with the transparent (sorted) meshes
  bool AlphaTest = false;
  uint32_t AlphaFunc = 8;  // always
  uint32_t AlphaRef = 0;
  bool Blend = false;
  uint32_t Source = 2, Destination = 1, Operation = 1;  // one, zero, add
};

class TSXScene {
 public:
  // `device` may be null (no drawing). `width` x `height` is the owner window's client area.
  TSXScene(TDGCarad* device, std::string name, int32_t width, int32_t height);
  ~TSXScene();
  TSXScene(const TSXScene&) = delete;
  TSXScene& operator=(const TSXScene&) = delete;

  // Field of view in radians, horizontal or vertical; aspect is height / width.
  void SetProjection(bool horizontal, float farPlane, float nearPlane, float aspect, float fov);
  void SetViewport(int32_t x, int32_t y, int32_t height, int32_t width);
  // Sends the viewport and projection to the device.
  void ApplyViewportAndProjection();
  void Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil);
  // Whether a sphere (centre and radius in the space of `world`) lies in the view frustum up
  // to `farPlane`; a radius not above 0 is never visible.
  bool IsSphereVisible(const TSXMatrix& world, const TSXVector& centre, float radius, float farPlane) const;
  void AddBillboard(const TSXBillboard& billboard);
  void AddScreenQuad(const TSXScreenQuad& quad);
  int32_t AddRenderMode(const TSXRenderMode& mode);
  // Billboards or screen quads wait for the next Render.
  bool HasQueuedOverlays() const {
    return !overlay_.Billboards.empty() || !opaque_.Quads.empty() || !transparent_.Quads.empty() ||
           !overlay_.Quads.empty();
  }
  // Traverses the tree from `root` and draws it; the queues are emptied afterwards when asked.
  void Render(TSXFrame& root, bool clearQueues = true);
  // While dry, rendering walks, culls, orders and counts as usual but sends nothing to the
  // device: for a frame whose picture something opaque will cover.
  void SetDry(bool dry) { dry_ = dry; }

  TSXFrame* Camera = nullptr;
  bool SortTransparent = true;
  // The matrices of the last Render.
  const TSXMatrix& View() const { return view_; }
  const TSXMatrix& Projection() const { return projection_; }
  const TSXMatrix& ScreenMatrix() const { return screen_; }
  const plat::gfx::D3DVIEWPORT9& Viewport() const { return viewport_; }
  float FarPlane() const { return far_; }
  float NearPlane() const { return near_; }
  const std::vector<TSXRenderMode>& RenderModes() const { return modes_; }
  // The view matrix from the camera as it is now (the camera's inverse world matrix).
  TSXMatrix CurrentView() const;
  // Meshes queued by the last Render (before the queues were emptied), for tests.
  uint32_t LastQueuedMeshes() const { return lastQueued_; }
  // The meshes in the order the last Render drew them, for tests.
  const std::vector<const TSXFrame*>& LastDrawOrder() const { return drawOrder_; }
  // Meshes, billboards and screen quads drawn since the scene was made (wraps).
  uint32_t ItemsDrawn() const { return itemsDrawn_; }

 private:
  // The device the scene draws on: none without one, or while dry.
  plat::gfx::Device* Target() const;
  void Traverse(TSXFrame& node, const TSXMatrix& parentWorld);
  void DrawQueue(TSXRenderingQueue& q, bool sorted);
  void DrawMesh(TSXFrame& f);
  void DrawBillboard(const TSXBillboard& b);
  void DrawScreenQuads(const TSXScreenQuad* const* quads, size_t count);
  void ApplyRenderMode(int32_t index);
  void ResetQueueStates();
  float MeshDepth(TSXFrame& f) const;
  bool ProjectPoint(const TSXVector& world, float& x, float& y, float& z, float& rhw) const;
  void DrawCorners(const TSXQuadCorner (&c)[4], float x, float y, float z, float rhw, float sx, float sy);

  TDGCarad* device_;
  bool dry_ = false;
  std::string name_;
  int32_t resourceId_ = -1;
  TSXMatrix view_, projection_, screen_;
  plat::gfx::D3DVIEWPORT9 viewport_;
  bool horizontal_ = true;
  float fov_ = 1.5707963f, near_ = 0.01f, far_ = 10000.0f, aspect_ = 0.75f;
  float tanX_ = 1.0f, tanY_ = 0.75f;  // tangents of the half-angles
  std::vector<TSXRenderMode> modes_;
  TSXRenderingQueue opaque_, transparent_, overlay_;
  TSXStateRestorer states_;
  bool blendOpSupported_ = false;
  // Per-queue trackers.
  int32_t curMode_ = -1;
  TDGTexture* curTexture_ = nullptr;
  int32_t curLighting_ = -1, curSpecular_ = -1;
  uint32_t curWrap_ = ~0u, curFill_ = ~0u;
  bool textureKnown_ = false;
  uint32_t lastQueued_ = 0;
  std::vector<const TSXFrame*> drawOrder_;
  uint32_t itemsDrawn_ = 0;
  // Screen quads that follow each other in the draw order with one texture and render mode go
  // to the device as one triangle list (the water drops of the rain lens come by the hundred).
  struct TQuadVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
  };
  std::vector<const TSXScreenQuad*> quadRun_;
  std::vector<TQuadVertex> quadVertices_;
};
