/*
 * Declares DeviceBase, the Device implementation that backends derive from by overriding the
 * protected On* hooks. The public calls store what they are given in the protected members, and
 * backends read that stored state when a hook runs, as RecordingDevice::OnDraw does with rs_, tss_
 * and ss_. OnDraw receives one flat DrawCall with the vertex and index source already resolved.
 * Tally keeps running counts of the calls for callers, and TextureWrites offers a process-wide
 * counter for telling whether any texture picture changed.
 */
#pragma once
// State keeping shared by every device backend: render, stage and sampler states with the
// original API's defaults, bound resources, transforms, targets, the mode list and format
// table, and simulated device loss. Backends override the protected hooks.
#include <array>
#include <functional>
#include <memory>

#include "platform/gfx/Device.h"

namespace plat::gfx {

// One draw as the backends see it.
struct DrawCall {
  // The defaults describe an empty draw with no vertex or index source.
  D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
  uint32_t primCount = 0;
  uint32_t vertexCount = 0;  // vertices (or indices when indexed) consumed
  uint32_t fvf = 0;
  // Bytes from one vertex to the next, in vb or in userVertices.
  uint32_t stride = 0;
  const VertexBuffer* vb = nullptr;  // or userVertices
  // Byte offset into vb, as given to SetStreamSource.
  uint32_t vbOffset = 0;
  uint32_t startVertex = 0;
  const void* userVertices = nullptr;
  const IndexBuffer* ib = nullptr;  // indexed draws only
  // Signed like DrawIndexedPrimitive's baseVertexIndex: it is added to each index read from ib, so
  // a negative value moves lookups toward the start of the vertex buffer.
  int32_t baseVertex = 0;
  // First index read from ib; draws that are not indexed use startVertex instead.
  uint32_t startIndex = 0;
};

// Grows whenever the program makes a texture or writes into one (any texture of the process):
// equal readings mean no texture picture changed in between.
uint64_t TextureWrites();

// Every hook returns D3D_OK and does nothing unless overridden, so a subclass with no overrides,
// such as NullDevice, still keeps state and resources but draws nothing.
class DeviceBase : public Device {
 public:
  DeviceBase();
  ~DeviceBase() override;

