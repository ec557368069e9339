/*
 * Wraps one device texture: sizes it to the device's caps, fills it from uncompressed BMP data
 * (file, archive entry, stream or image), locks and fills it, and rebuilds it when the device is
 * lost or reset. The device calls four registered handlers, and sourceKind_ records where the
 * pixels came from so that OnRestoreAll can reload them. Textures filled in memory are saved as an
 * in-memory BMP on release. The restoring_ flag keeps the sizing and locking done during a reload
 * from changing sourceKind_.
 */
#include "gfx/Texture.h"

#include <algorithm>
#include <cstring>

#include "gfx/BmpEncoder.h"
#include "gfx/GraphicsDevice.h"
#include "archive/DataArchive.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/image/Bmp.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"

using namespace plat::gfx;

namespace {

// Upper bound for the width and for the absolute height read from a BMP header.
constexpr int32_t kMaxBmpSide = 8192;

// Smallest power of two not below v; 300 gives 512, while 0 and 1 give 1.
uint32_t NextPow2(uint32_t v) {
  uint32_t p = 1;
  while (p < v) p <<= 1;
  return p;
}

// The parts of a BMP header the loader needs, checked against the stream.
struct BmpInfo {
  uint32_t width = 0, height = 0;
  bool topDown = false;
  uint32_t bitCount = 0;
  // Bytes per stored row, padded to a multiple of four.
  uint32_t stride = 0;
  size_t pixelStart = 0;  // absolute stream position of the first stored row
  // Colours of an 8-bit file; entries the file does not supply stay 0.
  uint32_t palette[256] = {};
};

template <typename T>
T Get(const std::vector<uint8_t>& b, size_t at) {
  T v;
  std::memcpy(&v, b.data() + at, sizeof v);
  return v;
}

// Validates the headers of the BMP at the stream's position. On failure `error` holds the
// log text and the stream is unchanged.
bool ParseBmp(const plat::MemoryStream& s, BmpInfo& info, std::string& error) {
  const std::vector<uint8_t>& b = s.Bytes();
  const size_t base = s.Position();
  const size_t avail = s.Remaining();
  // Needs at least the 14-byte file header and a 40-byte info header.
  if (avail < 14 + 40 || b[base] != 'B' || b[base + 1] != 'M') {
    error = "不正なBMPファイルです";
    return false;
  }
  const uint32_t offBits = Get<uint32_t>(b, base + 10);
  const uint32_t infoSize = Get<uint32_t>(b, base + 14);
  const int32_t w = Get<int32_t>(b, base + 18);
  const int32_t h = Get<int32_t>(b, base + 22);
  const uint16_t bits = Get<uint16_t>(b, base + 28);
  const uint32_t compression = Get<uint32_t>(b, base + 30);
  const uint32_t clrUsed = Get<uint32_t>(b, base + 46);
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    error = "色数が8ビット～32ビットの範囲のビットマップを、LoadBMPには指定してください";
    return false;
  }
  // A negative height marks a top-down file; infoSize is limited to what follows the file header
  // so that the palette offset stays inside the data.
  if (infoSize < 40 || infoSize > avail - 14 || compression != 0 || w <= 0 || w > kMaxBmpSide || h == 0 ||
      h < -kMaxBmpSide || h > kMaxBmpSide) {
    error = "不正なBMPファイルです";
    return false;
  }
  info.width = static_cast<uint32_t>(w);
  info.height = static_cast<uint32_t>(h < 0 ? -h : h);
  info.topDown = h < 0;
  info.bitCount = bits;
  // Worked example: a width of 10 at 24 bits is 30 bytes, padded to 32.
  info.stride = (info.width * bits / 8 + 3) & ~3u;
  const size_t headerEnd = 14 + static_cast<size_t>(infoSize);
  if (bits == 8) {
    // A count of 0 or one above 256 means the full 256-entry table.
    const uint32_t entries = clrUsed == 0 || clrUsed > 256 ? 256 : clrUsed;
    // The palette is cut to the bytes present; entries it does not reach keep 0.
    const size_t paletteBytes = std::min<size_t>(static_cast<size_t>(entries) * 4, avail - headerEnd);
    for (size_t i = 0; i < paletteBytes / 4; ++i)
      info.palette[i] = 0xFF000000u | (Get<uint32_t>(b, base + headerEnd + i * 4) & 0xFFFFFFu);
  }
  // Pixels start at the stored offset; files that leave it 0 have them right after the
  // header and palette.
  size_t start = offBits ? offBits : headerEnd + (bits == 8 ? 1024 : 0);
  // The product is taken in 64 bits so a large stride times height cannot wrap; every row must lie
  // inside the remaining bytes.
  if (start < headerEnd || start > avail ||
      static_cast<uint64_t>(info.stride) * info.height > static_cast<uint64_t>(avail - start)) {
    error = "不正なBMPファイルです";
    return false;
  }
  // The stored offset counts from the "BM" marker, so it is made absolute here.
  info.pixelStart = base + start;
  return true;
}

