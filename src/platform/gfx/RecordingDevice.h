#pragma once
// The null device plus a log of what was asked of it, for tests of drawing logic without a
// GPU: every state change, target switch, copy, clear and draw, in call order. A draw also
// records the state it was drawn with.
#include <string>
#include <vector>

#include "platform/gfx/NullDevice.h"

namespace plat::gfx {

struct RecordedCall {
  std::string op;  // "SetRenderState", "SetTextureStageState", "SetSamplerState", "SetTexture",
                   // "SetRenderTarget", "Clear", "StretchRect", "Draw", "Present", "Reset"
  std::vector<uint32_t> args;
  // Draws only: the state in force.
  uint32_t target = 0;    // TargetId of the render target
  uint32_t texture0 = 0;  // serial of the stage-0 texture, 0 when none
  uint32_t texture1 = 0, texture2 = 0;
  uint32_t stage1ColorOp = 0, stage2ColorOp = 0;
  uint32_t magFilter0 = 0;
  uint32_t fvf = 0;
  uint32_t blendEnable = 0, srcBlend = 0, destBlend = 0, blendOp = 0;
  uint32_t firstVertex = 0, vertexCount = 0, primCount = 0;
  const void* userVertices = nullptr;
};

class RecordingDevice : public NullDevice {
 public:
  const std::vector<RecordedCall>& Calls() const { return calls_; }
  std::vector<RecordedCall> Draws() const;
  void ClearLog() { calls_.clear(); }
  // The back buffer is 0; a texture's surface is the texture's serial.
  static uint32_t TargetId(const Surface* s);

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) override;
  HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override;
  HRESULT SetTexture(uint32_t stage, const TexturePtr& texture) override;
  HRESULT SetRenderTarget(uint32_t index, const SurfacePtr& target) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;

 protected:
  HRESULT OnClear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                  uint32_t stencil) override;
  HRESULT OnDraw(const DrawCall& d) override;
  HRESULT OnPresent() override;
  HRESULT OnStretchRect(Surface& src, const RECT& s, Surface& dst, const RECT& d, D3DTEXTUREFILTERTYPE f) override;

 private:
  void Add(std::string op, std::vector<uint32_t> args) { calls_.push_back(RecordedCall{std::move(op), std::move(args)}); }
  std::vector<RecordedCall> calls_;
};

std::unique_ptr<RecordingDevice> CreateRecordingDevice();

}  // namespace plat::gfx
