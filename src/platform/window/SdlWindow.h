#pragma once
// The real game window: an SDL window with an OpenGL 3.3 core context made current.
// Full screen is desktop full screen; the back-buffer size stays the chosen mode size.
#include <memory>
#include <string>

#include "platform/window/Window.h"

struct SDL_Window;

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
  SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}
  int DisplayIndex() const;

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  int width_ = 640, height_ = 480;
  bool fullScreen_ = false;
  bool shown_ = false;
};

}  // namespace plat