// Converts one stored pixel to ARGB by bit depth; 32-bit pixels keep their stored alpha.
uint32_t SourcePixel(const BmpInfo& info, const uint8_t* p) {
  switch (info.bitCount) {
    case 8: return info.palette[p[0]];
    case 16: {  // five bits per colour, top bit unused
      // The two bytes are combined low byte first.
      const uint32_t v = static_cast<uint32_t>(p[0] | (p[1] << 8));
      return 0xFF000000u | (ExpandBits((v >> 10) & 31, 5) << 16) | (ExpandBits((v >> 5) & 31, 5) << 8) |
             ExpandBits(v & 31, 5);
    }
    // BMP stores 24-bit pixels as blue, green, red.
    case 24: return 0xFF000000u | (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[1]) << 8) | p[0];
    default: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}

// Whether the colour packs to zero bytes in the format.
bool StoresZero(D3DFORMAT format, uint32_t color) {
  uint8_t probe[4] = {};
  PackArgb(format, probe, color);
  return probe[0] == 0 && probe[1] == 0 && probe[2] == 0 && probe[3] == 0;
}

// One stored row into one texture row of `count` texels. The usual pairs (32-bit files into
// 32-bit textures, 24-bit files into A8R8G8B8) are copied directly; others pixel by pixel.
void CopyRow(D3DFORMAT format, const BmpInfo& info, const uint8_t* src, uint8_t* dst, uint32_t count) {
  const bool argb32 = format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
  // Palette textures take the 8-bit indices unchanged, one byte per texel.
  if (format == D3DFMT_P8) {
    std::memcpy(dst, src, count);
  } else if (argb32 && info.bitCount == 32) {
    std::memcpy(dst, src, static_cast<size_t>(count) * 4);  // both keep the stored ARGB as it is
  } else if (format == D3DFMT_A8R8G8B8 && info.bitCount == 24) {
    for (uint32_t x = 0; x < count; ++x, src += 3, dst += 4) {
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
      dst[3] = 0xFF;
    }
  } else {
    // Every other pairing goes through ARGB, one pixel at a time.
    const uint32_t srcBpp = info.bitCount / 8, dstBpp = BytesPerPixel(format);
    for (uint32_t x = 0; x < count; ++x) PackArgb(format, dst + x * dstBpp, SourcePixel(info, src + x * srcBpp));
  }
}

}  // namespace

