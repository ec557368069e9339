#pragma once
// The game's graphics device layer: one TDGCarad per main window owns the device, chooses
// and (re)creates it for window or full-screen play, and keeps a registry of every resource
// living on it, so that textures and buffers come back after a reset or a mode change.
// The resources themselves are in Texture.h and GpuBuffers.h (included below).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"

namespace dg = plat::gfx;

enum TDGDebugOption : uint8_t { dgoHaltOnError = 1, dgoDebugMessage = 2, dgoDetailedLog = 4 };
using TDGDebugOptions = uint8_t;  // a set of TDGDebugOption bits

// Raised after an error line when dgoHaltOnError is set; the main loop turns it into an
// orderly shutdown (files written), never an abrupt exit.
class EDGCaradHalt : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The debug reporter: "#%.5d | %s%s" lines into "DGCarad_DebugLog.txt" beside the program.
// The file is recreated by the first line of a run and appended to afterwards.
class TDGDebugLog {
 public:
  TDGDebugOptions Options = 0;
  std::string FileName;  // default: the executable's folder + "/DGCarad_DebugLog.txt"

  TDGDebugLog();
  // Progress line (only with dgoDebugMessage and dgoDetailedLog).
  void Detail(const std::string& text);
  // Error line: text + "(Error Code = NAME)"; halts when asked to.
  void Error(const std::string& text, dg::HRESULT hr);
  // Error line without a result code.
  void Error(const std::string& text);
  // A complaint that does not stop anything, even with dgoHaltOnError.
  void Warn(const std::string& text);
  void Enter() { ++level_; }
  void Leave() { if (level_ > 0) --level_; }
  int LinesWritten() const { return lineNo_; }

 private:
  void Write(const std::string& text);
  int level_ = 0;
  int lineNo_ = 0;
  bool started_ = false;
};

// The main window as the device layer sees it. Every member may be empty.
struct TDGOwnerWindow {
  std::function<void(int& width, int& height)> ClientSize;
  // Leave full screen if needed and make the client area exactly width x height.
  std::function<void(int width, int height)> SetWindowed;
  std::function<void(int width, int height)> SetFullScreen;
};

struct TDGResourceDesc {
  int32_t ID = 0;
  std::string Name;
  std::string ClassName;  // the object's class, for log lines
  const void* Object = nullptr;
  std::function<void()> OnReleaseAll, OnRestoreAll, OnLost, OnReset;
};

class TDGCarad {
 public:
  // Takes the device ("the Direct3D object"); the actual device is made by Loaded.
  TDGCarad(std::unique_ptr<dg::Device> direct3d, TDGOwnerWindow owner = {});
  ~TDGCarad();
  TDGCarad(const TDGCarad&) = delete;
  TDGCarad& operator=(const TDGCarad&) = delete;

  TDGDebugLog Log;
  bool UseREFDevice = false;
  bool UseSoftwareVertexProcessing = false;
  void SetDebugOption(TDGDebugOptions options) { Log.Options = options; }
  TDGDebugOptions DebugOption() const { return Log.Options; }

  static std::vector<dg::D3DFORMAT> DefaultDepthFormats();

