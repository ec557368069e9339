#pragma once
// The game window: client size, window or desktop full screen, focus, cursor, the few keys
// the window itself handles (Alt+Enter among them), and the OpenGL surface it presents. SdlWindow is the real one,
// NullWindow stands in for headless runs and tests.
#include <cstdint>

namespace plat {

// Keys the window reports as events (everything else is polled by the input layer).
enum class WindowKey { Escape, B, F, P, AltEnter };

struct WindowEvent {
  enum class Type { Quit, Key, Resized, FocusGained, FocusLost };
  Type type = Type::Quit;
  WindowKey key = WindowKey::Escape;
};

// Desktop pixel formats, numbered as the graphics layer numbers its formats.
namespace fmt {
constexpr int kUnknown = 0;
constexpr int kA8R8G8B8 = 21;
constexpr int kX8R8G8B8 = 22;
constexpr int kR5G6B5 = 23;
constexpr int kX1R5G5B5 = 24;
}  // namespace fmt

// The largest rectangle of the aspect of srcW x srcH centred in dstW x dstH (for full screen).
struct Rect {
  int x, y, w, h;
};
inline Rect FitRect(int srcW, int srcH, int dstW, int dstH) {
  if (srcW <= 0 || srcH <= 0) return {0, 0, dstW, dstH};
  int w = dstW, h = static_cast<int>(static_cast<long long>(dstW) * srcH / srcW);
  if (h > dstH) {
    h = dstH;
    w = static_cast<int>(static_cast<long long>(dstH) * srcW / srcH);
  }
  return {(dstW - w) / 2, (dstH - h) / 2, w, h};
}

class Window {
 public:
  virtual ~Window() = default;

  // Next pending event; false when there is none. Key auto-repeat is not reported.
  virtual bool PollEvent(WindowEvent& ev) = 0;
  // The window has input focus.
  virtual bool IsActive() const = 0;

  // Windowed with a back buffer of width x height (the window becomes visible). The window
  // opens at that client size, or at the size the player last gave it for this back-buffer
  // size; the player may resize it, and the picture is scaled into it at 4:3 with bars.
  virtual void SetWindowMode(int width, int height) = 0;
  // The largest client size a window can open at on its display: the usable area (without
  // panels and docks) less the window frame.
  virtual void LargestWindowSize(int& width, int& height) = 0;
  // Desktop full screen; the game's back buffer keeps width x height and is scaled at 4:3.
  virtual bool SetFullScreen(int width, int height) = 0;
  virtual bool IsFullScreen() const = 0;
  // Whether a full-screen mode of this size can be shown (it fits the desktop).
  virtual bool IsModeSupported(int width, int height) const = 0;
  // The desktop's pixel format (fmt::...), kUnknown for anything else.
  virtual int DesktopFormat() const = 0;
  // The requested client (back-buffer) size.
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;

  virtual void ShowCursor(bool show) = 0;

  // OpenGL surface: the window's context is current after creation.
  virtual void SwapBuffers() = 0;
  // The size of the surface as it is on screen, which may differ from the size asked for.
  virtual void DrawableSize(int& width, int& height) const = 0;
  virtual bool SetSwapInterval(int interval) = 0;
  // Clears the whole surface to a colour 0xAARRGGBB and presents it.
  virtual void ClearAndPresent(uint32_t argb) = 0;
};

}  // namespace plat
