/*
 * Owns one scene and drives it. The constructor builds the scene with a camera, a single
 * directional light, projection, fog and the off-screen texture target, then draws a throwaway
 * mesh once per state combination. Frames hang under three roots: the main root, a fog root drawn
 * with fog on, and a texture-scene root drawn into the render target. DrawMainScene marks the
 * texture and fog roots hidden while rendering the main root, then renders the fog root alone;
 * DrawTextureScene swaps in the target's viewport and projection and restores them. Screen
 * conversions use a fixed 640 by 480 reference screen.
 */
#include "gfx/scene/SceneManager.h"

#include <cmath>
#include <cstring>

#include "gfx/GraphicsDevice.h"
#include "gfx/scene/SXMesh.h"
#include "platform/gfx/Device.h"

using namespace plat::gfx;

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTextureSceneFov = 1.3351768f;

// Fog start and end are float render states, which the device takes as the float's raw bit pattern
// in a 32-bit value; memcpy copies the bits without breaking aliasing rules.
uint32_t FloatBits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return u;
}

// Half away from zero into 32 bits; NaN and values beyond the range give 0.
int32_t RoundToInt(float v) {
  // The negated range test also catches NaN, since every comparison with NaN is false. Example:
  // 2.5 gives trunc(3.0) = 3 and -2.5 gives trunc(-3.0) = -3.
  if (!(v > -2147483648.0f && v < 2147483648.0f)) return 0;
  const double r = v >= 0.0f ? std::trunc(static_cast<double>(v) + 0.5) : std::trunc(static_cast<double>(v) - 0.5);
  return r >= 2147483647.0 ? 2147483647 : r <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(r);
}

// Corners are centred on the origin in the order top-left, top-right, bottom-left, bottom-right,
// each taking the matching edge of the texture rectangle: with w = 4 and h = 2 they run from (-2,
// -1) to (2, 1).
void FillCorners(TSXQuadCorner (&c)[4], float w, float h, const TSXTexRect& r, uint32_t colour) {
  const float hw = w / 2.0f, hh = h / 2.0f;
  c[0] = {-hw, -hh, colour, 0, r.Left, r.Top};
  c[1] = {hw, -hh, colour, 0, r.Right, r.Top};
  c[2] = {-hw, hh, colour, 0, r.Left, r.Bottom};
  c[3] = {hw, hh, colour, 0, r.Right, r.Bottom};
}

}  // namespace

TSceneManager::TSceneManager(TDGCarad* device, int32_t width, int32_t height)
    : device_(device), width_(width > 0 ? width : 640), height_(height > 0 ? height : 480) {
  scene_ = std::make_unique<TSXScene>(device_, "TSceneManager", width_, height_);
  scene_->Camera = &camera_;
  lights_ = std::make_unique<TSXLightGroup>(device_, 1);
  D3DLIGHT9 l;
  l.Type = D3DLIGHT_DIRECTIONAL;
  l.Direction = {1.0f, 0.0f, 0.0f};
  l.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
  l.Specular = {1.0f, 1.0f, 1.0f, 1.0f};
  l.Ambient = {0.3f, 0.3f, 0.3f, 1.0f};
  lights_->Light(0)->SetLight(l);
  lights_->Light(0)->SetEnabled(true);
  // Order matters: RecreateTargets may replace width_ and height_ with the back buffer's size and
  // reapplies the projection, and CalibrateScreen reads that projection.
  ApplyProjection();
  ApplyFog();
  RecreateTargets();
  CalibrateScreen(10.0f);
  WarmUp();
}

