/*
 * Each Render draws a frame tree. Traverse culls nodes by bounding sphere and queues mesh frames
 * as opaque or transparent by render mode. Then come the opaque queue, the transparent queue
 * (sorted far to near when SortTransparent is set), and the overlay without depth testing. Screen
 * quads join the opaque or transparent queue; billboards join the overlay. States go through
 * states_ plus a cache of the last mode, texture, lighting, specular, wrap and fill, reset per
 * queue. With Target null (dry_ set or no device), traversal, queueing and counting still run, but
 * nothing reaches the device.
 */
#include "gfx/scene/SXScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gfx/GraphicsDevice.h"
#include "gfx/scene/SXFrame.h"
#include "gfx/scene/SXMesh.h"
#include "platform/gfx/Caps.h"

using namespace plat::gfx;

namespace {

// Each preset built here is transparent and blended with the add operation; only the blend factors
// differ.
TSXRenderMode BlendMode(uint32_t src, uint32_t dst) {
  TSXRenderMode m;
  m.Transparent = true;
  m.Blend = true;
  m.Source = src;
  m.Destination = dst;
  m.Operation = D3DBLENDOP_ADD;
  return m;
}

constexpr uint32_t kQuadFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

}  // namespace

TSXScene::TSXScene(TDGCarad* device, std::string name, int32_t width, int32_t height)
    : device_(device), name_(std::move(name)) {
  // The list index is the render mode number that frames, billboards and quads carry. These six
  // come first, and AddRenderMode appends after them.
  modes_.push_back(TSXRenderMode{});                                  // 0 opaque
  modes_.push_back(BlendMode(D3DBLEND_SRCALPHA, D3DBLEND_ONE));         // 1 additive
  modes_.push_back(BlendMode(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA));  // 2 alpha
  modes_.push_back(BlendMode(D3DBLEND_ZERO, D3DBLEND_INVSRCCOLOR));      // 3 darken
  modes_.push_back(BlendMode(D3DBLEND_ZERO, D3DBLEND_SRCCOLOR));         // 4 multiply
  TSXRenderMode test;
  test.AlphaTest = true;
  test.AlphaFunc = D3DCMP_GREATER;
  test.AlphaRef = 128;
  modes_.push_back(test);  // 5 alpha test
  if (device_ && device_->D3DDevice()) {
    Caps caps;
    // Without the blend-operation capability, ApplyRenderMode never sets the operation.
    if (Succeeded(device_->D3DDevice()->GetDeviceCaps(&caps)))
      blendOpSupported_ = (caps.PrimitiveMiscCaps & D3DPMISCCAPS_BLENDOP) != 0;
  }
  // Note the argument order: height, then width. The default projection has a horizontal
  // quarter-turn field of view, planes 0.01 and 10000, and aspect height / width, or 0.75 when the
  // width is not positive.
  SetViewport(0, 0, height, width);
  SetProjection(true, 10000.0f, 0.01f, width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 0.75f,
                1.5707963267948966f);
  // The device is given two callbacks that re-send the viewport and projection; the returned id is
  // kept for unregistering.
  if (device_)
    resourceId_ = device_->RegisterResource(
        this, "TSXScene", name_, nullptr, [this] { ApplyViewportAndProjection(); }, nullptr,
        [this] { ApplyViewportAndProjection(); });
}

TSXScene::~TSXScene() {
  if (device_ && resourceId_ >= 0) device_->UnregisterResource(resourceId_);
}

void TSXScene::SetProjection(bool horizontal, float farPlane, float nearPlane, float aspect, float fov) {
  horizontal_ = horizontal;
  far_ = farPlane;
  near_ = nearPlane;
  aspect_ = aspect;
  fov_ = fov;
  projection_ = sx::Perspective(horizontal, fov, aspect, nearPlane, farPlane);
  // The reciprocals of the projection's scales are the tangents of the half fields of view, which
  // IsSphereVisible uses. Example: horizontal pi/2 with aspect 0.75 gives tanX_ 1 and tanY_ 0.75.
  tanX_ = projection_.m[0][0] != 0.0f ? 1.0f / projection_.m[0][0] : 1.0f;
  tanY_ = projection_.m[1][1] != 0.0f ? 1.0f / projection_.m[1][1] : 1.0f;
  if (Device* d = Target()) d->SetTransform(D3DTS_PROJECTION, projection_);
}

