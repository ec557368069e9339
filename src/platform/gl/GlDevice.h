#pragma once
// The device on OpenGL 3.3 core (through libepoxy), on whatever context is current: the
// game window's, or a surfaceless EGL context for headless runs. The game draws into an
// off-screen back buffer with row 0 at the top; Present copies it into the window scaled to
// the window's size at 4:3 with black bars, then calls the swap callback.
#include <functional>
#include <memory>
#include <string>

#include "platform/gfx/Device.h"
#include "platform/gl/GlContext.h"

namespace plat::gfx {

struct GlDeviceOptions {
  // The window's drawable size in pixels, asked at every Present. Empty: no window; Present
  // then draws into an off-screen "window" of headlessWidth x headlessHeight.
  std::function<void(int& width, int& height)> drawableSize;
  // Shows the finished window picture (SDL_GL_SwapWindow); may be empty.
  std::function<void()> swap;
  int headlessWidth = 640, headlessHeight = 480;
  // Sets the window's swap interval (0: immediate, 1: every retrace); may be empty.
  std::function<void(int interval)> swapInterval;
  // The desktop's display mode as the window system reports it.
  D3DDISPLAYMODE desktop{1024, 768, 60, D3DFMT_X8R8G8B8};
  // Whether the display can show a full-screen mode of this size; empty: all of them.
  std::function<bool(uint32_t width, uint32_t height)> fullScreenSizeOk;
  // Compile and run every standard shader variant when the device is first created.
  bool warmUp = true;
  // Kept alive by the device (headless use); may be null when the window owns the context.
  std::unique_ptr<gl::GlContext> context;
};

// Uses the current GL context. Null when no usable GL 3.3 context is current.
std::unique_ptr<Device> CreateGlDevice(GlDeviceOptions options);
// A surfaceless EGL context with a device on it. Null, with the reason, when unavailable.
std::unique_ptr<Device> CreateHeadlessGlDevice(int windowWidth, int windowHeight, std::string* error);

// Reads the emulated window of a headless device (ARGB, row 0 at the top). Empty otherwise.
std::vector<uint32_t> ReadHeadlessWindow(Device& device, int* width, int* height);

// Waits until an OpenGL device has finished the work asked of it (timing a frame); nothing
// on other devices.
void FinishDrawing(Device& device);

}  // namespace plat::gfx
