#pragma once
// What the X server itself says about the game window: its real size, and whether a window
// manager runs. SDL reports the size it asked for, which is not always the size granted: a
// bare X server has nobody to carry out a full-screen request. Inactive off X11 (Wayland) or
// when libX11 cannot be loaded; the callers then go by SDL's own figures.
struct SDL_Window;

namespace plat {

class X11Query {
 public:
  explicit X11Query(SDL_Window* window);
  ~X11Query();
  X11Query(const X11Query&) = delete;
  X11Query& operator=(const X11Query&) = delete;

  bool Active() const { return getGeometry_ != nullptr; }
  // The window's size in pixels as the server has it; false when unknown.
  bool WindowSize(int& width, int& height) const;
  // A bare X server: no client manages the top-level windows (false when unknown).
  bool NoWindowManager() const;

 private:
  void* library_ = nullptr;
  void* display_ = nullptr;       // Display*
  unsigned long window_ = 0;      // the X window
  void* getGeometry_ = nullptr;   // XGetGeometry
  void* getAttributes_ = nullptr; // XGetWindowAttributes
};

}  // namespace plat
