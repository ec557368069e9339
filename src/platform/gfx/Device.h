#pragma once
// A Direct3D-9-shaped graphics device. The game's device layer and everything drawing
// through it use only this interface; GlDevice draws with OpenGL, NullDevice keeps the same
// resources and state without a GPU, RecordingDevice also logs what was drawn.
//
// Conventions kept from the original API: pre-transformed vertices are in pixels with pixel
// centres on integer coordinates; every render target and the back buffer have row 0 at the
// top; matrices are row-vector (p' = p x M); ARGB colours; all enum values as in D3DTypes.h.
//
// Every texture, buffer and system-memory surface keeps a CPU copy of its contents: locks
// return pointers into it and unlocking uploads the changed part. Render-target contents live
// on the device only and are read with GetRenderTargetData.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Caps.h"
#include "platform/gfx/D3DTypes.h"

namespace plat::gfx {

class Texture;

// Counts the live default-pool objects of a device; Reset refuses while any is alive.
struct DefaultPoolTracker {
  int live = 0;
};

// Whatever a backend attaches to a resource (GL objects); freed with the resource.
struct BackendObject {
  virtual ~BackendObject() = default;
};

class Resource {
 public:
  virtual ~Resource() = default;
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;
  // A number unique among all resources of the process (for logs and recordings).
  uint32_t Serial() const { return serial_; }
  std::unique_ptr<BackendObject> backend;

 protected:
  Resource();

 private:
  uint32_t serial_;
};

class Surface : public Resource {
 public:
  enum class Kind { BackBuffer, TextureLevel, SystemMemory, DepthStencil };
  Surface(Kind kind, uint32_t width, uint32_t height, D3DFORMAT format, std::shared_ptr<Texture> owner = nullptr);
  Kind GetKind() const { return kind_; }
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  D3DFORMAT Format() const { return format_; }
  // The texture whose level this surface is (TextureLevel only).
  Texture* OwnerTexture() const { return owner_.get(); }
  // System-memory surfaces only: rows top first.
  HRESULT LockRect(D3DLOCKED_RECT* out, const RECT* rect, uint32_t flags);
  HRESULT UnlockRect();
  std::vector<uint8_t>& Pixels() { return pixels_; }
  uint32_t Pitch() const { return pitch_; }

 private:
  Kind kind_;
  uint32_t width_, height_;
  D3DFORMAT format_;
  std::shared_ptr<Texture> owner_;
  std::vector<uint8_t> pixels_;
  uint32_t pitch_ = 0;
  bool locked_ = false;
};
using SurfacePtr = std::shared_ptr<Surface>;

class Texture : public Resource, public std::enable_shared_from_this<Texture> {
 public:
  Texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
          std::shared_ptr<DefaultPoolTracker> tracker);
  ~Texture() override;
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }
  uint32_t Levels() const { return levels_; }
  uint32_t Usage() const { return usage_; }
  D3DFORMAT Format() const { return format_; }
  D3DPOOL Pool() const { return pool_; }
  bool IsRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }

  // Level 0 only (the only level the game fills). Render targets cannot be locked.
  HRESULT LockRect(uint32_t level, D3DLOCKED_RECT* out, const RECT* rect, uint32_t flags);
  HRESULT UnlockRect(uint32_t level);
  SurfacePtr GetSurfaceLevel(uint32_t level);

  // The CPU copy of level 0, rows top first, Pitch() bytes per row.
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  uint32_t Pitch() const { return pitch_; }
  // Whether every texel samples fully opaque: always for formats without alpha, never for a
  // render target with alpha (its texels live on the device), else read off the CPU copy.
  bool Opaque() const;
  // Backends: set when the device copy must be refreshed from the CPU copy.
  bool dirty = true;
  RECT dirtyRect{};

 private:
  uint32_t width_, height_, levels_, usage_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  std::shared_ptr<DefaultPoolTracker> tracker_;
  std::vector<uint8_t> pixels_;
  uint32_t pitch_ = 0;
  bool locked_ = false;
  RECT lockedRect_{};
  bool lockedReadOnly_ = false;
  mutable int8_t opaque_ = -1;  // -1: not yet read off the pixels since the last write
};
using TexturePtr = std::shared_ptr<Texture>;

// Vertex and index buffers share their storage rules.
class Buffer : public Resource {
 public:
  Buffer(uint32_t length, uint32_t usage, D3DPOOL pool, std::shared_ptr<DefaultPoolTracker> tracker);
  ~Buffer() override;
  uint32_t Length() const { return static_cast<uint32_t>(bytes_.size()); }
  uint32_t Usage() const { return usage_; }
  D3DPOOL Pool() const { return pool_; }
  // sizeToLock 0 locks from offset to the end.
  HRESULT Lock(uint32_t offsetToLock, uint32_t sizeToLock, void** out, uint32_t flags);
  HRESULT Unlock();
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  // Backends: byte range changed since the last upload (empty when clean).
  uint32_t dirtyBegin = 0, dirtyEnd = 0;

 private:
  std::vector<uint8_t> bytes_;
  uint32_t usage_;
  D3DPOOL pool_;
  std::shared_ptr<DefaultPoolTracker> tracker_;
  bool locked_ = false;
  uint32_t lockBegin_ = 0, lockEnd_ = 0;
  bool lockReadOnly_ = false;
};

