/*
 * Wraps the graphics device: TDGCarad creates it, switches between window and full-screen modes,
 * resets it and saves screenshots, while TDGDebugLog writes numbered, indented lines to a text
 * file. Every mode change runs FinalizeDevice, which calls each registered resource's OnReleaseAll
 * and frees the surfaces and device. It then runs InitDevice, which fills the present parameters,
 * picks the device type and depth format and calls CreateD3DDevice. That stores the parameters,
 * fetches the surfaces and calls each resource's OnRestoreAll. ResetDevice keeps the device and
 * calls OnLost and OnReset around Reset instead.
 */
#include "gfx/GraphicsDevice.h"

#include <algorithm>
#include <cstdarg>

#include "gfx/BmpEncoder.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"

using namespace plat::gfx;

namespace {

// Output beyond 511 characters is cut off by vsnprintf into the 512-byte buffer.
std::string Format(const char* fmt, ...) {
  char buf[512];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  return buf;
}

// Raises the log's nesting level for the lifetime of a scope.
class LogLevel {
 public:
  explicit LogLevel(TDGDebugLog& log) : log_(log) { log_.Enter(); }
  ~LogLevel() { log_.Leave(); }

 private:
  TDGDebugLog& log_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Debug reporter

TDGDebugLog::TDGDebugLog() : FileName(plat::ExeDir() + "/DGCarad_DebugLog.txt") {}

void TDGDebugLog::Write(const std::string& text) {
  // Each line gets a running five-digit number and two spaces per nesting level: the seventh line
  // at level 1 starts "#00007 | " followed by two spaces.
  const std::string line = Format("#%.5d | ", ++lineNo_) + std::string(static_cast<size_t>(level_) * 2, ' ') + text;
  const std::string path = plat::ResolvePath(FileName);
  // The first write opens with "wb", emptying any old log, and later ones append; the file is
  // opened and closed for every line, and started_ is set even when opening fails.
  FILE* f = std::fopen(path.c_str(), started_ ? "ab" : "wb");
  started_ = true;
  if (!f) return;
  std::fprintf(f, "%s\n", line.c_str());
  std::fclose(f);
}

void TDGDebugLog::Detail(const std::string& text) {
  // Detailed lines need both the message option and the detailed-log option.
  if ((Options & dgoDebugMessage) && (Options & dgoDetailedLog)) Write(text);
}

void TDGDebugLog::Error(const std::string& text, HRESULT hr) {
  if (Options & dgoDebugMessage) Write(text + "(Error Code = " + HResultName(hr) + ")");
  // With the halt option the error is written first and then thrown as EDGCaradHalt, so callers of
  // either Error may see the exception.
  if (Options & dgoHaltOnError) throw EDGCaradHalt(text);
}

void TDGDebugLog::Warn(const std::string& text) {
  if (Options & dgoDebugMessage) Write(text);
}

void TDGDebugLog::Error(const std::string& text) {
  if (Options & dgoDebugMessage) Write(text);
  if (Options & dgoHaltOnError) throw EDGCaradHalt(text);
}

// ---------------------------------------------------------------------------------------------
// Device

TDGCarad::TDGCarad(std::unique_ptr<Device> direct3d, TDGOwnerWindow owner)
    : direct3d_(std::move(direct3d)), owner_(std::move(owner)) {
  // Under the halt option this throws out of the constructor.
  if (!direct3d_) Log.Error("Direct3Dオプジェクトすら生成できません、論外", E_FAIL);
}

TDGCarad::~TDGCarad() {
  // Resources still registered are reported and their device objects freed; the resource
  // objects themselves belong to their owners and must not be touched after this.
  for (TDGResourceDesc& r : resources_) {
    Log.Warn(Format("ID %d(%s) のDGCaradリソースは、明示的に解放されていません", r.ID, r.ClassName.c_str()));
    if (r.OnReleaseAll) r.OnReleaseAll();
  }
  resources_.clear();
  depthStencil_.reset();
  backBuffers_.clear();
  if (direct3d_ && hasDevice_) direct3d_->ReleaseDevice();
}

std::vector<D3DFORMAT> TDGCarad::DefaultDepthFormats() {
  // Tried in this order by ChooseDepthFormat, which takes the first one the adapter accepts.
  return {D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16_LOCKABLE, D3DFMT_D16};
}

bool TDGCarad::Check(HRESULT hr, const std::string& what) {
  if (Succeeded(hr)) return true;
  Log.Error(what, hr);
  return false;
}

bool TDGCarad::Loaded(int defaultWidth, int defaultHeight) {
  // Starts a fresh registry with IDs from 0, then makes a windowed device on adapter 0 in the
  // desktop format. The device is sized to the owner's client area, or to the defaults when the
  // owner gives no size callback.
  resources_.clear();
  nextId_ = 0;
  if (!direct3d_) return false;
  int w = defaultWidth, h = defaultHeight;
  if (owner_.ClientSize) owner_.ClientSize(w, h);
  D3DDISPLAYMODE mode = GetDisplayMode(0);
  mode.Width = static_cast<uint32_t>(w);
  mode.Height = static_cast<uint32_t>(h);
  return InitDevice(mode, true, 0, D3DMULTISAMPLE_NONE, D3DSWAPEFFECT_DISCARD, D3DPRESENT_INTERVAL_DEFAULT,
                    DefaultDepthFormats());
}

D3DDISPLAYMODE TDGCarad::GetDisplayMode(uint32_t adapter) {
  D3DDISPLAYMODE mode;
  if (direct3d_) Check(direct3d_->GetAdapterDisplayMode(adapter, &mode), "ディスプレイモードを取得できません");
  return mode;
}

bool TDGCarad::IsModeSupported(uint32_t adapter, int width, int height, uint32_t refreshRate, D3DFORMAT format) {
  if (!direct3d_) return false;
  const uint32_t n = direct3d_->GetAdapterModeCount(adapter, format);
  for (uint32_t i = 0; i < n; ++i) {
    D3DDISPLAYMODE m;
    if (Failed(direct3d_->EnumAdapterModes(adapter, format, i, &m))) continue;
    // A mode counts only on an exact match of size, refresh rate and format; modes that fail to
    // enumerate are skipped.
    if (static_cast<int>(m.Width) == width && static_cast<int>(m.Height) == height && m.RefreshRate == refreshRate &&
        m.Format == format)
      return true;
  }
  return false;
}

bool TDGCarad::SetWindowMode(int width, int height, uint32_t adapter, D3DMULTISAMPLE_TYPE ms, D3DSWAPEFFECT swap,
                             uint32_t interval, const std::vector<D3DFORMAT>& depthFormats) {
  if (!direct3d_ || width <= 0 || height <= 0) return false;
  LogLevel level(Log);
  Log.Detail(Format("ウィンドウモード %d x %d に切り替えます", width, height));
  // The old device goes first, with every resource released, before the new one is made in the
  // desktop format.
  FinalizeDevice();
  D3DDISPLAYMODE mode = GetDisplayMode(adapter);
  mode.Width = static_cast<uint32_t>(width);
  mode.Height = static_cast<uint32_t>(height);
  const bool ok = InitDevice(mode, true, adapter, ms, swap, interval, depthFormats);
  // The owner window is told of the new size whether or not InitDevice succeeded.
  if (owner_.SetWindowed) owner_.SetWindowed(width, height);
  return ok;
}

bool TDGCarad::SetFullScreenMode(int width, int height, uint32_t adapter, D3DFORMAT format, uint32_t refreshRate,
                                 D3DMULTISAMPLE_TYPE ms, D3DSWAPEFFECT swap, uint32_t interval,
                                 const std::vector<D3DFORMAT>& depthFormats) {
  if (!direct3d_ || width <= 0 || height <= 0) return false;
  LogLevel level(Log);
  Log.Detail(Format("フルスクリーンモード %d x %d に切り替えます", width, height));
  FinalizeDevice();
  // Full-screen mode takes the given format and refresh rate instead of the desktop's.
  const D3DDISPLAYMODE mode{static_cast<uint32_t>(width), static_cast<uint32_t>(height), refreshRate, format};
  const bool ok = InitDevice(mode, false, adapter, ms, swap, interval, depthFormats);
  if (owner_.SetFullScreen) owner_.SetFullScreen(width, height);
  return ok;
}

D3DFORMAT TDGCarad::ChooseDepthFormat(uint32_t adapter, D3DDEVTYPE type, D3DFORMAT bb,
                                      const std::vector<D3DFORMAT>& list) {
  // A format is chosen only if it works as a depth-stencil surface and also matches the
  // back-buffer format.
  for (D3DFORMAT f : list)
    if (Succeeded(direct3d_->CheckDeviceFormat(adapter, type, bb, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, f)) &&
        Succeeded(direct3d_->CheckDepthStencilMatch(adapter, type, bb, bb, f)))
      return f;
  Log.Error("希望のデプスステンシルサーフェスのフォーマットが見つかりませんでした", D3DERR_NOTAVAILABLE);
  return D3DFMT_UNKNOWN;
}

bool TDGCarad::InitDevice(const D3DDISPLAYMODE& mode, bool windowed, uint32_t adapter, D3DMULTISAMPLE_TYPE ms,
                          D3DSWAPEFFECT swap, uint32_t interval, const std::vector<D3DFORMAT>& depthFormats) {
  D3DPRESENT_PARAMETERS p;
  p.BackBufferWidth = mode.Width;
  p.BackBufferHeight = mode.Height;
  p.BackBufferFormat = mode.Format;
  // FetchSurfaces reads a count of 0 as one back buffer.
  p.BackBufferCount = 0;
  p.MultiSampleType = ms;
  p.SwapEffect = swap;
  p.Windowed = windowed;
  p.EnableAutoDepthStencil = !depthFormats.empty();
  p.FullScreen_RefreshRateInHz = windowed ? 0 : mode.RefreshRate;
  p.PresentationInterval = interval;
  p.Flags = 0;

  D3DADAPTER_IDENTIFIER9 id;
  if (Check(direct3d_->GetAdapterIdentifier(adapter, &id), "アダプタの情報を取得できません"))
    Log.Detail("Driver: " + id.Driver + " / " + id.Description +
               Format(" Vendor %.4x Device %.4x SubSys %.8x Rev %d", id.VendorId, id.DeviceId, id.SubSysId,
                      id.Revision));

  Caps caps;
  D3DDEVTYPE type = D3DDEVTYPE_HAL;
  uint32_t flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  // Falls back to the reference device when the HAL caps cannot be read or UseREFDevice is set.
  // Hardware vertex processing is used only on a HAL device that reports transform and lighting,
  // and only when UseSoftwareVertexProcessing is off.
  if (Failed(direct3d_->GetAdapterCaps(adapter, D3DDEVTYPE_HAL, &caps)) || UseREFDevice) {
    type = D3DDEVTYPE_REF;
  } else if ((caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) && !UseSoftwareVertexProcessing) {
    flags = D3DCREATE_HARDWARE_VERTEXPROCESSING;
  }
  if (p.EnableAutoDepthStencil) {
    p.AutoDepthStencilFormat = ChooseDepthFormat(adapter, type, p.BackBufferFormat, depthFormats);
    // Without a usable depth format the device is made without a depth buffer.
    if (p.AutoDepthStencilFormat == D3DFMT_UNKNOWN) p.EnableAutoDepthStencil = false;
  }
  return CreateD3DDevice(p, adapter, type, flags);
}

bool TDGCarad::CreateD3DDevice(D3DPRESENT_PARAMETERS& p, uint32_t adapter, D3DDEVTYPE type, uint32_t flags) {
  if (hasDevice_) {
    Log.Detail("新しいデバイスの生成の前に、全ての関連オブジェクトを解放します");
    FinalizeDevice();
  }
  // On failure nothing is stored and hasDevice_ stays false, so no resource is restored.
  if (!Check(direct3d_->CreateDevice(adapter, type, flags, &p), "デバイスの生成に失敗しました")) return false;
  hasDevice_ = true;
  params_ = p;
  adapter_ = adapter;
  deviceType_ = type;
  windowed_ = p.Windowed;
  width_ = static_cast<int>(p.BackBufferWidth);
  height_ = static_cast<int>(p.BackBufferHeight);
  backBufferFormat_ = p.BackBufferFormat;
  // Surfaces are fetched and resources restored only once the device exists, since their
  // CreateBuffer calls need it.
  FetchSurfaces();
  RestoreAllResources();
  return true;
}

void TDGCarad::FetchSurfaces() {
  backBuffers_.clear();
  const uint32_t count = std::max<uint32_t>(1, params_.BackBufferCount);
  for (uint32_t i = 0; i < count; ++i) {
    SurfacePtr s;
    // A back buffer that cannot be fetched is skipped, so backBuffers_ may hold fewer than count.
    if (Check(direct3d_->GetBackBuffer(0, i, &s), "バックバッファを取得できません")) backBuffers_.push_back(s);
  }
  depthStencil_.reset();
  // The depth surface stays null when the device has no automatic depth buffer or the surface
  // cannot be fetched.
  if (params_.EnableAutoDepthStencil && Failed(direct3d_->GetDepthStencilSurface(&depthStencil_)))
    depthStencil_.reset();
}

void TDGCarad::FinalizeDevice() {
  if (!hasDevice_) return;
  LogLevel level(Log);
  // Resources are released before the device, so none holds an object of a device that is gone.
  ReleaseAllResources();
  depthStencil_.reset();
  backBuffers_.clear();
  direct3d_->ReleaseDevice();
  hasDevice_ = false;
}

SurfacePtr TDGCarad::GetBackBuffer(int index) const {
  // Out-of-range indices give null, which SaveScreenshot takes as failure.
  return index >= 0 && index < static_cast<int>(backBuffers_.size()) ? backBuffers_[index] : nullptr;
}

bool TDGCarad::ResetDevice() {
  if (!hasDevice_) return false;
  LogLevel level(Log);
  Log.Detail("デバイスをリセットします");
  // Every resource drops its default-pool objects, and the surface references are let go, before
  // Reset is tried.
  for (size_t i = 0; i < resources_.size(); ++i)
    if (resources_[i].OnLost) resources_[i].OnLost();
  backBuffers_.clear();
  depthStencil_.reset();
  D3DPRESENT_PARAMETERS p = params_;
  const bool ok = Check(direct3d_->Reset(&p), "リセットに失敗しました");
  // The stored parameters change only on success; surfaces are fetched again and OnReset runs even
  // after a failed Reset.
  if (ok) params_ = p;
  FetchSurfaces();
  for (size_t i = 0; i < resources_.size(); ++i)
    if (resources_[i].OnReset) resources_[i].OnReset();
  return ok;
}

int32_t TDGCarad::RegisterResource(const void* object, const std::string& className, const std::string& name,
                                   std::function<void()> onReleaseAll, std::function<void()> onRestoreAll,
                                   std::function<void()> onLost, std::function<void()> onReset) {
  TDGResourceDesc d;
  // IDs rise from nextId_ and are not reused until Loaded resets the counter.
  d.ID = nextId_++;
  d.Name = name;
  d.ClassName = className;
  d.Object = object;
  d.OnReleaseAll = std::move(onReleaseAll);
  d.OnRestoreAll = std::move(onRestoreAll);
  d.OnLost = std::move(onLost);
  d.OnReset = std::move(onReset);
  resources_.push_back(std::move(d));
  Log.Detail(Format("ID %d(%s) を登録しました", resources_.back().ID, name.c_str()));
  return resources_.back().ID;
}

void TDGCarad::UnregisterResource(int32_t id) {
  auto it = std::find_if(resources_.begin(), resources_.end(), [id](const TDGResourceDesc& d) { return d.ID == id; });
  if (it == resources_.end()) {
    // An unknown ID is logged as an error, which throws under the halt option.
    Log.Error(Format("リストに入ってないDGCaradリソース(ID:%d)が、UnregisterResource手続きに渡されました", id));
    return;
  }
  resources_.erase(it);
}

void TDGCarad::ReleaseAllResources() {
  LogLevel level(Log);
  // Index walk: a callback may not add or remove resources, but stay safe if one does.
  for (size_t i = 0; i < resources_.size(); ++i)
    if (resources_[i].OnReleaseAll) resources_[i].OnReleaseAll();
}

void TDGCarad::RestoreAllResources() {
  LogLevel level(Log);
  for (size_t i = 0; i < resources_.size(); ++i)
    if (resources_[i].OnRestoreAll) resources_[i].OnRestoreAll();
}

bool TDGCarad::SaveScreenshot(const std::string& path) {
  SurfacePtr bb = GetBackBuffer(0);
  if (!bb) return false;
  SurfacePtr sys;
  // The back buffer is copied into a system-memory surface of the same size and format so its
  // pixels can be read.
  if (!Check(direct3d_->CreateOffscreenPlainSurface(bb->Width(), bb->Height(), bb->Format(), D3DPOOL_SYSTEMMEM, &sys),
             "スクリーンショット用のサーフェスを作れません"))
    return false;
  if (!Check(direct3d_->GetRenderTargetData(bb, sys), "バックバッファを読み出せません")) return false;
  DGImage img;
  img.Width = bb->Width();
  img.Height = bb->Height();
  img.Pixels.resize(static_cast<size_t>(img.Width) * img.Height);
  const uint32_t bpp = BytesPerPixel(bb->Format());
  // Each row starts at y * Pitch, since the pitch can be wider than width times bytes per pixel.
  for (uint32_t y = 0; y < img.Height; ++y)
    for (uint32_t x = 0; x < img.Width; ++x)
      img.Pixels[static_cast<size_t>(y) * img.Width + x] =
          UnpackArgb(bb->Format(), sys->Pixels().data() + static_cast<size_t>(y) * sys->Pitch() + x * bpp);
  // Saved at 24 bits, dropping alpha.
  const std::vector<uint8_t> bytes = EncodeBmp(img, 24);
  const std::string resolved = plat::ResolvePath(path);
  const size_t slash = resolved.find_last_of('/');
  // Makes the parent directory first; slash > 0 skips a path whose only slash is at the start.
  if (slash != std::string::npos && slash > 0) plat::MakeDir(resolved.substr(0, slash));
  if (plat::WriteFileAtomic(resolved, bytes.data(), bytes.size())) return true;
  // A failed write goes to the plain log, not the device's debug log.
  plat::LogLine("the screenshot " + resolved + " could not be written");
  return false;
}