// Candidates in order of preference; ChooseFormat takes the first one the device accepts.
std::vector<D3DFORMAT> TDGTexture::AlphaFormats() { return {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5}; }
std::vector<D3DFORMAT> TDGTexture::OpaqueFormats() {
  return {D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
}

TDGTexture::TDGTexture(TDGCarad& device, std::vector<D3DFORMAT> formats, uint32_t usage, D3DPOOL pool,
                       uint32_t mipLevels, const std::string& name)
    : device_(device), deviceLife_(device.LifeToken()), name_(name), formats_(std::move(formats)), usage_(usage), pool_(pool), mipLevels_(mipLevels) {
  // deviceLife_ lets the destructor tell whether the device still exists before unregistering.
  id_ = device_.RegisterResource(
      this, "TDGTexture", name_, [this] { OnReleaseAll(); }, [this] { OnRestoreAll(); }, [this] { OnLost(); },
      [this] { OnReset(); });
}

TDGTexture::~TDGTexture() {
  ReleaseTexture();
  if (!deviceLife_.expired()) device_.UnregisterResource(id_);
}

// Returns the first listed format the device supports for this usage at the current display mode's
// format, or the back buffer format if none passes.
D3DFORMAT TDGTexture::ChooseFormat() {
  Device* d = device_.D3DDevice();
  const D3DFORMAT bb = device_.BackBufferFormat();
  D3DDISPLAYMODE mode = device_.GetDisplayMode(0);
  for (D3DFORMAT f : formats_)
    if (Succeeded(d->CheckDeviceFormat(0, device_.DeviceType(), mode.Format, usage_, D3DRTYPE_TEXTURE, f))) return f;
  return bb;
}

// Rounds the requested size to the device's texture limits; maxU_ and maxV_ give the part of the
// allocation that holds the picture. Worked example: 300 x 200 with power-of-two caps allocates
// 512 x 256 and maxU_ is 300/512, about 0.586; with square-only caps as well it allocates 512 x
// 512.
bool TDGTexture::SetSize(uint32_t width, uint32_t height) {
  width_ = width;
  height_ = height;
  Device* d = device_.D3DDevice();
  // The requested size is recorded before this check, so a later restore asks for it again.
  if (!d || width == 0 || height == 0) return false;
  Caps caps;
  d->GetDeviceCaps(&caps);
  // Too large a size is only warned about; creation is still attempted.
  if (caps.MaxTextureWidth < width || caps.MaxTextureHeight < height)
    device_.Log.Warn(std::string("要求されたテクスチャのサイズは大きすぎます。") + std::to_string(caps.MaxTextureWidth) +
                      " x " + std::to_string(caps.MaxTextureHeight) + " 以内にして下さい");
  uint32_t w = width, h = height;
  if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) w = h = std::max(w, h);
  if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) {
    w = NextPow2(w);
    h = NextPow2(h);
  }
  actualWidth_ = w;
  actualHeight_ = h;
  maxU_ = static_cast<float>(width) / static_cast<float>(w);
  maxV_ = static_cast<float>(height) / static_cast<float>(h);
  if (texture_) {
    device_.Log.Detail("テクスチャの再生成に伴い、以前のテクスチャを解放します");
    ReleaseTexture();
  }
  format_ = ChooseFormat();
  const HRESULT hr = d->CreateTexture(w, h, mipLevels_, usage_, format_, pool_, &texture_);
  if (Failed(hr)) {
    device_.Log.Error("テクスチャの生成に失敗しました", hr);
    texture_.reset();
    return false;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "残りテクスチャ容量は、約%fMBです", d->GetAvailableTextureMem() / 1048576.0);
  device_.Log.Detail(buf);
  // Outside a restore, a freshly sized texture counts as filled in memory; the loaders overwrite
  // this afterwards.
  if (!restoring_) sourceKind_ = TDGSourceKind::Memory;
  // A new device texture starts zeroed: a fill that stores zero bytes would change nothing.
  if (pool_ != D3DPOOL_DEFAULT && !StoresZero(format_, FillColor)) FillRect(nullptr, FillColor, false);
  return true;
}

// Parses without logging; the error text is discarded.
bool TDGTexture::ReadHeaderSize(plat::MemoryStream& s, uint32_t& width, uint32_t& height) {
  BmpInfo info;
  std::string error;
  if (!ParseBmp(s, info, error)) return false;
  width = info.width;
  height = info.height;
  return true;
}

// Sizes the texture from the header, then fills it.
bool TDGTexture::LoadWhole(plat::MemoryStream& s) {
  uint32_t w = 0, h = 0;
  if (!ReadHeaderSize(s, w, h)) {
    // Report the header fault in the loader's own words.
    LoadBMP(s);
    return false;
  }
  if (!SetSize(w, h)) return false;
  return LoadBMP(s);
}

void TDGTexture::EnsureDefinedTexture() {
  // A failed load leaves a transparent texture, never missing or stale pixels.
  if (!texture_) {
    // SetSize runs as a restore so that the placeholder does not change sourceKind_.
    const bool restoring = restoring_;
    restoring_ = true;
    SetSize(1, 1);
    restoring_ = restoring;
  }
  // Render targets cannot be locked, so they are not cleared.
  if (texture_ && !texture_->IsRenderTarget()) FillRect(nullptr, 0, false);
}

bool TDGTexture::LoadFromFile(const std::string& fileName) {
  std::vector<uint8_t> bytes;
  plat::MemoryStream s;
  bool ok = plat::ReadFile(fileName, bytes);
  if (ok) {
    s = plat::MemoryStream(std::move(bytes));
    ok = LoadWhole(s);
  }
  if (!ok) {
    device_.Log.Error(fileName + "からの、読み込みエラー");
    EnsureDefinedTexture();
  }
  // The source is recorded even when loading fails, so a restore tries the file again.
  sourceKind_ = TDGSourceKind::File;
  fileName_ = fileName;
  return ok;
}

bool TDGTexture::LoadFromArchive(const std::string& archivePath, const std::string& entryId) {
  bool ok = false;
  // Reason given when extraction returns nothing or the data does not load, without an exception.
  std::string why = "is not a picture the game can read";
  try {
    std::unique_ptr<plat::MemoryStream> s = ArchiveExtract(archivePath, entryId);
    ok = s && LoadWhole(*s);
  } catch (const std::exception& e) {
    why = e.what();
    ok = false;
  }
  if (!ok) {
    device_.Log.Error(entryId + " ＠ " + archivePath + "からの、読み込みエラー");
    // The debug log is normally off: the player's log says it too, once per failed load.
    plat::LogLine(archivePath + ": entry " + entryId + ": " + why + "; the texture stays blank");
    EnsureDefinedTexture();
  }
  // The archive and entry are kept even on failure, so a restore retries them.
  sourceKind_ = TDGSourceKind::Archive;
  archiveName_ = archivePath;
  entryId_ = entryId;
  return ok;
}