void TSXScene::SetViewport(int32_t x, int32_t y, int32_t height, int32_t width) {
  // Negative positions clamp to 0, and sizes to at least 1.
  viewport_.X = static_cast<uint32_t>(std::max(0, x));
  viewport_.Y = static_cast<uint32_t>(std::max(0, y));
  viewport_.Width = static_cast<uint32_t>(std::max(1, width));
  viewport_.Height = static_cast<uint32_t>(std::max(1, height));
  viewport_.MinZ = 0.0f;
  viewport_.MaxZ = 1.0f;
  const float w = static_cast<float>(viewport_.Width), h = static_cast<float>(viewport_.Height);
  // screen_ maps -1..1 device coordinates to pixels with y flipped. In a 640 x 480 viewport at (0,
  // 0), the point (0, 0) lands on (320, 240) and (1, 1) on (640, 0).
  screen_ = sx::Identity();
  screen_.m[0][0] = w / 2.0f;
  screen_.m[1][1] = -h / 2.0f;
  screen_.m[3][0] = static_cast<float>(viewport_.X) + w / 2.0f;
  screen_.m[3][1] = static_cast<float>(viewport_.Y) + h / 2.0f;
  if (Device* d = Target()) d->SetViewport(viewport_);
}

void TSXScene::ApplyViewportAndProjection() {
  Device* d = Target();
  if (!d) return;
  d->SetViewport(viewport_);
  d->SetTransform(D3DTS_PROJECTION, projection_);
}

plat::gfx::Device* TSXScene::Target() const { return dry_ || !device_ ? nullptr : device_->D3DDevice(); }

void TSXScene::Clear(uint32_t flags, uint32_t colour, float depth, uint32_t stencil) {
  if (Device* d = Target()) d->Clear(0, nullptr, flags, colour, depth, stencil);
}

bool TSXScene::IsSphereVisible(const TSXMatrix& world, const TSXVector& centre, float radius, float farPlane) const {
  // A zero, negative or NaN radius fails, so empty meshes (radius -1) are culled.
  if (!(radius > 0.0f)) return false;
  const TSXVector v = sx::TransformPoint(sx::TransformPoint(centre, world), view_);
  // The near test is at the eye (z 0), not at the near plane.
  if (v.z < -radius || v.z > farPlane + radius) return false;
  // Side planes through the eye: a point is beyond the right plane when x cos a - z sin a > 0,
  // with tan a the horizontal half-angle's tangent (the same for the other three).
  const float cx = 1.0f / std::sqrt(1.0f + tanX_ * tanX_), sxv = tanX_ * cx;
  const float cy = 1.0f / std::sqrt(1.0f + tanY_ * tanY_), syv = tanY_ * cy;
  // Example with tanX_ 1 (cos and sin both about 0.707): centre (10, 0, 5) with radius 1 gives 10
  // x 0.707 - 5 x 0.707, about 3.5. That is beyond the right plane by more than the radius, so the
  // sphere is culled.
  if (v.x * cx - v.z * sxv > radius || -v.x * cx - v.z * sxv > radius) return false;
  if (v.y * cy - v.z * syv > radius || -v.y * cy - v.z * syv > radius) return false;
  return true;
}

// Billboards always go to the overlay queue, whatever their render mode.
void TSXScene::AddBillboard(const TSXBillboard& billboard) { overlay_.Billboards.push_back(billboard); }

void TSXScene::AddScreenQuad(const TSXScreenQuad& quad) {
  // Out-of-range modes count as opaque, matching the default mode ApplyRenderMode falls back to.
  const bool transparent = quad.RenderMode >= 0 && static_cast<size_t>(quad.RenderMode) < modes_.size() &&
                           modes_[quad.RenderMode].Transparent;
  (transparent ? transparent_ : opaque_).Quads.push_back(quad);
}

