#pragma once
// How the window turns the world into a picture. By default frames are the window cleared to
// one colour (tests, and runs without a device); the game and the headless runner use the
// device's renderer (DeviceRenderer.h).
#include <cstdint>

#include "app/ShellWorld.h"

namespace plat {
class Window;
}

namespace app {

class IFrameRenderer {
 public:
  enum class DeviceState { Ready, Lost, NeedsReset };
  virtual ~IFrameRenderer() = default;
  // Whether drawing can go on; a lost device skips the pass, NeedsReset asks for ResetDevice.
  virtual DeviceState TestCooperativeLevel() { return DeviceState::Ready; }
  virtual void ResetDevice() {}
  // The window's mode changed: a back buffer of width x height, full screen or not.
  virtual void ModeChanged(int /*width*/, int /*height*/, bool /*fullScreen*/, int /*format*/) {}
  // Draws the world and presents the frame.
  virtual void DrawFrame(IShellWorld& world) = 0;
};

inline constexpr uint32_t kClearColour = 0xFF0014A5;

class ClearRenderer final : public IFrameRenderer {
 public:
  explicit ClearRenderer(plat::Window& window, uint32_t argb = kClearColour) : window_(window), argb_(argb) {}
  void DrawFrame(IShellWorld& world) override;

 private:
  plat::Window& window_;
  uint32_t argb_;
};

}  // namespace app