bool TDGTexture::LoadFromStream(plat::MemoryStream& stream) {
  const bool ok = LoadWhole(stream);
  if (!ok) {
    device_.Log.Error("ストリームからの、読み込みエラー");
    EnsureDefinedTexture();
  }
  sourceKind_ = TDGSourceKind::Memory;
  return ok;
}

// The image is copied only when its pixel count equals width times height; otherwise the empty
// default image is encoded. Either way the 32-bit BMP is loaded as a stream, so the texture counts
// as filled in memory.
bool TDGTexture::LoadFromBitmap(const plat::image::Image& bitmap) {
  DGImage img;
  if (bitmap.width > 0 && bitmap.height > 0 &&
      bitmap.pixels.size() == static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height)) {
    img.Width = static_cast<uint32_t>(bitmap.width);
    img.Height = static_cast<uint32_t>(bitmap.height);
    img.Pixels = bitmap.pixels;
  }
  plat::MemoryStream s(EncodeBmp(img, 32));
  return LoadFromStream(s);
}

// Fills the existing texture without resizing it: only the overlap of the image and the allocation
// is written.
bool TDGTexture::LoadBMP(plat::MemoryStream& s) {
  BmpInfo info;
  std::string error;
  if (!ParseBmp(s, info, error)) {
    device_.Log.Error(error);
    return false;
  }
  // A palette texture can take only 8-bit data.
  if (format_ == D3DFMT_P8 && info.bitCount != 8) {
    device_.Log.Error("8ビットパレット付きテクスチャに対して16ビット以上のBMPをロードする事は出来ません");
    return false;
  }
  // Render targets cannot be locked, so they cannot be loaded this way.
  if (!texture_ || texture_->IsRenderTarget()) return false;
  const uint32_t rows = std::min(actualHeight_, info.height);
  const uint32_t cols = std::min(actualWidth_, info.width);
  int32_t pitch = 0;
  uint8_t* bits = nullptr;
  if (!LockRect(0, nullptr, 0, pitch, bits)) return false;
  const uint32_t dstBpp = BytesPerPixel(format_);
  // Columns are also limited by what one locked row can hold.
  const uint32_t fit = dstBpp ? std::min(cols, static_cast<uint32_t>(pitch) / dstBpp) : 0;
  const uint8_t* data = s.Bytes().data() + info.pixelStart;
  // Bottom-up files: skip the stored rows the texture has no room for (the image's bottom),
  // then fill from texture row rows-1 upwards. Top-down files: the first rows are the top.
  for (uint32_t i = 0; i < rows; ++i) {
    // Worked example: a bottom-up image 100 rows high in a 64-row texture gives rows = 64; i = 0
    // reads stored row 36 into texture row 63, and i = 63 reads stored row 99, the image's top,
    // into texture row 0.
    const uint32_t storedRow = info.topDown ? i : (info.height - rows) + i;
    const uint32_t texRow = info.topDown ? i : rows - 1 - i;
    CopyRow(format_, info, data + static_cast<size_t>(storedRow) * info.stride, bits + static_cast<size_t>(texRow) * pitch, fit);
  }
  UnlockRect();
  return true;
}

// The outputs are zeroed first, so a failed lock leaves null bits.
bool TDGTexture::LockRect(uint32_t level, const RECT* rect, uint32_t flags, int32_t& pitch, uint8_t*& bits) {
  pitch = 0;
  bits = nullptr;
  if (!texture_) {
    device_.Log.Error("テクスチャが確保されていません。LockRectの前にSetSizeするか、BMPを読み込んでください");
    return false;
  }
  D3DLOCKED_RECT lr;
  const HRESULT hr = texture_->LockRect(level, &lr, rect, flags);
  if (Failed(hr)) {
    device_.Log.Error("LockRectに失敗しました", hr);
    return false;
  }
  locked_ = true;
  pitch = lr.Pitch;
  bits = static_cast<uint8_t*>(lr.pBits);
  // A writing lock outside a restore turns a file- or archive-loaded texture into a memory one, so
  // it is backed up on release rather than reloaded.
  if (!(flags & D3DLOCK_READONLY) && sourceKind_ != TDGSourceKind::None && !restoring_)
    sourceKind_ = TDGSourceKind::Memory;
  return true;
}