  HRESULT GetAdapterIdentifier(uint32_t adapter, D3DADAPTER_IDENTIFIER9* out) override;
  HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) override;
  uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) override;
  HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode, D3DDISPLAYMODE* out) override;
  HRESULT GetAdapterCaps(uint32_t adapter, D3DDEVTYPE type, Caps* out) override;
  HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                            D3DRESOURCETYPE rtype, D3DFORMAT checkFormat) override;
  HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) override;

  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, uint32_t behaviourFlags,
                       D3DPRESENT_PARAMETERS* params) override;
  void ReleaseDevice() override;
  bool HasDevice() const override { return hasDevice_; }
  HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
  HRESULT TestCooperativeLevel() override;
  HRESULT GetDeviceCaps(Caps* out) override;
  uint32_t GetAvailableTextureMem() override;

  HRESULT Present() override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                uint32_t stencil) override;

  HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) override;
  uint32_t GetRenderState(D3DRENDERSTATETYPE state) const override;
  HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) override;
  uint32_t GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const override;
  HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) override;
  uint32_t GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type) const override;
  HRESULT SetTexture(uint32_t stage, const TexturePtr& texture) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT9& viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* out) const override;
  HRESULT SetScissorRect(const RECT& rect) override;
  HRESULT GetScissorRect(RECT* out) const override;
  HRESULT SetMaterial(const D3DMATERIAL9& material) override;
  HRESULT SetLight(uint32_t index, const D3DLIGHT9& light) override;
  HRESULT LightEnable(uint32_t index, bool enable) override;

  HRESULT SetFVF(uint32_t fvf) override;
  HRESULT SetStreamSource(uint32_t stream, const VertexBufferPtr& vb, uint32_t offsetBytes, uint32_t stride) override;
  HRESULT SetIndices(const IndexBufferPtr& ib) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primCount) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertexIndex, uint32_t minVertexIndex,
                               uint32_t numVertices, uint32_t startIndex, uint32_t primCount) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primCount, const void* vertices, uint32_t stride) override;

  HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, SurfacePtr* out) override;
  HRESULT GetDepthStencilSurface(SurfacePtr* out) override;
  HRESULT SetRenderTarget(uint32_t index, const SurfacePtr& target) override;
  HRESULT GetRenderTarget(uint32_t index, SurfacePtr* out) override;
  HRESULT GetRenderTargetData(const SurfacePtr& renderTarget, const SurfacePtr& destSystemMemory) override;
  HRESULT StretchRect(const SurfacePtr& source, const RECT* sourceRect, const SurfacePtr& dest, const RECT* destRect,
                      D3DTEXTUREFILTERTYPE filter) override;

  HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                        D3DPOOL pool, TexturePtr* out) override;
  HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                             VertexBufferPtr* out) override;
  HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                            IndexBufferPtr* out) override;
  HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DPOOL pool,
                                      SurfacePtr* out) override;

  void SimulateDeviceLoss(int lostPasses) override;
  void OverrideTextureCaps(uint32_t textureCaps, uint32_t maxTextureSize) override;

  // Returns a reference into the device rather than a copy, so it stays valid only while the
  // device exists.
  const D3DPRESENT_PARAMETERS& PresentParameters() const { return params_; }

  // What was asked of the device since it was made (benchmarks and draw-count checks take
  // the difference between two readings).
  struct Tally {
    uint64_t draws = 0, clears = 0, copies = 0, readBacks = 0, presents = 0;
    uint64_t targetSwitches = 0;  // render target set to a different surface
    uint64_t uploadBytes = 0;     // texture and vertex data sent to the backend
  };
  // Returns a reference to the live counters, so take a copy (Tally before = dev.Counts();) for
  // the first reading; two references compared later would show the same values and a difference
  // of zero.
  const Tally& Counts() const { return tally_; }

 protected:
  // Hooks for the backends. The base has already validated arguments and stored state.
  virtual HRESULT OnCreateBackBuffer(const D3DPRESENT_PARAMETERS&) { return D3D_OK; }
  virtual void OnReleaseBackBuffer() {}
  virtual HRESULT OnCreateTexture(Texture&) { return D3D_OK; }
  // The bool is true for an index buffer and false for a vertex buffer.
  virtual HRESULT OnCreateBuffer(Buffer&, bool /*index*/) { return D3D_OK; }
  virtual HRESULT OnClear(uint32_t, const D3DRECT*, uint32_t, D3DCOLOR, float, uint32_t) { return D3D_OK; }
  // The DrawCall carries only the vertex and index source; the render, stage and sampler state in
  // force must be read from rs_, tss_ and ss_ at the time of the call.
  virtual HRESULT OnDraw(const DrawCall&) { return D3D_OK; }
  virtual HRESULT OnPresent() { return D3D_OK; }
  // Unlike the other hooks this has no inline default; NullDevice does not override it, so what
  // this base version writes into dest is what the null device reads back.
  virtual HRESULT OnGetRenderTargetData(Surface& rt, Surface& dest);
  virtual HRESULT OnStretchRect(Surface&, const RECT&, Surface&, const RECT&, D3DTEXTUREFILTERTYPE) { return D3D_OK; }
  virtual void OnStateChanged() {}

  void ResetStateToDefaults();
  // Both return non-owning pointers that stay valid only while renderTarget_ or backBuffer_ holds
  // the surface, and are null when nothing is held.
  Surface* CurrentTarget() const { return renderTarget_.get(); }
  Surface* BackBufferSurface() const { return backBuffer_.get(); }

  // Indexed directly by the D3DRENDERSTATETYPE value, so every state value used must be below
  // kRenderStateCount.
  std::array<uint32_t, kRenderStateCount> rs_{};
  // Indexed as [stage][D3DTEXTURESTAGESTATETYPE]; ss_ is likewise [sampler][D3DSAMPLERSTATETYPE],
  // with one sampler slot per texture stage.
  std::array<std::array<uint32_t, kTextureStageStateCount>, kMaxTextureStages> tss_{};
  std::array<std::array<uint32_t, kSamplerStateCount>, kMaxTextureStages> ss_{};
  // One shared reference per stage, so a texture stays alive for as long as it is bound.
  std::array<TexturePtr, kMaxTextureStages> textures_{};
  D3DMATRIX world_, view_, projection_;
  D3DVIEWPORT9 viewport_;
  RECT scissor_;
  D3DMATERIAL9 material_;
  // Eight fixed light slots; lightEnabled_ runs parallel to them and starts with every entry
  // false.
  std::array<D3DLIGHT9, 8> lights_{};
  std::array<bool, 8> lightEnabled_{};
  uint32_t fvf_ = 0;
  VertexBufferPtr stream_;
  uint32_t streamOffset_ = 0, streamStride_ = 0;
  IndexBufferPtr indices_;
  Caps caps_;
  // Created along with the device, so each DeviceBase has its own tracker.
  std::shared_ptr<DefaultPoolTracker> tracker_ = std::make_shared<DefaultPoolTracker>();
  // Brace order follows D3DDISPLAYMODE: width 1024, height 768, refresh 60 Hz, format X8R8G8B8.
  D3DDISPLAYMODE desktop_{1024, 768, 60, D3DFMT_X8R8G8B8};
  // Drops full-screen sizes the display cannot show; empty: every listed size.
  std::function<bool(uint32_t width, uint32_t height)> modeFilter_;
  Tally tally_;

 private:
  HRESULT CheckDrawable() const;
  bool hasDevice_ = false;
  D3DPRESENT_PARAMETERS params_;
  // Owning references: renderTarget_ is what CurrentTarget exposes and backBuffer_ is what
  // BackBufferSurface exposes.
  SurfacePtr backBuffer_, depth_, renderTarget_;
  bool inScene_ = false;
  int lostPasses_ = 0;
  bool needsReset_ = false;
};

}  // namespace plat::gfx
