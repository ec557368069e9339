#pragma once
// The world's drawing services on a real device: the sprite manager and the device's scene
// begin, end and present.
#include <cstdint>
#include <memory>

#include "world/Services.h"

class TDGCarad;
class TSpriteEXManager;

// The device offers bump-environment mapping (with or without luminance) and at least three
// simultaneous textures, which the extra effects need.
bool DeviceSupportsExEffects(TDGCarad& device);

class TSpriteManagerService final : public ISpriteManager {
 public:
  explicit TSpriteManagerService(std::unique_ptr<TSpriteEXManager> manager);
  ~TSpriteManagerService() override;
  void ResetFrame() override;
  void SetOffset(int32_t x, int32_t y) override;
  void SetSmoothing(bool on) override;
  void Submit(TSpriteEX& sprite) override;
  void BeginFrame() override;
  bool ScreenCovered() const override;
  void EndFrame() override;
  // After BeginFrame: the frame would come out as the last drawn one, which still stands on
  // the back buffer; SkipFrame then takes EndFrame's place.
  bool FrameUnchanged();
  void SkipFrame();
  // Taken from the next drawn frame.
  bool SaveScreenshot(const std::string& path) override;
  void RequestBlur() override;
  TDGTexture* BlurResult() const override;
  TDGTexture* SoftAlphaLayer() const override;
  TDGTexture* SoftAdditiveLayer() const override;
  TDGTexture* GlowResult() const override;
  void SetGlowThreshold(int32_t r, int32_t g, int32_t b) override;
  void SetGlowPasses(int32_t n) override;
  void GetOffset(int32_t& x, int32_t& y) const override;
  void RestoreDeviceObjects() override;
  TSpriteEXManager& Manager() { return *manager_; }

 private:
  std::unique_ptr<TSpriteEXManager> manager_;
  int32_t offsetX_ = 0, offsetY_ = 0;
};

class TDeviceFrame final : public IFrameDevice {
 public:
  explicit TDeviceFrame(TDGCarad& device, uint32_t clearArgb = 0xFF0014A5) : device_(device), clear_(clearArgb) {}
  void BeginScene() override;
  void EndScene() override;
  void Present() override;
  bool SupportsExEffects() const override;
  int32_t BackBufferWidth() const override;
  int32_t BackBufferHeight() const override;

 private:
  TDGCarad& device_;
  uint32_t clear_;
};

// Services with the sprite manager and frame on `device` (the rest null). The extra effects
// are used when `exEffects` is set and the device can do them.
TWorldServices MakeDeviceServices(TDGCarad& device, bool exEffects);