// Renders a triangle whose three vertices coincide for 5 render modes, lit or unlit, textured or
// untextured, first with fog off and then on, so each of these state combinations is sent to the
// device once. Nothing visible results; without a device it returns at once.
void TSceneManager::WarmUp() {
  plat::gfx::Device* d = device_ ? device_->D3DDevice() : nullptr;
  if (!d) return;
  TSXMeshData data;
  data.VertexCount = 3;
  data.Vertices.assign(3 * kSXVertexSize00, 0);  // three vertices at one point
  data.Indices = {0, 1, 2};
  auto mesh = std::make_shared<TSXMesh>(device_, "WarmUp", "WarmUp.index");
  mesh->SetData(std::move(data));
  TDGTexture texture(*device_, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "WarmUp");
  texture.SetSize(1, 1);
  TSXFrame root;
  std::vector<std::unique_ptr<TSXFrame>> frames;
  for (int32_t mode : {0, 1, 2, 4, 5})
    for (bool lit : {false, true})
      for (bool textured : {false, true}) {
        auto f = std::make_unique<TSXFrame>(&root);
        f->Mesh = mesh;
        f->RenderMode = mode;
        f->Lighting = f->Specular = lit;
        f->SetTexture(0, textured ? &texture : nullptr);
        // The visibility test always passes, so culling never drops these frames.
        f->VisibilityTest = [](TSXFrame&, TSXScene&) { return true; };
        f->LocalMatrix = sx::Translation(0.0f, 0.0f, 1.0f);
        frames.push_back(std::move(f));
      }
  SurfacePtr bb = device_->GetBackBuffer(0);
  if (bb) d->SetRenderTarget(0, bb);
  d->BeginScene();
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  lights_->Reapply();
  for (bool fog : {false, true}) {
    SetFog(fog);
    scene_->Render(root);
  }
  SetFog(false);
  d->EndScene();
  frames.clear();
}

TSceneManager::~TSceneManager() = default;

std::unique_ptr<TSXFrame> TSceneManager::CreateFrame(bool inTextureScene) {
  return std::make_unique<TSXFrame>(inTextureScene ? &textureRoot_ : &root_);
}

void TSceneManager::SetFramePosition(TSXFrame& frame, float x, float y, float z) {
  // The position is given relative to root_, so a frame under another parent is still placed in
  // root_ coordinates.
  frame.SetPosition(&root_, {x, y, z});
}

void TSceneManager::MoveFrame(TSXFrame& frame, float dx, float dy, float dz) {
  const TSXVector p = frame.GetPosition(&root_);
  frame.SetPosition(&root_, {p.x + dx, p.y + dy, p.z + dz});
}

void TSceneManager::RotateFrameX(TSXFrame& frame, int32_t angle) {
  frame.LocalMatrix = sx::Multiply(sx::RotationX(angle), frame.LocalMatrix);
}
void TSceneManager::RotateFrameY(TSXFrame& frame, int32_t angle) {
  frame.LocalMatrix = sx::Multiply(sx::RotationY(angle), frame.LocalMatrix);
}
void TSceneManager::RotateFrameZ(TSXFrame& frame, int32_t angle) {
  frame.LocalMatrix = sx::Multiply(sx::RotationZ(angle), frame.LocalMatrix);
}

// The position lives in cameraBase_, apart from camera_, whose local matrix ApplyCameraAngles
// replaces with pure rotation.
void TSceneManager::SetCameraPosition(float x, float y, float z) { cameraBase_.LocalMatrix = sx::Translation(x, y, z); }

void TSceneManager::MoveCamera(float dx, float dy, float dz) {
  const TSXVector p = GetCameraPosition();
  SetCameraPosition(p.x + dx, p.y + dy, p.z + dz);
}

TSXVector TSceneManager::GetCameraPosition() const { return sx::PositionOf(cameraBase_.LocalMatrix); }

void TSceneManager::SetCameraAngles(int32_t ax, int32_t ay, int32_t az) {
  // Angles are stored as given, without the 0..4095 wrap that RotateCamera applies.
  angles_[0] = ax, angles_[1] = ay, angles_[2] = az;
  ApplyCameraAngles();
}

