/*
 * SetWindowMode accepts any size, while SetFullScreen accepts only modes no larger than the
 * desktop given at construction. The same desktop size answers LargestWindowSize and the
 * full-screen DrawableSize.
 */
#pragma once
// A window without a screen, for headless runs and tests: always active unless a test says
// otherwise, events come from a queue the test fills, and presenting only counts.
#include <deque>

#include "platform/window/Window.h"

namespace plat {

class NullWindow final : public Window {
 public:
  // The defaults describe a 1280x1024 desktop, and the format is only handed back by
  // DesktopFormat.
  NullWindow(int desktopWidth = 1280, int desktopHeight = 1024, int desktopFormat = fmt::kX8R8G8B8)
      : desktopW_(desktopWidth), desktopH_(desktopHeight), desktopFormat_(desktopFormat) {}

  bool PollEvent(WindowEvent& ev) override;
  bool IsActive() const override { return active_; }
  void SetWindowMode(int width, int height) override;
  void LargestWindowSize(int& width, int& height) override {
    width = desktopW_;
    height = desktopH_;
  }
  bool SetFullScreen(int width, int height) override;
  bool IsFullScreen() const override { return fullScreen_; }
  bool IsModeSupported(int width, int height) const override;
  int DesktopFormat() const override { return desktopFormat_; }
  int ClientWidth() const override { return width_; }
  int ClientHeight() const override { return height_; }
  void ShowCursor(bool show) override { cursorShown_ = show; }
  // SwapBuffers and ClearAndPresent both raise presents_, so Presents counts both kinds of call.
  void SwapBuffers() override { ++presents_; }
  void DrawableSize(int& width, int& height) const override;
  // Any swap interval is accepted and ignored.
  bool SetSwapInterval(int) override { return true; }
  void ClearAndPresent(uint32_t argb) override;

  // Test controls.
  void SetActive(bool active) { active_ = active; }
  // PollEvent returns events in the order they were pushed.
  void PushEvent(const WindowEvent& ev) { events_.push_back(ev); }
  bool CursorShown() const { return cursorShown_; }
  int Presents() const { return presents_; }
  uint32_t LastClearColour() const { return lastClear_; }

 private:
  int desktopW_, desktopH_, desktopFormat_;
  // The window size is 640x480 until SetWindowMode or SetFullScreen changes it.
  int width_ = 640, height_ = 480;
  bool fullScreen_ = false;
  bool active_ = true;
  bool cursorShown_ = true;
  int presents_ = 0;
  uint32_t lastClear_ = 0;
  std::deque<WindowEvent> events_;
};

}  // namespace plat