int32_t TSXScene::AddRenderMode(const TSXRenderMode& mode) {
  modes_.push_back(mode);
  return static_cast<int32_t>(modes_.size()) - 1;
}

TSXMatrix TSXScene::CurrentView() const {
  // The view is the inverse of the camera frame's world matrix; without a camera it is the
  // identity.
  return Camera ? sx::Inverse(Camera->CurrentWorldMatrix()) : sx::Identity();
}

void TSXScene::Traverse(TSXFrame& node, const TSXMatrix& parentWorld) {
  // Cleared first, so a node that is culled or skipped below reports not visible.
  node.VisibleLastTraversal = false;
  bool hidden;
  if (node.VisibilityTest) {
    // A node with its own test gets its world matrix before the test so the test can use it. That
    // test replaces both the Hidden kind and the bounds check.
    node.WorldMatrix = node.IgnoreLocal ? parentWorld : sx::Multiply(node.LocalMatrix, parentWorld);
    hidden = !node.VisibilityTest(node, *this);
  } else {
    hidden = node.Kind == TSXFrameKind::Hidden;
    if (!hidden && node.BoundsValid) {
      const TSXMatrix world = node.IgnoreLocal ? parentWorld : sx::Multiply(node.LocalMatrix, parentWorld);
      hidden = !IsSphereVisible(world, node.BoundsCentre, node.BoundsRadius, far_);
    }
  }
  const bool drawsNothing = !node.Mesh || node.Kind == TSXFrameKind::Group;
  // A hidden node prunes its whole subtree. A leaf that draws nothing is skipped before its
  // matrices are computed.
  if (hidden || (node.Children().empty() && drawsNothing)) return;
  node.WorldMatrix = node.IgnoreLocal ? parentWorld : sx::Multiply(node.LocalMatrix, parentWorld);
  // MeshMatrix, when used, applies before the world matrix and places the mesh within the frame.
  node.MeshWorldMatrix = node.MeshMatrixUsed ? sx::Multiply(node.MeshMatrix, node.WorldMatrix) : node.WorldMatrix;
  node.VisibleLastTraversal = true;
  if (node.Kind == TSXFrameKind::Normal && node.Mesh) {
    // The frame's bounds only decide whether to descend; the mesh still needs its own sphere in
    // view. Scaling the radius by the largest axis length keeps the sphere enclosing under
    // non-uniform scale.
    const float scale = node.MeshMatrixUsed ? sx::LargestAxisScale(node.MeshMatrix) : 1.0f;
    const TSXVector centre = node.MeshMatrixUsed ? sx::TransformPoint(node.Mesh->SphereCentre(), node.MeshMatrix)
                                                 : node.Mesh->SphereCentre();
    if (node.VisibilityTest || IsSphereVisible(node.WorldMatrix, centre, node.Mesh->SphereRadius() * scale, far_)) {
      const bool transparent = node.RenderMode >= 0 && static_cast<size_t>(node.RenderMode) < modes_.size() &&
                               modes_[node.RenderMode].Transparent;
      (transparent ? transparent_ : opaque_).Meshes.push_back(&node);
    }
  }
  // The children list can grow or shrink only outside drawing, so plain indexing is safe.
  for (size_t i = 0; i < node.Children().size(); ++i) Traverse(*node.Children()[i], node.WorldMatrix);
}