void TSceneManager::RotateCamera(int32_t dax, int32_t day, int32_t daz) {
  const int32_t d[3] = {dax, day, daz};
  // Adding in unsigned arithmetic avoids signed overflow and the mask keeps the low 12 bits: 4000
  // + 200 gives 104, and 10 + -20 gives 4086.
  for (int i = 0; i < 3; ++i)
    angles_[i] = static_cast<int32_t>((static_cast<uint32_t>(angles_[i]) + static_cast<uint32_t>(d[i])) & 4095u);
  ApplyCameraAngles();
}

void TSceneManager::ApplyCameraAngles() {
  // Each turn is about the camera's own axis: later turns multiply from the left.
  camera_.LocalMatrix =
      sx::Multiply(sx::RotationZ(angles_[2]), sx::Multiply(sx::RotationX(angles_[0]), sx::RotationY(angles_[1])));
}

void TSceneManager::ApplyProjection() {
  // SetViewport takes the height before the width.
  scene_->SetViewport(0, 0, height_, width_);
  // The aspect is height over width, so 640 by 480 gives 0.75. fovDegrees_ is converted to radians
  // and used as the horizontal angle.
  scene_->SetProjection(true, kFar, near_, static_cast<float>(height_) / static_cast<float>(width_),
                        fovDegrees_ * kPi / 180.0f);
}

void TSceneManager::SetFogParams(uint32_t argb, float start, float end) {
  fogColour_ = argb;
  fogStart_ = start;
  fogEnd_ = end;
  ApplyFog();
}

void TSceneManager::SetFog(bool on) {
  fogOn_ = on;
  // Only the enable flag is sent; colour and range stay as ApplyFog last set them.
  if (plat::gfx::Device* d = device_ ? device_->D3DDevice() : nullptr) d->SetRenderState(D3DRS_FOGENABLE, on ? 1 : 0);
}

void TSceneManager::ApplyFog() {
  plat::gfx::Device* d = device_ ? device_->D3DDevice() : nullptr;
  if (!d) return;
  d->SetRenderState(D3DRS_FOGCOLOR, fogColour_);
  d->SetRenderState(D3DRS_FOGSTART, FloatBits(fogStart_));
  d->SetRenderState(D3DRS_FOGEND, FloatBits(fogEnd_));
  d->SetRenderState(D3DRS_FOGVERTEXMODE, 3);  // linear
  // Table fog is off, so the device uses the linear vertex fog set above.
  d->SetRenderState(D3DRS_FOGTABLEMODE, 0);
  d->SetRenderState(D3DRS_FOGENABLE, fogOn_ ? 1 : 0);
}

// Transforms by the camera's current view and the last projection, divides by w, and maps the
// result onto 640 by 480 whatever the real size: x = 0 lands on 320 and y = 1 on row 0. A zero or
// non-finite w leaves the centre (320, 240) and returns false.
bool TSceneManager::WorldToScreen(const TSXVector& p, int32_t& x, int32_t& y) const {
  float c[4];
  sx::TransformPoint4(sx::TransformPoint(p, scene_->CurrentView()), scene_->Projection(), c);
  if (c[3] == 0.0f || !std::isfinite(c[3])) {
    x = 320, y = 240;
    return false;
  }
  x = RoundToInt(320.0f + 320.0f * (c[0] / c[3]));
  y = RoundToInt(240.0f - 240.0f * (c[1] / c[3]));
  return true;
}

// Projects the camera-space point (1, 1, depth) and stores the reciprocal of its pixel offset from
// the centre. For example, if x lands at 400, unitsX_ is 1/80. unitsY_ comes out negative when the
// point lands above the centre, which turns downward screen y back into camera y. A zero w keeps
// the previous units, and a zero offset gives 0.
void TSceneManager::CalibrateScreen(float depth) {
  float c[4];
  sx::TransformPoint4({1.0f, 1.0f, depth}, scene_->Projection(), c);
  calibratedDepth_ = depth;
  if (c[3] == 0.0f) return;
  const float x = 320.0f + 320.0f * (c[0] / c[3]), y = 240.0f - 240.0f * (c[1] / c[3]);
  unitsX_ = x != 320.0f ? 1.0f / (x - 320.0f) : 0.0f;
  unitsY_ = y != 240.0f ? 1.0f / (y - 240.0f) : 0.0f;
}

