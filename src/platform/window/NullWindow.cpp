/*
 * Implements the screenless Window by storing the requested sizes and modes in fields and counting
 * presents instead of drawing.
 */
#include "platform/window/NullWindow.h"

namespace plat {

bool NullWindow::PollEvent(WindowEvent& ev) {
  if (events_.empty()) return false;
  ev = events_.front();
  events_.pop_front();
  return true;
}

void NullWindow::SetWindowMode(int width, int height) {
  width_ = width;
  height_ = height;
  fullScreen_ = false;
}

bool NullWindow::SetFullScreen(int width, int height) {
  // A mode larger than the desktop given at construction is refused, and the current mode is then
  // kept.
  if (!IsModeSupported(width, height)) return false;
  width_ = width;
  height_ = height;
  fullScreen_ = true;
  return true;
}

bool NullWindow::IsModeSupported(int width, int height) const {
  return width > 0 && height > 0 && width <= desktopW_ && height <= desktopH_;
}

void NullWindow::DrawableSize(int& width, int& height) const {
  // In full screen the drawable is the whole desktop, not the size that was requested.
  width = fullScreen_ ? desktopW_ : width_;
  height = fullScreen_ ? desktopH_ : height_;
}

void NullWindow::ClearAndPresent(uint32_t argb) {
  lastClear_ = argb;
  ++presents_;
}

}  // namespace plat
