/*
 * Implements the shared part of the device: it answers adapter queries from fixed tables, checks
 * every argument, keeps all render, stage, sampler, transform, light and binding state, and counts
 * work in tally_, then passes the remaining work to On* hooks such as OnCreateBackBuffer, OnDraw,
 * OnClear, OnPresent and OnStretchRect. Each setter calls OnStateChanged after it stores a value,
 * so a hook reads the stored state. CreateDevice must come first; Reset releases the device and
 * creates it again, and it refuses while the shared tracker counts live default-pool objects.
 * SimulateDeviceLoss sets flags that TestCooperativeLevel, Present and the draw calls read until
 * Reset clears them.
 */
#include "platform/gfx/DeviceBase.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/PixelFormat.h"

namespace plat::gfx {
namespace {

// Full-screen modes are emulated (a scaled full-screen window), so the list is ours and
// does not depend on what the display server lists.
constexpr uint32_t kModeSizes[][2] = {{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 960}};

// Formats that GetAdapterModeCount and EnumAdapterModes list modes for; any other format gets no
// modes.
bool IsModeFormat(D3DFORMAT f) { return f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5; }

// Formats accepted for plain textures and system-memory surfaces, when neither render-target nor
// depth usage is asked for.
bool IsTextureFormat(D3DFORMAT f) {
  return f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_A4R4G4B4 ||
         f == D3DFMT_A1R5G5B5 || f == D3DFMT_A8;
}
// A subset of the texture formats. CreateDevice also needs the back buffer format to be in this
// set.
bool IsRenderTargetFormat(D3DFORMAT f) {
  return f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5;
}
bool IsDepthFormat(D3DFORMAT f) { return f == D3DFMT_D24X8 || f == D3DFMT_D16; }

// The whole surface as a rectangle. StretchRect uses it when no rectangle is given.
RECT FullRect(const Surface& s) { return RECT{0, 0, static_cast<int32_t>(s.Width()), static_cast<int32_t>(s.Height())}; }
// Requires a non-empty rectangle within the surface, with right and bottom exclusive. For example,
// {0,0,640,480} fits a 640x480 surface, while {0,0,641,480} or {5,0,5,10} does not.
bool RectInside(const RECT& r, const Surface& s) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
         r.right <= static_cast<int32_t>(s.Width()) && r.bottom <= static_cast<int32_t>(s.Height());
}
// Only the back buffer or a level of a render-target texture can be drawn into or copied by
// StretchRect. Depth and system-memory surfaces never qualify.
bool IsTargetSurface(const Surface& s) {
  return s.GetKind() == Surface::Kind::BackBuffer ||
         (s.GetKind() == Surface::Kind::TextureLevel && s.OwnerTexture() && s.OwnerTexture()->IsRenderTarget());
}

}  // namespace

// Resets the state here so that every state array holds its defaults before any device exists.
DeviceBase::DeviceBase() : caps_(StandardCaps(4096)) { ResetStateToDefaults(); }
DeviceBase::~DeviceBase() = default;