void TDGTexture::UnlockRect() {
  // Does nothing unless a lock is open; it always unlocks level 0.
  if (!locked_ || !texture_) return;
  locked_ = false;
  texture_->UnlockRect(0);
}

void TDGTexture::FillRect(const RECT* rect, uint32_t color, bool keepAlpha) {
  int32_t pitch = 0;
  uint8_t* bits = nullptr;
  const bool wasRestoring = restoring_;
  // The restoring_ value is put back right after the lock.
  restoring_ = restoring_ || sourceKind_ == TDGSourceKind::None;
  const bool ok = LockRect(0, rect, 0, pitch, bits);
  restoring_ = wasRestoring;
  if (!ok) return;
  // Without a rect, the whole allocation is filled, padding included; loop positions count from
  // the locked rect's corner.
  const RECT r = rect ? *rect : RECT{0, 0, static_cast<int32_t>(actualWidth_), static_cast<int32_t>(actualHeight_)};
  const uint32_t bpp = BytesPerPixel(format_);
  for (int32_t y = 0; y < r.bottom - r.top; ++y) {
    uint8_t* row = bits + static_cast<size_t>(y) * pitch;
    for (int32_t x = 0; x < r.right - r.left; ++x) {
      uint8_t* t = row + static_cast<size_t>(x) * bpp;
      // With keepAlpha, the texel's alpha stays and only the colour changes: alpha 0x80 with color
      // 0xFF112233 gives 0x80112233.
      const uint32_t c = keepAlpha ? (UnpackArgb(format_, t) & 0xFF000000u) | (color & 0x00FFFFFFu) : color;
      PackArgb(format_, t, c);
    }
  }
  UnlockRect();
}

uint32_t TDGTexture::ReadPixel(uint32_t x, uint32_t y) const {
  // Returns 0 outside the allocation, and for render targets, whose pixels are not read here.
  if (!texture_ || texture_->IsRenderTarget() || x >= actualWidth_ || y >= actualHeight_) return 0;
  const uint32_t bpp = BytesPerPixel(format_);
  return UnpackArgb(format_, texture_->Pixels().data() + static_cast<size_t>(y) * texture_->Pitch() + x * bpp);
}

// Saves only the requested width_ x height_ area, as an in-memory 32-bit BMP that OnRestoreAll
// loads back.
void TDGTexture::SaveBackup() {
  DGImage img;
  img.Width = width_;
  img.Height = height_;
  img.Pixels.resize(static_cast<size_t>(width_) * height_);
  for (uint32_t y = 0; y < height_; ++y)
    for (uint32_t x = 0; x < width_; ++x) img.Pixels[static_cast<size_t>(y) * width_ + x] = ReadPixel(x, y);
  backup_ = std::make_unique<plat::MemoryStream>(EncodeBmp(img, 32));
}

void TDGTexture::OnLost() {
  // Default-pool textures must be released before a reset; others stay.
  if (pool_ == D3DPOOL_DEFAULT) ReleaseTexture();
}

void TDGTexture::OnReset() {
  // Recreates a default-pool texture at its last size; its contents are not restored.
  if (pool_ != D3DPOOL_DEFAULT || width_ == 0) return;
  restoring_ = true;
  SetSize(width_, height_);
  restoring_ = false;
}

void TDGTexture::OnReleaseAll() {
  // Only textures filled in memory need a backup; file and archive textures are reloaded from
  // their source.
  if (pool_ != D3DPOOL_DEFAULT && sourceKind_ == TDGSourceKind::Memory && texture_) SaveBackup();
  ReleaseTexture();
}

void TDGTexture::OnRestoreAll() {
  // Held for the whole reload so the sizing and locking inside it keep sourceKind_.
  restoring_ = true;
  if (pool_ == D3DPOOL_DEFAULT) {
    if (width_) SetSize(width_, height_);
  } else {
    switch (sourceKind_) {
      case TDGSourceKind::None:
        if (width_) SetSize(width_, height_);
        break;
      case TDGSourceKind::File: LoadFromFile(fileName_); break;
      case TDGSourceKind::Archive: LoadFromArchive(archiveName_, entryId_); break;
      case TDGSourceKind::Memory:
        if (backup_) {
          backup_->Seek(0);
          LoadFromStream(*backup_);
          // The backup is dropped after loading; the next release saves a new one.
          backup_.reset();
        } else if (width_) {
          SetSize(width_, height_);
        }
        break;
    }
  }
  restoring_ = false;
}