TSXVector TSceneManager::ScreenToWorld(float x, float y) const {
  // Inverts CalibrateScreen: the pixel offsets from the centre times the units give camera-local x
  // and y at the calibrated depth, and camera_ then converts that point to world space.
  const TSXVector local{(x - 320.0f) * unitsX_, (y - 240.0f) * unitsY_, calibratedDepth_};
  return camera_.LocalToWorld(local);
}

void TSceneManager::AddBillboard(const TSXFrame* frame, const TSXTexRect& rect, int32_t renderMode,
                                 TDGTexture* texture, uint8_t alpha, float width, float height,
                                 const TSXVector& position) {
  TSXBillboard b;
  b.RenderMode = renderMode;
  b.Texture = texture;
  b.Position = position;
  b.Owner = frame;
  b.Addressing = D3DTADDRESS_CLAMP;
  // The alpha goes into the top byte over white, so alpha 128 gives 0x80FFFFFF.
  FillCorners(b.Corners, width, height, rect, (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu);
  scene_->AddBillboard(b);
}

void TSceneManager::AddTextureSceneQuad(float x, float y, int32_t renderMode, TDGTexture* texture, uint8_t alpha,
                                        const TSXTexRect& rect, float width, float height) {
  // Scales from the 640 by 480 reference to the target, which is 2 × targetBase_ wide and
  // targetBase_ high. With targetBase_ = 256 the factors are 512/640 = 0.8 and 256/480 ≈ 0.533.
  const float sxs = static_cast<float>(targetBase_ * 2) / 640.0f, sys = static_cast<float>(targetBase_) / 480.0f;
  TSXScreenQuad q;
  q.RenderMode = renderMode;
  q.Texture = texture;
  q.X = x * sxs;
  q.Y = y * sys;
  q.Depth = 0.5f;
  FillCorners(q.Corners, width * sxs, height * sys, rect, (static_cast<uint32_t>(alpha) << 24) | 0x00FFFFFFu);
  // Corners are offsets from the quad's top-left corner on the target.
  for (TSXQuadCorner& c : q.Corners) c.X += width * sxs / 2.0f, c.Y += height * sys / 2.0f;
  scene_->AddScreenQuad(q);
}

void TSceneManager::ClearFrame() {
  scene_->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, clearColour_, 1.0f, 0);
}

void TSceneManager::DrawMainScene(bool hidden) {
  plat::gfx::Device* d = device_ ? device_->D3DDevice() : nullptr;
  // Before the main pass the diffuse colour comes from the vertex colour, the other material terms
  // come from the material, the lights are reapplied and fog is forced off.
  if (d) {
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d->SetRenderState(D3DRS_COLORVERTEX, 1);
    d->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, 1);
    d->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, 0);
    d->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, 0);
    d->SetRenderState(D3DRS_EMISSIVEMATERIALSOURCE, 0);
    lights_->Reapply();
    fogOn_ = false;
    ApplyFog();
  }
  const uint32_t drawnBefore = scene_->ItemsDrawn();
  scene_->SetDry(hidden);
  // Both extra roots are hidden for the pass over root_. The fog root is then shown and rendered
  // alone with fog on, and the texture root is shown again only after both passes.
  textureRoot_.Kind = TSXFrameKind::Hidden;
  fogRoot_.Kind = TSXFrameKind::Hidden;
  scene_->Render(root_);
  SetFog(true);
  fogRoot_.Kind = TSXFrameKind::Normal;
  scene_->Render(fogRoot_);
  SetFog(false);
  textureRoot_.Kind = TSXFrameKind::Normal;
  scene_->SetDry(false);
  mainSceneDrew_ = scene_->ItemsDrawn() != drawnBefore;
  // Culling is left off after the main scene.
  if (d) d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