// The defaults depend on params_, so CreateDevice must store its parameters before calling this.
// Then the depth test, viewport and scissor match the new back buffer.
void DeviceBase::ResetStateToDefaults() {
  // Every entry starts at zero, and only the entries whose default is not zero are set after it.
  rs_.fill(0);
  rs_[D3DRS_ZENABLE] = params_.EnableAutoDepthStencil ? 1 : 0;
  rs_[D3DRS_FILLMODE] = 3;
  rs_[D3DRS_SHADEMODE] = 2;
  rs_[D3DRS_ZWRITEENABLE] = 1;
  rs_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs_[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  // Float states are stored as their IEEE bit patterns in the uint32_t array.
  rs_[D3DRS_FOGEND] = 0x3F800000;  // 1.0f
  rs_[D3DRS_FOGDENSITY] = 0x3F800000;
  rs_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  rs_[D3DRS_CLIPPING] = 1;
  rs_[D3DRS_LIGHTING] = 1;
  rs_[D3DRS_COLORVERTEX] = 1;
  rs_[D3DRS_LOCALVIEWER] = 1;
  rs_[D3DRS_DIFFUSEMATERIALSOURCE] = 1;
  rs_[D3DRS_SPECULARMATERIALSOURCE] = 2;
  rs_[D3DRS_COLORWRITEENABLE] = 0xF;
  rs_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  rs_[D3DRS_POINTSIZE] = 0x3F800000;
  for (uint32_t s = 0; s < kMaxTextureStages; ++s) {
    auto& t = tss_[s];
    t.fill(0);
    // By default only stage 0 takes part: its colour is texture times current and its alpha is the
    // texture's. Every later stage is disabled.
    t[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // By default each stage reads the texture coordinate set with its own number.
    t[D3DTSS_TEXCOORDINDEX] = s;
    t[D3DTSS_COLORARG0] = t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    auto& p = ss_[s];
    p.fill(0);
    p[D3DSAMP_ADDRESSU] = p[D3DSAMP_ADDRESSV] = p[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    p[D3DSAMP_MAGFILTER] = p[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    p[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
    p[D3DSAMP_MAXANISOTROPY] = 1;
    // Unbinds the texture of each stage, so a reset also drops these references.
    textures_[s].reset();
  }
  world_ = view_ = projection_ = D3DMATRIX{};
  material_ = D3DMATERIAL9{};
  lights_.fill(D3DLIGHT9{});
  lightEnabled_.fill(false);
  fvf_ = 0;
  stream_.reset();
  streamOffset_ = streamStride_ = 0;
  indices_.reset();
  // The viewport and scissor cover the whole back buffer with depth range 0 to 1.
  viewport_ = D3DVIEWPORT9{0, 0, params_.BackBufferWidth, params_.BackBufferHeight, 0.0f, 1.0f};
  scissor_ = RECT{0, 0, static_cast<int32_t>(params_.BackBufferWidth), static_cast<int32_t>(params_.BackBufferHeight)};
  OnStateChanged();
}

HRESULT DeviceBase::GetAdapterIdentifier(uint32_t adapter, D3DADAPTER_IDENTIFIER9* out) {
  if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
  out->Driver = "null";
  out->Description = "null device";
  return D3D_OK;
}

HRESULT DeviceBase::GetAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE* out) {
  if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
  *out = desktop_;
  return D3D_OK;
}

uint32_t DeviceBase::GetAdapterModeCount(uint32_t adapter, D3DFORMAT format) {
  // The format is only checked for membership. Both mode formats give the same list of sizes.
  if (adapter != 0 || !IsModeFormat(format)) return 0;
  uint32_t n = 0;
  // Each size counts once when no filter is set or the filter accepts it. The bool adds as 0 or 1.
  for (const auto& m : kModeSizes) n += !modeFilter_ || modeFilter_(m[0], m[1]);
  return n;
}

HRESULT DeviceBase::EnumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode, D3DDISPLAYMODE* out) {
  if (!out || adapter != 0 || !IsModeFormat(format)) return D3DERR_INVALIDCALL;
  for (const auto& m : kModeSizes) {
    if (modeFilter_ && !modeFilter_(m[0], m[1])) continue;
    // Counts down over the filtered sizes only, so the indices match GetAdapterModeCount. For
    // example, if the filter rejects 320x240, mode 0 gives 640x480 and mode 3 gives 1280x960. Mode
    // 4 and above fall through to the error.
    if (mode-- == 0) {
      *out = D3DDISPLAYMODE{m[0], m[1], 60, format};
      return D3D_OK;
    }
  }
  return D3DERR_INVALIDCALL;
}

HRESULT DeviceBase::GetAdapterCaps(uint32_t adapter, D3DDEVTYPE, Caps* out) {
  if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
  *out = caps_;
  return D3D_OK;
}

HRESULT DeviceBase::CheckDeviceFormat(uint32_t adapter, D3DDEVTYPE, D3DFORMAT, uint32_t usage, D3DRESOURCETYPE rtype,
                                      D3DFORMAT f) {
  if (adapter != 0) return D3DERR_INVALIDCALL;
  bool ok = false;
  // Depth-stencil usage is checked before render-target usage. Without either, only texture and
  // surface resource types can pass. The adapter format is not consulted.
  if (usage & D3DUSAGE_DEPTHSTENCIL)
    ok = IsDepthFormat(f);
  else if (usage & D3DUSAGE_RENDERTARGET)
    ok = IsRenderTargetFormat(f);
  else
    ok = rtype == D3DRTYPE_TEXTURE || rtype == D3DRTYPE_SURFACE ? IsTextureFormat(f) : false;
  return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT DeviceBase::CheckDepthStencilMatch(uint32_t adapter, D3DDEVTYPE, D3DFORMAT, D3DFORMAT rt, D3DFORMAT depth) {
  if (adapter != 0) return D3DERR_INVALIDCALL;
  return IsRenderTargetFormat(rt) && IsDepthFormat(depth) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT DeviceBase::CreateDevice(uint32_t adapter, D3DDEVTYPE, uint32_t, D3DPRESENT_PARAMETERS* p) {
  // Only one device can exist. A second CreateDevice without ReleaseDevice fails.
  if (adapter != 0 || !p || hasDevice_) return D3DERR_INVALIDCALL;
  if (p->BackBufferWidth == 0 || p->BackBufferHeight == 0 || p->BackBufferWidth > 8192 || p->BackBufferHeight > 8192)
    return D3DERR_INVALIDCALL;
  // The caller's parameters are rewritten in place. Reset relies on this to return the chosen
  // format and count.
  if (p->BackBufferFormat == D3DFMT_UNKNOWN) p->BackBufferFormat = desktop_.Format;
  // A window takes the desktop's format; 15-bit and unknown desktops get the nearest we draw.
  if (p->Windowed && p->BackBufferFormat == D3DFMT_X1R5G5B5) p->BackBufferFormat = D3DFMT_R5G6B5;
  if (p->Windowed && p->BackBufferFormat == D3DFMT_UNKNOWN) p->BackBufferFormat = D3DFMT_X8R8G8B8;
  // A full-screen X1R5G5B5 request is not converted, so it fails here with D3DERR_NOTAVAILABLE.
  if (!IsRenderTargetFormat(p->BackBufferFormat)) return D3DERR_NOTAVAILABLE;
  if (p->EnableAutoDepthStencil && !IsDepthFormat(p->AutoDepthStencilFormat)) return D3DERR_NOTAVAILABLE;
  if (p->BackBufferCount == 0) p->BackBufferCount = 1;
  params_ = *p;
  // The backend prepares its back buffer before any surface object exists. If the hook fails,
  // hasDevice_ stays false.
  HRESULT hr = OnCreateBackBuffer(params_);
  if (Failed(hr)) return hr;
  backBuffer_ = std::make_shared<Surface>(Surface::Kind::BackBuffer, p->BackBufferWidth, p->BackBufferHeight,
                                          p->BackBufferFormat);
  if (p->EnableAutoDepthStencil)
    depth_ = std::make_shared<Surface>(Surface::Kind::DepthStencil, p->BackBufferWidth, p->BackBufferHeight,
                                       p->AutoDepthStencilFormat);
  hasDevice_ = true;
  // Drawing starts into the back buffer, and loss flags and scene nesting start cleared.
  renderTarget_ = backBuffer_;
  lostPasses_ = 0;
  needsReset_ = false;
  inScene_ = false;
  ResetStateToDefaults();
  return D3D_OK;
}

void DeviceBase::ReleaseDevice() {
  // Calling this again after release has no effect. Bindings are dropped first so that no surface
  // or buffer stays referenced through device state. Render and stage states are kept until the
  // next ResetStateToDefaults.
  if (!hasDevice_) return;
  textures_.fill(nullptr);
  stream_.reset();
  indices_.reset();
  renderTarget_.reset();
  backBuffer_.reset();
  depth_.reset();
  OnReleaseBackBuffer();
  hasDevice_ = false;
}

HRESULT DeviceBase::Reset(D3DPRESENT_PARAMETERS* p) {
  if (!hasDevice_ || !p) return D3DERR_INVALIDCALL;
  // As with the original API, every default-pool object must be released first.
  if (tracker_->live > 0) return D3DERR_INVALIDCALL;
  // Works on a copy so that the caller's parameters change only when re-creation succeeds.
  D3DPRESENT_PARAMETERS copy = *p;
  ReleaseDevice();
  HRESULT hr = CreateDevice(0, D3DDEVTYPE_HAL, 0, &copy);
  if (Succeeded(hr)) *p = copy;
  return hr;
}

HRESULT DeviceBase::TestCooperativeLevel() {
  if (!hasDevice_) return D3DERR_INVALIDCALL;
  // After SimulateDeviceLoss(2), the calls return LOST, LOST, and then NOTRESET until Reset. Reset
  // calls CreateDevice, which clears needsReset_.
  if (lostPasses_ > 0) {
    --lostPasses_;
    return D3DERR_DEVICELOST;
  }
  return needsReset_ ? D3DERR_DEVICENOTRESET : D3D_OK;
}

void DeviceBase::SimulateDeviceLoss(int lostPasses) {
  // Negative counts act as zero. The device then reports NOTRESET at once.
  lostPasses_ = std::max(0, lostPasses);
  needsReset_ = true;
}

// CreateTexture reads caps_ for its size limit, so the override also changes which sizes it
// accepts.
void DeviceBase::OverrideTextureCaps(uint32_t textureCaps, uint32_t maxTextureSize) {
  caps_.TextureCaps = textureCaps;
  caps_.MaxTextureWidth = caps_.MaxTextureHeight = maxTextureSize;
}

HRESULT DeviceBase::GetDeviceCaps(Caps* out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = caps_;
  return D3D_OK;
}

// A fixed 256 MiB, whatever has been allocated.
uint32_t DeviceBase::GetAvailableTextureMem() { return 256u * 1048576u; }

// Gates Present and all draws. It reports lost for as long as a reset is pending, even after
// TestCooperativeLevel has run out of lost passes.
HRESULT DeviceBase::CheckDrawable() const {
  if (!hasDevice_) return D3DERR_INVALIDCALL;
  return needsReset_ ? D3DERR_DEVICELOST : D3D_OK;
}

HRESULT DeviceBase::Present() {
  if (HRESULT hr = CheckDrawable(); Failed(hr)) return hr;
  ++tally_.presents;
  return OnPresent();
}

HRESULT DeviceBase::BeginScene() {
  // Nested BeginScene calls and unmatched EndScene calls are rejected.
  if (!hasDevice_ || inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT DeviceBase::EndScene() {
  if (!hasDevice_ || !inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT DeviceBase::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z,
                          uint32_t stencil) {
  // A nonzero count needs a rectangle array, and a count of zero needs none.
  if (!hasDevice_ || (count && !rects)) return D3DERR_INVALIDCALL;
  // Clearing depth or stencil needs the automatic depth buffer.
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth_) return D3DERR_INVALIDCALL;
  ++tally_.clears;
  return OnClear(count, rects, flags, color, z, stencil);
}

HRESULT DeviceBase::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  if (state >= kRenderStateCount) return D3DERR_INVALIDCALL;
  // The hook runs only when a value really changes, so setting the same value again costs nothing.
  if (rs_[state] != value) {
    rs_[state] = value;
    OnStateChanged();
  }
  return D3D_OK;
}
uint32_t DeviceBase::GetRenderState(D3DRENDERSTATETYPE state) const { return state < kRenderStateCount ? rs_[state] : 0; }

HRESULT DeviceBase::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
  if (stage >= kMaxTextureStages || type >= kTextureStageStateCount) return D3DERR_INVALIDCALL;
  if (tss_[stage][type] != value) {
    tss_[stage][type] = value;
    OnStateChanged();
  }
  return D3D_OK;
}
uint32_t DeviceBase::GetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type) const {
  return stage < kMaxTextureStages && type < kTextureStageStateCount ? tss_[stage][type] : 0;
}

HRESULT DeviceBase::SetSamplerState(uint32_t s, D3DSAMPLERSTATETYPE type, uint32_t value) {
  if (s >= kMaxTextureStages || type >= kSamplerStateCount) return D3DERR_INVALIDCALL;
  if (ss_[s][type] != value) {
    ss_[s][type] = value;
    OnStateChanged();
  }
  return D3D_OK;
}
uint32_t DeviceBase::GetSamplerState(uint32_t s, D3DSAMPLERSTATETYPE type) const {
  return s < kMaxTextureStages && type < kSamplerStateCount ? ss_[s][type] : 0;
}

HRESULT DeviceBase::SetTexture(uint32_t stage, const TexturePtr& texture) {
  if (stage >= kMaxTextureStages) return D3DERR_INVALIDCALL;
  // Compares pointers, so binding the same texture again does not notify the backend.
  if (textures_[stage] != texture) {
    textures_[stage] = texture;
    OnStateChanged();
  }
  return D3D_OK;
}

HRESULT DeviceBase::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX& m) {
  switch (state) {
    case D3DTS_WORLD: world_ = m; break;
    case D3DTS_VIEW: view_ = m; break;
    case D3DTS_PROJECTION: projection_ = m; break;
    default:
      // Accepts the eight texture-transform slots. Any other unlisted state is rejected before
      // OnStateChanged.
      if (state < D3DTS_TEXTURE0 || state >= D3DTS_TEXTURE0 + 8) return D3DERR_INVALIDCALL;
      break;  // texture transforms are accepted and not used (flags stay disabled)
  }
  OnStateChanged();
  return D3D_OK;
}

HRESULT DeviceBase::SetViewport(const D3DVIEWPORT9& vp) {
  // The viewport must fit the current render target. For example, on a 640x480 target, X=600 with
  // Width=40 fits, and Width=41 fails.
  if (!renderTarget_ || vp.Width == 0 || vp.Height == 0 || vp.X + vp.Width > renderTarget_->Width() ||
      vp.Y + vp.Height > renderTarget_->Height())
    return D3DERR_INVALIDCALL;
  viewport_ = vp;
  OnStateChanged();
  return D3D_OK;
}

HRESULT DeviceBase::GetViewport(D3DVIEWPORT9* out) const {
  if (!out) return D3DERR_INVALIDCALL;
  *out = viewport_;
  return D3D_OK;
}

HRESULT DeviceBase::SetScissorRect(const RECT& r) {
  // An empty rectangle is accepted. The rectangle is not clipped to the render target here.
  if (r.left < 0 || r.top < 0 || r.right < r.left || r.bottom < r.top) return D3DERR_INVALIDCALL;
  scissor_ = r;
  OnStateChanged();
  return D3D_OK;
}

HRESULT DeviceBase::GetScissorRect(RECT* out) const {
  if (!out) return D3DERR_INVALIDCALL;
  *out = scissor_;
  return D3D_OK;
}

HRESULT DeviceBase::SetMaterial(const D3DMATERIAL9& m) {
  material_ = m;
  OnStateChanged();
  return D3D_OK;
}

HRESULT DeviceBase::SetLight(uint32_t index, const D3DLIGHT9& light) {
  if (index >= lights_.size()) return D3DERR_INVALIDCALL;
  lights_[index] = light;
  OnStateChanged();
  return D3D_OK;
}

HRESULT DeviceBase::LightEnable(uint32_t index, bool enable) {
  if (index >= lights_.size()) return D3DERR_INVALIDCALL;
  lightEnabled_[index] = enable;
  OnStateChanged();
  return D3D_OK;
}

HRESULT DeviceBase::SetFVF(uint32_t fvf) {
  fvf_ = fvf;
  OnStateChanged();
  return D3D_OK;
}

HRESULT DeviceBase::SetStreamSource(uint32_t stream, const VertexBufferPtr& vb, uint32_t offset, uint32_t stride) {
  // Only stream 0 exists. The offset and stride are stored unchecked and are validated at draw
  // time.
  if (stream != 0) return D3DERR_INVALIDCALL;
  stream_ = vb;
  streamOffset_ = offset;
  streamStride_ = stride;
  return D3D_OK;
}

HRESULT DeviceBase::SetIndices(const IndexBufferPtr& ib) {
  indices_ = ib;
  return D3D_OK;
}

HRESULT DeviceBase::DrawPrimitive(D3DPRIMITIVETYPE type, uint32_t startVertex, uint32_t primCount) {
  if (HRESULT hr = CheckDrawable(); Failed(hr)) return hr;
  if (!stream_ || streamStride_ == 0 || primCount == 0) return D3DERR_INVALIDCALL;
  DrawCall d;
  d.type = type;
  d.primCount = primCount;
  d.vertexCount = VertexCountFor(type, primCount);
  // Computed in 64 bits to avoid 32-bit overflow. For example, with offset 0, startVertex 4, 6
  // vertices and stride 20, the end is 200, so the buffer needs at least 200 bytes.
  const uint64_t end = streamOffset_ + (static_cast<uint64_t>(startVertex) + d.vertexCount) * streamStride_;
  if (end > stream_->Length()) return D3DERR_INVALIDCALL;
  d.fvf = fvf_;
  d.stride = streamStride_;
  d.vb = stream_.get();
  d.vbOffset = streamOffset_;
  d.startVertex = startVertex;
  ++tally_.draws;
  return OnDraw(d);
}

HRESULT DeviceBase::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, int32_t baseVertexIndex, uint32_t, uint32_t,
                                         uint32_t startIndex, uint32_t primCount) {
  if (HRESULT hr = CheckDrawable(); Failed(hr)) return hr;
  if (!stream_ || !indices_ || streamStride_ == 0 || primCount == 0) return D3DERR_INVALIDCALL;
  DrawCall d;
  d.type = type;
  d.primCount = primCount;
  d.vertexCount = VertexCountFor(type, primCount);
  // Any index format other than 32-bit counts as 16-bit. CreateIndexBuffer allows only these two
  // formats.
  const uint32_t indexSize = indices_->Format() == D3DFMT_INDEX32 ? 4 : 2;
  // Only the index range is checked. The vertex range the indices reach is not checked here.
  if ((static_cast<uint64_t>(startIndex) + d.vertexCount) * indexSize > indices_->Length()) return D3DERR_INVALIDCALL;
  d.fvf = fvf_;
  d.stride = streamStride_;
  d.vb = stream_.get();
  d.vbOffset = streamOffset_;
  d.ib = indices_.get();
  d.baseVertex = baseVertexIndex;
  d.startIndex = startIndex;
  ++tally_.draws;
  return OnDraw(d);
}

HRESULT DeviceBase::DrawPrimitiveUP(D3DPRIMITIVETYPE type, uint32_t primCount, const void* vertices, uint32_t stride) {
  if (HRESULT hr = CheckDrawable(); Failed(hr)) return hr;
  if (!vertices || stride == 0 || primCount == 0) return D3DERR_INVALIDCALL;
  DrawCall d;
  d.type = type;
  d.primCount = primCount;
  d.vertexCount = VertexCountFor(type, primCount);
  d.fvf = fvf_;
  d.stride = stride;
  d.userVertices = vertices;
  // As with the original API, drawing from user memory unbinds the stream.
  stream_.reset();
  ++tally_.draws;
  // Counts the bytes that this call passes from user memory.
  tally_.uploadBytes += static_cast<uint64_t>(d.vertexCount) * stride;
  return OnDraw(d);
}

HRESULT DeviceBase::GetBackBuffer(uint32_t swapChain, uint32_t index, SurfacePtr* out) {
  if (swapChain != 0 || index != 0 || !out || !backBuffer_) return D3DERR_INVALIDCALL;
  *out = backBuffer_;
  return D3D_OK;
}

HRESULT DeviceBase::GetDepthStencilSurface(SurfacePtr* out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = depth_;
  // The output is written even without a depth buffer, and it is null in that case.
  return depth_ ? D3D_OK : D3DERR_NOTFOUND;
}

HRESULT DeviceBase::SetRenderTarget(uint32_t index, const SurfacePtr& target) {
  if (index != 0 || !target || !IsTargetSurface(*target)) return D3DERR_INVALIDCALL;
  // Only a change of surface counts as a switch. The viewport and scissor reset to the whole
  // target either way.
  if (target != renderTarget_) ++tally_.targetSwitches;
  renderTarget_ = target;
  viewport_ = D3DVIEWPORT9{0, 0, target->Width(), target->Height(), 0.0f, 1.0f};
  scissor_ = RECT{0, 0, static_cast<int32_t>(target->Width()), static_cast<int32_t>(target->Height())};
  OnStateChanged();
  return D3D_OK;
}

HRESULT DeviceBase::GetRenderTarget(uint32_t index, SurfacePtr* out) {
  if (index != 0 || !out || !renderTarget_) return D3DERR_INVALIDCALL;
  *out = renderTarget_;
  return D3D_OK;
}

HRESULT DeviceBase::GetRenderTargetData(const SurfacePtr& rt, const SurfacePtr& dest) {
  // Reads back only into a system-memory surface of the same size and format as the source.
  if (!hasDevice_ || !rt || !dest || !IsTargetSurface(*rt) || dest->GetKind() != Surface::Kind::SystemMemory ||
      rt->Width() != dest->Width() || rt->Height() != dest->Height() || rt->Format() != dest->Format())
    return D3DERR_INVALIDCALL;
  ++tally_.readBacks;
  return OnGetRenderTargetData(*rt, *dest);
}

// The default hook has no GPU contents to read, so it returns black, all zero bytes.
HRESULT DeviceBase::OnGetRenderTargetData(Surface&, Surface& dest) {
  std::fill(dest.Pixels().begin(), dest.Pixels().end(), 0);
  return D3D_OK;
}

HRESULT DeviceBase::StretchRect(const SurfacePtr& src, const RECT* srcRect, const SurfacePtr& dst, const RECT* dstRect,
                                D3DTEXTUREFILTERTYPE filter) {
  if (!hasDevice_ || !src || !dst || !IsTargetSurface(*src) || !IsTargetSurface(*dst)) return D3DERR_INVALIDCALL;
  const RECT s = srcRect ? *srcRect : FullRect(*src);
  const RECT d = dstRect ? *dstRect : FullRect(*dst);
  // A surface cannot be copied onto itself, even into a separate rectangle.
  if (!RectInside(s, *src) || !RectInside(d, *dst) || src == dst) return D3DERR_INVALIDCALL;
  ++tally_.copies;
  return OnStretchRect(*src, s, *dst, d, filter);
}

HRESULT DeviceBase::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format,
                                  D3DPOOL pool, TexturePtr* out) {
  if (!out) return D3DERR_INVALIDCALL;
  // Clears the output first, so every failed call leaves it null.
  out->reset();
  if (!hasDevice_ || width == 0 || height == 0 || width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight)
    return D3DERR_INVALIDCALL;
  const bool rt = (usage & D3DUSAGE_RENDERTARGET) != 0;
  // Render-target textures must be in the default pool, so they count against Reset.
  if (rt && pool != D3DPOOL_DEFAULT) return D3DERR_INVALIDCALL;
  // Reuses the format table with the texture's own usage, and reports any failure as a wrong
  // texture format.
  if (Failed(CheckDeviceFormat(0, D3DDEVTYPE_HAL, params_.BackBufferFormat, usage, D3DRTYPE_TEXTURE, format)))
    return D3DERR_WRONGTEXTUREFORMAT;
  auto t = std::make_shared<Texture>(width, height, levels, usage, format, pool, tracker_);
  if (HRESULT hr = OnCreateTexture(*t); Failed(hr)) return hr;
  *out = std::move(t);
  return D3D_OK;
}

HRESULT DeviceBase::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                       VertexBufferPtr* out) {
  if (!out) return D3DERR_INVALIDCALL;
  out->reset();
  // Buffers are limited to 64 MiB.
  if (!hasDevice_ || length == 0 || length > (64u << 20)) return D3DERR_INVALIDCALL;
  auto b = std::make_shared<VertexBuffer>(length, usage, fvf, pool, tracker_);
  if (HRESULT hr = OnCreateBuffer(*b, false); Failed(hr)) return hr;
  *out = std::move(b);
  return D3D_OK;
}

HRESULT DeviceBase::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                                      IndexBufferPtr* out) {
  if (!out) return D3DERR_INVALIDCALL;
  out->reset();
  if (!hasDevice_ || length == 0 || length > (64u << 20) || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  auto b = std::make_shared<IndexBuffer>(length, usage, format, pool, tracker_);
  if (HRESULT hr = OnCreateBuffer(*b, true); Failed(hr)) return hr;
  *out = std::move(b);
  return D3D_OK;
}

HRESULT DeviceBase::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT format, D3DPOOL pool,
                                                SurfacePtr* out) {
  // Needs no device and does not count toward the tracker. BytesPerPixel returning 0 marks a
  // format it cannot store.
  if (!out || pool != D3DPOOL_SYSTEMMEM || width == 0 || height == 0 || width > 8192 || height > 8192 ||
      BytesPerPixel(format) == 0)
    return D3DERR_INVALIDCALL;
  *out = std::make_shared<Surface>(Surface::Kind::SystemMemory, width, height, format);
  return D3D_OK;
}

}  // namespace plat::gfx