  // Creates a windowed device at the owner window's client size (or width x height when the
  // owner reports none). Resets the resource list and the next ID.
  bool Loaded(int defaultWidth = 640, int defaultHeight = 480);
  bool SetWindowMode(int width, int height, uint32_t adapter = 0,
                     dg::D3DMULTISAMPLE_TYPE multiSample = dg::D3DMULTISAMPLE_NONE,
                     dg::D3DSWAPEFFECT swapEffect = dg::D3DSWAPEFFECT_DISCARD,
                     uint32_t presentationInterval = dg::D3DPRESENT_INTERVAL_DEFAULT,
                     const std::vector<dg::D3DFORMAT>& depthFormats = DefaultDepthFormats());
  bool SetFullScreenMode(int width, int height, uint32_t adapter, dg::D3DFORMAT backBufferFormat,
                         uint32_t refreshRate, dg::D3DMULTISAMPLE_TYPE multiSample = dg::D3DMULTISAMPLE_NONE,
                         dg::D3DSWAPEFFECT swapEffect = dg::D3DSWAPEFFECT_DISCARD,
                         uint32_t presentationInterval = dg::D3DPRESENT_INTERVAL_ONE,
                         const std::vector<dg::D3DFORMAT>& depthFormats = DefaultDepthFormats());
  bool IsModeSupported(uint32_t adapter, int width, int height, uint32_t refreshRate, dg::D3DFORMAT format);
  dg::D3DDISPLAYMODE GetDisplayMode(uint32_t adapter);
  dg::SurfacePtr GetBackBuffer(int index) const;
  dg::SurfacePtr DepthStencilSurface() const { return depthStencil_; }
  // Device-lost recovery: on-lost callbacks, reset with the stored parameters, on-reset.
  bool ResetDevice();
  // The back buffer as a 24-bit BMP file (a 16-bit back buffer widened by the integer rule).
  bool SaveScreenshot(const std::string& path);

  int32_t RegisterResource(const void* object, const std::string& className, const std::string& name,
                           std::function<void()> onReleaseAll, std::function<void()> onRestoreAll,
                           std::function<void()> onLost, std::function<void()> onReset);
  void UnregisterResource(int32_t id);
  void ReleaseAllResources();
  void RestoreAllResources();
  size_t ResourceCount() const { return resources_.size(); }
  // Expires when this device is destroyed; resources outliving it then leave it alone.
  std::weak_ptr<const int> LifeToken() const { return lifeToken_; }

  // The current device, or null between release and creation.
  dg::Device* D3DDevice() const { return hasDevice_ ? direct3d_.get() : nullptr; }
  dg::Device* Direct3D() const { return direct3d_.get(); }
  bool Windowed() const { return windowed_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  dg::D3DFORMAT BackBufferFormat() const { return backBufferFormat_; }
  dg::D3DDEVTYPE DeviceType() const { return deviceType_; }
  int BackBufferCount() const { return static_cast<int>(backBuffers_.size()); }
  const dg::D3DPRESENT_PARAMETERS& PresentParameters() const { return params_; }

 private:
  bool InitDevice(const dg::D3DDISPLAYMODE& mode, bool windowed, uint32_t adapter, dg::D3DMULTISAMPLE_TYPE ms,
                  dg::D3DSWAPEFFECT swap, uint32_t interval, const std::vector<dg::D3DFORMAT>& depthFormats);
  bool CreateD3DDevice(dg::D3DPRESENT_PARAMETERS& params, uint32_t adapter, dg::D3DDEVTYPE type, uint32_t flags);
  void FetchSurfaces();
  void FinalizeDevice();
  dg::D3DFORMAT ChooseDepthFormat(uint32_t adapter, dg::D3DDEVTYPE type, dg::D3DFORMAT bbFormat,
                                  const std::vector<dg::D3DFORMAT>& list);
  bool Check(dg::HRESULT hr, const std::string& what);

  std::unique_ptr<dg::Device> direct3d_;
  TDGOwnerWindow owner_;
  bool hasDevice_ = false;
  std::vector<dg::SurfacePtr> backBuffers_;
  dg::SurfacePtr depthStencil_;
  dg::D3DPRESENT_PARAMETERS params_;
  uint32_t adapter_ = 0;
  dg::D3DDEVTYPE deviceType_ = dg::D3DDEVTYPE_HAL;
  bool windowed_ = true;
  int width_ = 0, height_ = 0;
  dg::D3DFORMAT backBufferFormat_ = dg::D3DFMT_UNKNOWN;
  std::vector<TDGResourceDesc> resources_;
  int32_t nextId_ = 0;
  std::shared_ptr<const int> lifeToken_ = std::make_shared<const int>(0);
};

#include "gfx/GpuBuffers.h"
#include "gfx/Texture.h"
