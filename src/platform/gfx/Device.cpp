/*
 * Implements the CPU-side device resources and helpers. Every Resource takes a serial from a
 * shared atomic counter. Textures, system-memory surfaces and buffers keep their bytes in vectors,
 * and a lock hands out a pointer into them. After a writable lock, unlocking widens a dirty
 * rectangle or byte range; for textures it also clears the cached opacity and bumps a global write
 * counter. Default-pool textures and buffers count themselves in a shared tracker while they live.
 */
#include "platform/gfx/Device.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/gfx/DeviceBase.h"
#include "platform/gfx/PixelFormat.h"

namespace plat::gfx {
namespace {
std::atomic<uint32_t> g_nextSerial{1};

// Null means the whole surface. A given rectangle is not clipped but rejected when it is empty or
// reaches outside; for example, {0,0,w+1,h} fails.
bool ClipRect(const RECT* rect, uint32_t w, uint32_t h, RECT& out) {
  out = rect ? *rect : RECT{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)};
  return out.left >= 0 && out.top >= 0 && out.left < out.right && out.top < out.bottom &&
         out.right <= static_cast<int32_t>(w) && out.bottom <= static_cast<int32_t>(h);
}
}  // namespace

std::string HResultName(HRESULT hr) {
  struct Name {
    HRESULT hr;
    const char* name;
  };
  static const Name kNames[] = {
      {D3D_OK, "D3D_OK"},
      {D3DERR_WRONGTEXTUREFORMAT, "D3DERR_WRONGTEXTUREFORMAT"},
      {D3DERR_UNSUPPORTEDCOLOROPERATION, "D3DERR_UNSUPPORTEDCOLOROPERATION"},
      {D3DERR_UNSUPPORTEDCOLORARG, "D3DERR_UNSUPPORTEDCOLORARG"},
      {D3DERR_UNSUPPORTEDALPHAOPERATION, "D3DERR_UNSUPPORTEDALPHAOPERATION"},
      {D3DERR_UNSUPPORTEDALPHAARG, "D3DERR_UNSUPPORTEDALPHAARG"},
      {D3DERR_TOOMANYOPERATIONS, "D3DERR_TOOMANYOPERATIONS"},
      {D3DERR_CONFLICTINGTEXTUREFILTER, "D3DERR_CONFLICTINGTEXTUREFILTER"},
      {D3DERR_UNSUPPORTEDFACTORVALUE, "D3DERR_UNSUPPORTEDFACTORVALUE"},
      {D3DERR_CONFLICTINGRENDERSTATE, "D3DERR_CONFLICTINGRENDERSTATE"},
      {D3DERR_UNSUPPORTEDTEXTUREFILTER, "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
      {D3DERR_CONFLICTINGTEXTUREPALETTE, "D3DERR_CONFLICTINGTEXTUREPALETTE"},
      {D3DERR_DRIVERINTERNALERROR, "D3DERR_DRIVERINTERNALERROR"},
      {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
      {D3DERR_MOREDATA, "D3DERR_MOREDATA"},
      {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
      {D3DERR_DEVICENOTRESET, "D3DERR_DEVICENOTRESET"},
      {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
      {D3DERR_OUTOFVIDEOMEMORY, "D3DERR_OUTOFVIDEOMEMORY"},
      {D3DERR_INVALIDDEVICE, "D3DERR_INVALIDDEVICE"},
      {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
      {D3DERR_DRIVERINVALIDCALL, "D3DERR_DRIVERINVALIDCALL"},
      {D3DERR_WASSTILLDRAWING, "D3DERR_WASSTILLDRAWING"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
      {E_FAIL, "E_FAIL"},
      {E_INVALIDARG, "E_INVALIDARG"},
      {E_NOTIMPL, "E_NOTIMPL"},
  };
  for (const Name& n : kNames)
    if (n.hr == hr) return n.name;
  char buf[40];
  // Codes not in the table print as this prefix followed by the code as eight hex digits.
  std::snprintf(buf, sizeof buf, "UNKNOWN ERROR ... $%.8x", static_cast<uint32_t>(hr));
  return buf;
}

Caps StandardCaps(uint32_t maxTextureSize) {
  Caps c;
  c.DeviceType = D3DDEVTYPE_HAL;
  c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
  c.PrimitiveMiscCaps = D3DPMISCCAPS_BLENDOP;
  c.TextureCaps = D3DPTEXTURECAPS_ALPHA;
  c.TextureOpCaps = D3DTEXOPCAPS_MODULATE | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_BUMPENVMAP |
                    D3DTEXOPCAPS_BUMPENVMAPLUMINANCE;
  // Requested sizes over 4096 are held to 4096; smaller ones pass through unchanged.
  c.MaxTextureWidth = c.MaxTextureHeight = std::min<uint32_t>(maxTextureSize, 4096);
  c.MaxTextureBlendStages = c.MaxSimultaneousTextures = 8;
  c.MaxActiveLights = 8;
  c.MaxStreams = 1;
  c.MaxPrimitiveCount = 0xFFFFF;
  c.MaxVertexIndex = 0xFFFFFF;
  return c;
}

uint32_t FvfStride(uint32_t fvf) {
  uint32_t s = 0;
  // Position types are values of a masked field, not flags, so they are compared rather than
  // bit-tested.
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ) s += 12;
  if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) s += 16;
  if (fvf & D3DFVF_NORMAL) s += 12;
  if (fvf & D3DFVF_PSIZE) s += 4;
  if (fvf & D3DFVF_DIFFUSE) s += 4;
  if (fvf & D3DFVF_SPECULAR) s += 4;
  // Each texture coordinate set adds 8 bytes. XYZ, diffuse and one set give 12 + 4 + 8 = 24 bytes.
  s += ((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT) * 8;
  return s;
}

uint32_t VertexCountFor(D3DPRIMITIVETYPE type, uint32_t n) {
  switch (type) {
    case D3DPT_POINTLIST: return n;
    case D3DPT_LINELIST: return n * 2;
    // Zero primitives give zero vertices rather than the strip's one extra vertex.
    case D3DPT_LINESTRIP: return n ? n + 1 : 0;
    case D3DPT_TRIANGLELIST: return n * 3;
    // For example, a strip or fan of 4 triangles uses 6 vertices.
    case D3DPT_TRIANGLESTRIP: case D3DPT_TRIANGLEFAN: return n ? n + 2 : 0;
  }
  return 0;
}

Resource::Resource() : serial_(g_nextSerial.fetch_add(1)) {}

Surface::Surface(Kind kind, uint32_t width, uint32_t height, D3DFORMAT format, std::shared_ptr<Texture> owner)
    : kind_(kind), width_(width), height_(height), format_(format), owner_(std::move(owner)) {
  // Only system-memory surfaces own pixels. A texture-level surface keeps its texture alive
  // through owner_, and LockRect refuses it.
  if (kind_ == Kind::SystemMemory) {
    pitch_ = width_ * BytesPerPixel(format_);
    pixels_.assign(static_cast<size_t>(pitch_) * height_, 0);
  }
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* out, const RECT* rect, uint32_t) {
  RECT r;
  // A second lock before UnlockRect fails, so only one pointer into the pixels is out at a time.
  if (kind_ != Kind::SystemMemory || locked_ || !out || !ClipRect(rect, width_, height_, r)) return D3DERR_INVALIDCALL;
  locked_ = true;
  out->Pitch = static_cast<int32_t>(pitch_);
  // Pitch stays the full row width, so the caller steps down rows starting from the rectangle's
  // top-left pixel.
  out->pBits = pixels_.data() + static_cast<size_t>(r.top) * pitch_ + r.left * BytesPerPixel(format_);
  return D3D_OK;
}

HRESULT Surface::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  return D3D_OK;
}

namespace {
// Counts texture creations and writable unlocks, so any change in TextureWrites() means some
// texture content changed.
uint64_t textureWrites = 0;
}  // namespace

uint64_t TextureWrites() { return textureWrites; }

Texture::Texture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, D3DFORMAT format, D3DPOOL pool,
                 std::shared_ptr<DefaultPoolTracker> tracker)
    : width_(width), height_(height), levels_(levels), usage_(usage), format_(format), pool_(pool),
      tracker_(std::move(tracker)) {
  // New textures start zeroed (transparent black), never with leftover memory.
  pitch_ = width_ * BytesPerPixel(format_);
  // Render targets keep no CPU pixels, which is why locking them fails.
  if (!IsRenderTarget()) pixels_.assign(static_cast<size_t>(pitch_) * height_, 0);
  dirtyRect = RECT{0, 0, static_cast<int32_t>(width_), static_cast<int32_t>(height_)};
  // Default-pool resources add themselves to the shared tracker here, and the destructor takes
  // them off again.
  if (pool_ == D3DPOOL_DEFAULT && tracker_) tracker_->live++;
  ++textureWrites;
}

Texture::~Texture() {
  if (pool_ == D3DPOOL_DEFAULT && tracker_) tracker_->live--;
}

HRESULT Texture::LockRect(uint32_t level, D3DLOCKED_RECT* out, const RECT* rect, uint32_t flags) {
  RECT r;
  if (level != 0 || IsRenderTarget() || locked_ || !out || !ClipRect(rect, width_, height_, r))
    return D3DERR_INVALIDCALL;
  locked_ = true;
  lockedRect_ = r;
  // A read-only lock leaves the dirty state and the opacity cache as they were.
  lockedReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
  out->Pitch = static_cast<int32_t>(pitch_);
  out->pBits = pixels_.data() + static_cast<size_t>(r.top) * pitch_ + r.left * BytesPerPixel(format_);
  return D3D_OK;
}

HRESULT Texture::UnlockRect(uint32_t level) {
  if (level != 0 || !locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  if (lockedReadOnly_) return D3D_OK;
  ++textureWrites;
  // Forces Opaque() to rescan the alpha bytes after a write.
  opaque_ = -1;
  // A later write widens the dirty rectangle to cover both writes: {0,0,4,4} then {8,8,16,16} give
  // {0,0,16,16}.
  if (!dirty) {
    dirtyRect = lockedRect_;
  } else {
    dirtyRect.left = std::min(dirtyRect.left, lockedRect_.left);
    dirtyRect.top = std::min(dirtyRect.top, lockedRect_.top);
    dirtyRect.right = std::max(dirtyRect.right, lockedRect_.right);
    dirtyRect.bottom = std::max(dirtyRect.bottom, lockedRect_.bottom);
  }
  dirty = true;
  return D3D_OK;
}

bool Texture::Opaque() const {
  // Formats without alpha are opaque. Formats not listed count as not opaque. Only A8R8G8B8 is
  // decided by its pixels.
  switch (format_) {
    case D3DFMT_X8R8G8B8:
    case D3DFMT_R8G8B8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5: return true;
    case D3DFMT_A8R8G8B8: break;
    default: return false;
  }
  if (IsRenderTarget()) return false;
  if (opaque_ < 0) {
    bool all = true;
    // Byte 3 of each 4-byte pixel is alpha, and one value below 255 makes the texture not opaque.
    // A texture with no pixels counts as opaque.
    for (size_t i = 3; i < pixels_.size() && all; i += 4) all = pixels_[i] == 0xFF;
    // The answer is cached until the next writable unlock.
    opaque_ = all ? 1 : 0;
  }
  return opaque_ == 1;
}

SurfacePtr Texture::GetSurfaceLevel(uint32_t level) {
  if (level != 0) return nullptr;
  // shared_from_this requires the texture to be owned by a shared_ptr; the returned surface keeps
  // it alive.
  return std::make_shared<Surface>(Surface::Kind::TextureLevel, width_, height_, format_, shared_from_this());
}

Buffer::Buffer(uint32_t length, uint32_t usage, D3DPOOL pool, std::shared_ptr<DefaultPoolTracker> tracker)
    : bytes_(length, 0), usage_(usage), pool_(pool), tracker_(std::move(tracker)) {
  // A new buffer is zero-filled, and its dirty range reaches its full length.
  dirtyEnd = length;
  if (pool_ == D3DPOOL_DEFAULT && tracker_) tracker_->live++;
}

Buffer::~Buffer() {
  if (pool_ == D3DPOOL_DEFAULT && tracker_) tracker_->live--;
}

HRESULT Buffer::Lock(uint32_t offset, uint32_t size, void** out, uint32_t flags) {
  if (locked_ || !out || offset > bytes_.size()) return D3DERR_INVALIDCALL;
  // Size 0 locks from the offset to the end.
  if (size == 0) size = static_cast<uint32_t>(bytes_.size()) - offset;
  // The check is written as a subtraction so that offset + size cannot wrap past it.
  if (size > bytes_.size() - offset) return D3DERR_INVALIDCALL;
  locked_ = true;
  lockBegin_ = offset;
  lockEnd_ = offset + size;
  lockReadOnly_ = (flags & D3DLOCK_READONLY) != 0;
  *out = bytes_.data() + offset;
  return D3D_OK;
}

HRESULT Buffer::Unlock() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  // Read-only and empty locks leave the dirty range as it was.
  if (lockReadOnly_ || lockBegin_ == lockEnd_) return D3D_OK;
  // An empty dirty range is replaced by the lock range; otherwise the two merge into one span that
  // covers both.
  if (dirtyBegin == dirtyEnd) {
    dirtyBegin = lockBegin_;
    dirtyEnd = lockEnd_;
  } else {
    dirtyBegin = std::min(dirtyBegin, lockBegin_);
    dirtyEnd = std::max(dirtyEnd, lockEnd_);
  }
  return D3D_OK;
}

}  // namespace plat::gfx
