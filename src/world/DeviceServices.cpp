/*
 * Puts the sprite manager and the device behind the world's services: the sprite service forwards
 * to its manager and remembers the view offset, the frame service clears, begins, ends and
 * presents the device scene, and MakeDeviceServices builds both, with the extra effects only when
 * asked for and supported.
 */
#include "world/DeviceServices.h"

#include "gfx/GraphicsDevice.h"
#include "gfx/SpriteManager.h"
#include "platform/gfx/Caps.h"
#include "platform/gfx/Device.h"

bool DeviceSupportsExEffects(TDGCarad& device) {
  // Without a device object there are no caps to ask, so there are no extra effects.
  if (!device.D3DDevice()) return false;
  plat::gfx::Caps caps;
  // A caps query that does not return 0 also counts as no support.
  if (device.D3DDevice()->GetDeviceCaps(&caps) != 0) return false;
  const uint32_t bump = plat::gfx::D3DTEXOPCAPS_BUMPENVMAP | plat::gfx::D3DTEXOPCAPS_BUMPENVMAPLUMINANCE;
  // Either bump-map operation is enough, but both it and three texture stages are required.
  return (caps.TextureOpCaps & bump) != 0 && caps.MaxSimultaneousTextures >= 3;
}

TSpriteManagerService::TSpriteManagerService(std::unique_ptr<TSpriteEXManager> manager)
    : manager_(std::move(manager)) {}
TSpriteManagerService::~TSpriteManagerService() = default;

void TSpriteManagerService::ResetFrame() { manager_->Clear(); }
void TSpriteManagerService::SetOffset(int32_t x, int32_t y) {
  // Kept here as well, since GetOffset answers from these fields rather than from the manager.
  offsetX_ = x;
  offsetY_ = y;
  manager_->ScrollTo(static_cast<float>(x), static_cast<float>(y));
}
void TSpriteManagerService::SetSmoothing(bool on) { manager_->Filtering = on; }
void TSpriteManagerService::Submit(TSpriteEX& sprite) { manager_->Add(sprite); }
void TSpriteManagerService::BeginFrame() {
  // Sorted first, so the vertices are built in the sorted order.
  manager_->Sort();
  manager_->BuildVertices();
}
void TSpriteManagerService::EndFrame() { manager_->Draw(); }
bool TSpriteManagerService::ScreenCovered() const { return manager_->ScreenCovered(); }
bool TSpriteManagerService::FrameUnchanged() { return manager_->PassUnchanged(); }
void TSpriteManagerService::SkipFrame() { manager_->SkipPass(); }
bool TSpriteManagerService::SaveScreenshot(const std::string& path) {
  // Only requested; true means the request was placed, not that a file was written.
  manager_->RequestScreenshot(path);
  return true;
}
void TSpriteManagerService::RestoreDeviceObjects() { manager_->RestoreTargets(); }

void TDeviceFrame::BeginScene() {
  dg::Device* d = device_.D3DDevice();
  if (!d) return;
  // Colour goes to the clear colour and depth to 1.0 before the scene begins; with no device the
  // frame does nothing.
  d->Clear(0, nullptr, plat::gfx::D3DCLEAR_TARGET | plat::gfx::D3DCLEAR_ZBUFFER, clear_, 1.0f, 0);
  d->BeginScene();
}

void TDeviceFrame::EndScene() {
  if (dg::Device* d = device_.D3DDevice()) d->EndScene();
}

void TDeviceFrame::Present() {
  if (dg::Device* d = device_.D3DDevice()) d->Present();
}

bool TDeviceFrame::SupportsExEffects() const { return DeviceSupportsExEffects(device_); }
int32_t TDeviceFrame::BackBufferWidth() const { return device_.Width(); }
int32_t TDeviceFrame::BackBufferHeight() const { return device_.Height(); }

TWorldServices MakeDeviceServices(TDGCarad& device, bool exEffects) {
  TWorldServices s;
  // Both of the manager's flag arguments take this one result.
  const bool ex = exEffects && DeviceSupportsExEffects(device);
  s.Sprites = std::make_unique<TSpriteManagerService>(std::make_unique<TSpriteEXManager>(device, ex, ex));
  s.FrameDevice = std::make_unique<TDeviceFrame>(device);
  return s;
}

void TSpriteManagerService::RequestBlur() { manager_->RequestBlur(); }

TDGTexture* TSpriteManagerService::BlurResult() const { return manager_->BlurResult(); }
TDGTexture* TSpriteManagerService::SoftAlphaLayer() const { return manager_->SoftAlphaLayer(); }
TDGTexture* TSpriteManagerService::SoftAdditiveLayer() const { return manager_->SoftAdditiveLayer(); }
TDGTexture* TSpriteManagerService::GlowResult() const { return manager_->GlowResult(); }
void TSpriteManagerService::SetGlowThreshold(int32_t r, int32_t g, int32_t b) { manager_->SetGlowThreshold(r, g, b); }
void TSpriteManagerService::SetGlowPasses(int32_t n) { manager_->SetGlowPasses(n); }
void TSpriteManagerService::GetOffset(int32_t& x, int32_t& y) const {
  x = offsetX_;
  y = offsetY_;
}