void TSXScene::Render(TSXFrame& root, bool clearQueues) {
  view_ = CurrentView();
  drawOrder_.clear();
  // The root keeps its parent's placement, so a subtree can be drawn on its own.
  const TSXMatrix parentWorld = root.Parent() ? root.Parent()->CurrentWorldMatrix() : sx::Identity();
  Traverse(root, parentWorld);
  // Counts the queued meshes, including any kept when the previous Render did not clear its
  // queues.
  lastQueued_ = static_cast<uint32_t>(opaque_.Meshes.size() + transparent_.Meshes.size());
  Device* d = Target();
  if (d) {
    states_.Forget();
    d->SetTransform(D3DTS_VIEW, view_);
    ApplyViewportAndProjection();
  }
  // Opaque items go first, so transparent ones blend over finished depth. The overlay comes last
  // with depth test and depth writes off; then both are switched back on and the texture is
  // unbound.
  DrawQueue(opaque_, false);
  DrawQueue(transparent_, SortTransparent);
  if (d) {
    states_.SetRenderState(*d, D3DRS_ZENABLE, 0);
    states_.SetRenderState(*d, D3DRS_ZWRITEENABLE, 0);
    states_.SetRenderState(*d, D3DRS_ZFUNC, D3DCMP_ALWAYS);
  }
  DrawQueue(overlay_, false);
  if (d) {
    states_.SetRenderState(*d, D3DRS_ZENABLE, 1);
    states_.SetRenderState(*d, D3DRS_ZWRITEENABLE, 1);
    states_.SetRenderState(*d, D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    d->SetTexture(0, nullptr);
  }
  // Without clearing, queued items stay, and the next Render adds its own on top and draws the
  // kept ones again.
  if (clearQueues) {
    opaque_.Clear();
    transparent_.Clear();
    overlay_.Clear();
  }
}

void TSXScene::ResetQueueStates() {
  // These sentinels match no real value (-1 for the bool-like fields, ~0 for wrap and fill), so
  // the first mesh of the queue sends each state.
  curMode_ = -1;
  curTexture_ = nullptr;
  textureKnown_ = false;
  curLighting_ = curSpecular_ = -1;
  curWrap_ = curFill_ = ~0u;
  Device* d = Target();
  if (!d) return;
  // Gives every queue the same starting point: lighting and specular on, solid fill, no wrap, no
  // blending or alpha test, and depth on. Stage 0 is texture times diffuse; stage 1 is off.
  states_.SetRenderState(*d, D3DRS_LIGHTING, 1);
  states_.SetRenderState(*d, D3DRS_SPECULARENABLE, 1);
  states_.SetRenderState(*d, D3DRS_FILLMODE, kSXFillSolid);
  states_.SetRenderState(*d, D3DRS_WRAP0, 0);
  states_.SetRenderState(*d, D3DRS_ALPHABLENDENABLE, 0);
  states_.SetRenderState(*d, D3DRS_ALPHATESTENABLE, 0);
  states_.SetRenderState(*d, D3DRS_ZENABLE, 1);
  states_.SetRenderState(*d, D3DRS_ZWRITEENABLE, 1);
  states_.SetTextureStageState(*d, 0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  states_.SetTextureStageState(*d, 0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  states_.SetTextureStageState(*d, 0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  states_.SetTextureStageState(*d, 0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  states_.SetTextureStageState(*d, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  states_.SetTextureStageState(*d, 0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  states_.SetTextureStageState(*d, 0, D3DTSS_TEXCOORDINDEX, 0);
  states_.SetTextureStageState(*d, 1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  states_.SetTextureStageState(*d, 1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void TSXScene::ApplyRenderMode(int32_t index) {
  // The cached index skips the whole state block when consecutive items share a mode. curMode_ is
  // updated even without a device.
  if (index == curMode_) return;
  curMode_ = index;
  Device* d = Target();
  if (!d) return;
  // An index outside the list falls back to the default mode.
  const TSXRenderMode m =
      index >= 0 && static_cast<size_t>(index) < modes_.size() ? modes_[index] : TSXRenderMode{};
  states_.SetRenderState(*d, D3DRS_ALPHATESTENABLE, m.AlphaTest ? 1 : 0);
  if (m.AlphaTest) {
    states_.SetRenderState(*d, D3DRS_ALPHAFUNC, m.AlphaFunc);
    states_.SetRenderState(*d, D3DRS_ALPHAREF, m.AlphaRef);
  }
  states_.SetRenderState(*d, D3DRS_ALPHABLENDENABLE, m.Blend ? 1 : 0);
  if (m.Blend) {
    states_.SetRenderState(*d, D3DRS_SRCBLEND, m.Source);
    states_.SetRenderState(*d, D3DRS_DESTBLEND, m.Destination);
    if (blendOpSupported_) states_.SetRenderState(*d, D3DRS_BLENDOP, m.Operation);
  }
  // Blended modes do not write depth, so items behind a transparent one still draw; other modes
  // write it.
  states_.SetRenderState(*d, D3DRS_ZWRITEENABLE, m.Blend ? 0 : 1);
}

float TSXScene::MeshDepth(TSXFrame& f) const {
  // A frame's own SortKey replaces the whole computation.
  if (f.SortKey) return f.SortKey(f, view_);
  const float scale = f.MeshMatrixUsed ? sx::LargestAxisScale(f.MeshMatrix) : 1.0f;
  const TSXVector centre = f.Mesh ? f.Mesh->SphereCentre() : TSXVector{};
  const TSXVector v = sx::TransformPoint(centre, sx::Multiply(f.MeshWorldMatrix, view_));
  if (f.SortPoint == TSXSortPoint::Centre || !f.Mesh) return v.z;
  // The near and far points move by half the mesh box's z extent in mesh space, times the largest
  // axis length. A box from z -1 to 3 with scale 2 shifts by 4, so Far sorts on z + 4 and the
  // other point on z - 4.
  const float half = (f.Mesh->BoxMax().z - f.Mesh->BoxMin().z) * 0.5f * scale;
  return f.SortPoint == TSXSortPoint::Far ? v.z + half : v.z - half;
}

bool TSXScene::ProjectPoint(const TSXVector& world, float& x, float& y, float& z, float& rhw) const {
  const TSXVector v = sx::TransformPoint(world, view_);
  // Points at or behind the eye fail, as do points with non-positive w; callers skip them.
  if (!(v.z > 0.0f)) return false;
  float c[4];
  sx::TransformPoint4(v, projection_, c);
  if (!(c[3] > 0.0f)) return false;
  // rhw is handed back for the pre-transformed vertices, whose format carries 1 / w.
  rhw = 1.0f / c[3];
  const TSXVector ndc{c[0] * rhw, c[1] * rhw, c[2] * rhw};
  const TSXVector s = sx::TransformPoint(ndc, screen_);
  x = s.x, y = s.y, z = s.z;
  return true;
}

void TSXScene::DrawQueue(TSXRenderingQueue& q, bool sorted) {
  if (q.Empty()) return;
  ResetQueueStates();
  const size_t nm = q.Meshes.size(), nb = q.Billboards.size(), nq = q.Quads.size();
  // Item numbers run over meshes, then billboards, then quads; quadAt returns null for any number
  // below the quads.
  auto quadAt = [&](size_t i) -> const TSXScreenQuad* { return i >= nm + nb ? &q.Quads[i - nm - nb] : nullptr; };
  // Draws the items of `sequence` (item numbers: meshes, then billboards, then quads), a run of
  // alike quads at a time.
  auto drawSequence = [&](size_t count, auto itemAt) {
    for (size_t k = 0; k < count;) {
      const size_t i = itemAt(k);
      if (i < nm) {
        DrawMesh(*q.Meshes[i]);
        ++k;
      } else if (i < nm + nb) {
        DrawBillboard(q.Billboards[i - nm]);
        ++k;
      } else {
        // The run starts with the item at k itself and takes following items while they are quads
        // with the same texture and mode. Each run is one draw call.
        const TSXScreenQuad* first = quadAt(i);
        quadRun_.clear();
        for (; k < count; ++k) {
          const TSXScreenQuad* next = quadAt(itemAt(k));
          if (!next || next->Texture != first->Texture || next->RenderMode != first->RenderMode) break;
          quadRun_.push_back(next);
        }
        DrawScreenQuads(quadRun_.data(), quadRun_.size());
      }
    }
  };
  if (!sorted) {
    // Unsorted queues draw in queue order: all meshes, then billboards, then quads.
    drawSequence(nm + nb + nq, [](size_t k) { return k; });
  } else {
    // Keys by item (meshes, then billboards, then quads); Order lists the items drawn.
    q.Order.clear();
    q.Keys.assign(nm + nb + nq, 0.0f);
    for (size_t i = 0; i < nm; ++i) {
      q.Order.push_back(static_cast<uint32_t>(i));
      q.Keys[i] = MeshDepth(*q.Meshes[i]);
    }
    for (size_t i = 0; i < nb; ++i) {
      const TSXBillboard& b = q.Billboards[i];
      const TSXVector p = b.Owner ? sx::TransformPoint(b.Position, b.Owner->WorldMatrix) : b.Position;
      const float z = sx::TransformPoint(p, view_).z;
      if (!(z > 0.0f)) continue;  // behind the camera
      q.Order.push_back(static_cast<uint32_t>(nm + i));
      q.Keys[nm + i] = z;
    }
    for (size_t i = 0; i < nq; ++i) {
      // Quads with zero or negative depth are left out of the order and are not drawn in a sorted
      // queue. The same holds for billboards behind the camera.
      if (!(q.Quads[i].Depth > 0.0f)) continue;
      q.Order.push_back(static_cast<uint32_t>(nm + nb + i));
      q.Keys[nm + nb + i] = q.Quads[i].Depth;
    }
    // Farthest first; equal depths keep their queue order.
    std::sort(q.Order.begin(), q.Order.end(),
              [&](uint32_t a, uint32_t b) { return q.Keys[a] != q.Keys[b] ? q.Keys[a] > q.Keys[b] : a < b; });
    // Example: keys 5, 2, 5 for items 0, 1, 2 draw in the order 0, 2, 1.
    drawSequence(q.Order.size(), [&](size_t k) { return static_cast<size_t>(q.Order[k]); });
  }
  if (Device* d = Target()) {
    // Billboards set the addressing per item, so wrap is restored for whatever draws next.
    states_.SetSamplerState(*d, 0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    states_.SetSamplerState(*d, 0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
  }
}

void TSXScene::DrawMesh(TSXFrame& f) {
  // Recorded and counted before the device check, so a dry render still lists the meshes in
  // drawing order.
  drawOrder_.push_back(&f);
  ++itemsDrawn_;
  Device* d = Target();
  if (!d) return;
  ApplyRenderMode(f.RenderMode);
  TDGTexture* tex = f.Textures[0];
  // textureKnown_ makes the first mesh of a queue set its texture even when that texture is null.
  if (!textureKnown_ || tex != curTexture_) {
    d->SetTexture(0, tex ? tex->Texture() : TexturePtr{});
    curTexture_ = tex;
    textureKnown_ = true;
  }
  // The bool fields are compared as int32 against the cache, which ResetQueueStates sets to -1, so
  // the first comparison always differs.
  if (curSpecular_ != static_cast<int32_t>(f.Specular)) {
    curSpecular_ = f.Specular;
    states_.SetRenderState(*d, D3DRS_SPECULARENABLE, f.Specular ? 1 : 0);
  }
  if (curLighting_ != static_cast<int32_t>(f.Lighting)) {
    curLighting_ = f.Lighting;
    states_.SetRenderState(*d, D3DRS_LIGHTING, f.Lighting ? 1 : 0);
  }
  if (curWrap_ != f.WrapFlags) {
    curWrap_ = f.WrapFlags;
    states_.SetRenderState(*d, D3DRS_WRAP0, f.WrapFlags);
  }
  if (curFill_ != f.FillMode) {
    curFill_ = f.FillMode;
    states_.SetRenderState(*d, D3DRS_FILLMODE, f.FillMode);
  }
  d->SetTransform(D3DTS_WORLD, f.MeshWorldMatrix);
  d->SetMaterial(f.Material);
  // A frame's DrawFunction replaces the mesh's own drawing; the world matrix and material are
  // already set for it.
  if (f.DrawFunction)
    f.DrawFunction(f);
  else if (f.Mesh)
    f.Mesh->Draw();
}

void TSXScene::DrawCorners(const TSXQuadCorner (&c)[4], float x, float y, float z, float rhw, float sxs, float sys) {
  Device* d = Target();
  if (!d) return;
  TQuadVertex v[4];
  // Corner offsets are scaled and added to the projected centre. The corner order (top left, top
  // right, bottom left, bottom right) makes a two-triangle strip.
  for (int i = 0; i < 4; ++i) v[i] = {x + c[i].X * sxs, y + c[i].Y * sys, z, rhw, c[i].Colour, c[i].U, c[i].V};
  d->SetFVF(kQuadFvf);
  d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TQuadVertex));
}

void TSXScene::DrawBillboard(const TSXBillboard& b) {
  // Counted even when the point cannot be projected and nothing is drawn.
  ++itemsDrawn_;
  Device* d = Target();
  if (!d) return;
  const TSXVector p = b.Owner ? sx::TransformPoint(b.Position, b.Owner->WorldMatrix) : b.Position;
  float x, y, z, rhw;
  if (!ProjectPoint(p, x, y, z, rhw)) return;
  ApplyRenderMode(b.RenderMode);
  d->SetTexture(0, b.Texture ? b.Texture->Texture() : TexturePtr{});
  curTexture_ = b.Texture;
  textureKnown_ = true;
  const uint32_t filter = b.Filter ? D3DTEXF_LINEAR : D3DTEXF_POINT;
  states_.SetSamplerState(*d, 0, D3DSAMP_MAGFILTER, filter);
  states_.SetSamplerState(*d, 0, D3DSAMP_MINFILTER, filter);
  states_.SetSamplerState(*d, 0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
  states_.SetSamplerState(*d, 0, D3DSAMP_ADDRESSU, b.Addressing);
  states_.SetSamplerState(*d, 0, D3DSAMP_ADDRESSV, b.Addressing);
  // Lighting is switched off for the quad, and the cache is updated so the next mesh turns it back
  // on if it needs it.
  states_.SetRenderState(*d, D3DRS_LIGHTING, 0);
  curLighting_ = 0;
  // Offsets scale with the viewport against 640 x 480. In a 1280 x 960 viewport, a 10-pixel offset
  // becomes 20.
  DrawCorners(b.Corners, x, y, z, rhw, static_cast<float>(viewport_.Width) / 640.0f,
              static_cast<float>(viewport_.Height) / 480.0f);
}

void TSXScene::DrawScreenQuads(const TSXScreenQuad* const* quads, size_t count) {
  itemsDrawn_ += static_cast<uint32_t>(count);
  Device* d = Target();
  if (!d || count == 0) return;
  const TSXScreenQuad& first = *quads[0];
  ApplyRenderMode(first.RenderMode);
  d->SetTexture(0, first.Texture ? first.Texture->Texture() : TexturePtr{});
  curTexture_ = first.Texture;
  textureKnown_ = true;
  states_.SetRenderState(*d, D3DRS_LIGHTING, 0);
  curLighting_ = 0;
  // A single quad takes the strip path, with no scaling and rhw 1.
  if (count == 1) return DrawCorners(first.Corners, first.X, first.Y, first.Depth, 1.0f, 1.0f, 1.0f);
  // Each quad's strip (0, 1, 2, 3) as the two triangles (0, 1, 2) and (2, 1, 3), same winding.
  quadVertices_.clear();
  // Example: 3 quads become 18 vertices and 6 triangles, drawn in one call.
  for (size_t n = 0; n < count; ++n) {
    const TSXScreenQuad& q = *quads[n];
    for (int i : {0, 1, 2, 2, 1, 3}) {
      const TSXQuadCorner& c = q.Corners[i];
      quadVertices_.push_back({q.X + c.X, q.Y + c.Y, q.Depth, 1.0f, c.Colour, c.U, c.V});
    }
  }
  d->SetFVF(kQuadFvf);
  d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<uint32_t>(2 * count), quadVertices_.data(), sizeof(TQuadVertex));
}
