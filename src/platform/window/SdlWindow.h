#pragma once
// The real game window: a resizable SDL window with an OpenGL 3.3 core context made current.
// Full screen is desktop full screen (on a bare X server, a borderless window covering the
// display); the back-buffer size stays the chosen mode size.
#include <memory>
#include <string>

#include "platform/window/Window.h"
#include "platform/window/X11Query.h"

struct SDL_Window;
struct SDL_Rect;

namespace plat {

class SdlWindow final : public Window {
 public:
  // Creates the (hidden) window and its GL context. Null, with `error` filled, on failure.
  static std::unique_ptr<SdlWindow> Create(const std::string& title, std::string& error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool PollEvent(WindowEvent& ev) override;
  bool IsActive() const override;
  void SetWindowMode(int width, int height) override;
  void LargestWindowSize(int& width, int& height) override;
  bool SetFullScreen(int width, int height) override;
  bool IsFullScreen() const override { return fullScreen_; }
  bool IsModeSupported(int width, int height) const override;
  int DesktopFormat() const override;
  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  void ShowCursor(bool show) override;
  void SwapBuffers() override;
  void DrawableSize(int& width, int& height) const override;
  bool SetSwapInterval(int interval) override;
  void ClearAndPresent(uint32_t argb) override;

 private:
  SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context), x11_(window) {}
  int DisplayIndex() const;
  void Show();
  void LeaveFullScreen();
  void FrameSize(int& top, int& left, int& bottom, int& right);
  SDL_Rect UsableBounds() const;
  void Place(int width, int height);

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  X11Query x11_;
  int width_ = 640, height_ = 480;
  bool fullScreen_ = false;
  bool coveringDisplay_ = false;  // full screen done by hand, for want of a window manager
  bool shown_ = false;
  bool placed_ = false;
  int frame_[4] = {0, 0, 0, 0};        // top, left, bottom, right
  int windowedX_ = 0, windowedY_ = 0;  // where the window was before covering the display
  // The client size the player last gave the window, and the back-buffer size it was for.
  int playerW_ = 0, playerH_ = 0, playerForW_ = 0, playerForH_ = 0;
};

}  // namespace plat