// Renders textureRoot_ into the off-screen target with its own viewport and projection (aspect 1,
// near 0.01). It then restores the back buffer and the main projection.
void TSceneManager::DrawTextureScene() {
  plat::gfx::Device* d = device_ ? device_->D3DDevice() : nullptr;
  // Quads queued by the objects' drawing (water drops) count as content too.
  const bool empty = textureRoot_.Children().empty() && !scene_->HasQueuedOverlays();
  // targetBlank_ records that the last draw left the target empty. The clear is skipped only when
  // that still holds and there is nothing to draw, so a target that had content is cleared once
  // more.
  if (empty && targetBlank_) {
    // Nothing to draw and the target is already clear: only the traversal's bookkeeping.
    scene_->Render(textureRoot_);
    return;
  }
  SurfacePtr target = textureTarget_ && textureTarget_->Texture() ? textureTarget_->Texture()->GetSurfaceLevel(0) : nullptr;
  if (d && target) d->SetRenderTarget(0, target);
  const int32_t w = static_cast<int32_t>(targetBase_ * 2), h = static_cast<int32_t>(targetBase_);
  scene_->SetViewport(0, 0, h, w);
  scene_->SetProjection(true, kFar, 0.01f, 1.0f, kTextureSceneFov);
  // Clearing to colour 0 leaves untouched texels transparent black.
  if (d && target) scene_->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  scene_->Render(textureRoot_);
  targetBlank_ = empty;
  if (d && target) {
    if (SurfacePtr bb = device_->GetBackBuffer(0)) d->SetRenderTarget(0, bb);
  }
  ApplyProjection();
}

void TSceneManager::RecreateTargets() {
  if (device_) {
    SurfacePtr bb = device_->GetBackBuffer(0);
    const uint32_t w = bb ? bb->Width() : static_cast<uint32_t>(width_);
    if (bb) width_ = static_cast<int32_t>(bb->Width()), height_ = static_cast<int32_t>(bb->Height());
    // A back buffer 1024 or more wide gives base 512 (a 1024 by 512 target), more than 512 gives
    // 256, and anything else gives 128; an 800-wide buffer therefore gives 256.
    targetBase_ = w >= 1024 ? 512 : w > 512 ? 256 : 128;
    if (!textureTarget_)
      textureTarget_ = std::make_unique<TDGTexture>(*device_, TDGTexture::AlphaFormats(), D3DUSAGE_RENDERTARGET,
                                                    D3DPOOL_DEFAULT, 1, "TextureScene");
    textureTarget_->SetSize(targetBase_ * 2, targetBase_);
  } else {
    targetBase_ = width_ >= 1024 ? 512 : width_ > 512 ? 256 : 128;
  }
  // The target is marked not blank, so the next DrawTextureScene clears it even with nothing to
  // draw.
  targetBlank_ = false;
  ApplyProjection();
}

// A name already loaded returns the cached mesh, matched without regard to case, and weld is then
// ignored. Otherwise the mesh is loaded, optionally welded and reordered, and cached.
std::shared_ptr<TSXMesh> TSceneManager::LoadMesh(const std::string& name, const std::string& archivePath, bool weld) {
  if (auto m = FindMesh(name)) return m;
  auto mesh = std::make_shared<TSXMesh>(device_, name + ".vb", name + ".ib");
  mesh->LoadMesh(name, archivePath);
  if (weld) {
    mesh->WeldVertices();
    mesh->ReorderTriangles();
  }
  meshes_.emplace_back(name, mesh);
  return mesh;
}

std::shared_ptr<TSXMesh> TSceneManager::FindMesh(const std::string& name) const {
  // A linear scan comparing names with std::tolower on plain chars.
  for (const auto& [n, m] : meshes_)
    if (n.size() == name.size() &&
        std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return m;
  return nullptr;
}

// Drops only the manager's references; meshes still held by frames stay alive through their shared
// pointers.
void TSceneManager::ReleaseStageMeshes() { meshes_.clear(); }