class VertexBuffer : public Buffer {
 public:
  VertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool, std::shared_ptr<DefaultPoolTracker> t)
      : Buffer(length, usage, pool, std::move(t)), fvf_(fvf) {}
  uint32_t Fvf() const { return fvf_; }

 private:
  uint32_t fvf_;
};
using VertexBufferPtr = std::shared_ptr<VertexBuffer>;

class IndexBuffer : public Buffer {
 public:
  IndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool, std::shared_ptr<DefaultPoolTracker> t)
      : Buffer(length, usage, pool, std::move(t)), format_(format) {}
  D3DFORMAT Format() const { return format_; }

 private:
  D3DFORMAT format_;
};
using IndexBufferPtr = std::shared_ptr<IndexBuffer>;

// Size in bytes of one vertex of the given flexible vertex format.
uint32_t FvfStride(uint32_t fvf);
// Number of vertices (or indices) used by primCount primitives of the given type.
uint32_t VertexCountFor(D3DPRIMITIVETYPE type, uint32_t primCount);

class Device {
 public:
  virtual ~Device() = default;

  // --- The adapter (what the original API's top-level object answers). Adapter 0 only.
  virtual HRESULT GetAdapterIdentifier(uint32_t adapter, D3DADAPTER_IDENTIFIER9* out) = 0;
  virtual HRESULT GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) = 0;
  virtual uint32_t GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) = 0;
  virtual HRESULT EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode, D3DDISPLAYMODE* out) = 0;
  virtual HRESULT GetAdapterCaps(uint32_t adapter, D3DDEVTYPE type, Caps* out) = 0;
  virtual HRESULT CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, uint32_t usage,
                                    D3DRESOURCETYPE rtype, D3DFORMAT checkFormat) = 0;
  virtual HRESULT CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                         D3DFORMAT renderTargetFormat, D3DFORMAT depthFormat) = 0;

  // --- Device life. CreateDevice makes the back buffer (and depth buffer) the parameters ask
  // for; ReleaseDevice drops them. Only one device exists at a time.
  virtual HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, uint32_t behaviourFlags,
                               D3DPRESENT_PARAMETERS* params) = 0;
  virtual void ReleaseDevice() = 0;
  virtual bool HasDevice() const = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual HRESULT GetDeviceCaps(Caps* out) = 0;
  virtual uint32_t GetAvailableTextureMem() = 0;

  // --- Frame.
  virtual HRESULT Present() = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                        uint32_t stencil) = 0;

  // --- State.
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(D3DRENDERSTATETYPE state) const = 0;
  virtual HRESULT SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) = 0;
  virtual uint32_t GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const = 0;
  virtual HRESULT SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) = 0;
  virtual uint32_t GetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type) const = 0;
  virtual HRESULT SetTexture(uint32_t stage, const TexturePtr& texture) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT9& viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT9* out) const = 0;
  // The rectangle drawing keeps to while D3DRS_SCISSORTESTENABLE is on; setting a render
  // target resets it to the whole target.
  virtual HRESULT SetScissorRect(const RECT& rect) = 0;
  virtual HRESULT GetScissorRect(RECT* out) const = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL9& material) = 0;
  virtual HRESULT SetLight(uint32_t index, const D3DLIGHT9& light) = 0;
  virtual HRESULT LightEnable(uint32_t index, bool enable) = 0;

  // --- Geometry.
  virtual HRESULT SetFVF(uint32_t fvf) = 0;
  virtual HRESULT SetStreamSource(uint32_t stream, const VertexBufferPtr& vb, uint32_t offsetBytes, uint32_t stride) = 0;
  virtual HRESULT SetIndices(const IndexBufferPtr& ib) = 0;
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primCount) = 0;
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertexIndex, uint32_t minVertexIndex,
                                       uint32_t numVertices, uint32_t startIndex, uint32_t primCount) = 0;
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primCount, const void* vertices, uint32_t stride) = 0;

  // --- Targets and copies.
  virtual HRESULT GetBackBuffer(uint32_t swapChain, uint32_t index, SurfacePtr* out) = 0;
  virtual HRESULT GetDepthStencilSurface(SurfacePtr* out) = 0;
  virtual HRESULT SetRenderTarget(uint32_t index, const SurfacePtr& target) = 0;
  virtual HRESULT GetRenderTarget(uint32_t index, SurfacePtr* out) = 0;
  virtual HRESULT GetRenderTargetData(const SurfacePtr& renderTarget, const SurfacePtr& destSystemMemory) = 0;
  virtual HRESULT StretchRect(const SurfacePtr& source, const RECT* sourceRect, const SurfacePtr& dest,
                              const RECT* destRect, D3DTEXTUREFILTERTYPE filter) = 0;

  // --- Resources.
  virtual HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                                D3DPOOL pool, TexturePtr* out) = 0;
  virtual HRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                     VertexBufferPtr* out) = 0;
  virtual HRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                    IndexBufferPtr* out) = 0;
  virtual HRESULT CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DPOOL pool,
                                              SurfacePtr* out) = 0;

  // --- Tests: make TestCooperativeLevel report a lost device for `lostPasses` calls, then
  // "not reset" until Reset is called, as a real device loss does.
  virtual void SimulateDeviceLoss(int lostPasses) = 0;
  // --- Tests: override the texture caps (power-of-two, square-only) and the size limit.
  virtual void OverrideTextureCaps(uint32_t textureCaps, uint32_t maxTextureSize) = 0;
};

// The null device: same caps, formats, modes and resources as the GL device, no drawing.
std::unique_ptr<Device> CreateNullDevice();

}  // namespace plat::gfx
