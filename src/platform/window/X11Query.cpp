/*
 * Asks the X server directly about the SDL window, through libX11 functions looked up at run time:
 * how big the window really is, and whether any client manages top-level windows. The constructor
 * resolves everything once. WindowSize and NoWindowManager then only call the stored pointers, and
 * each answers false when that setup did not finish. Off X11 the same interface compiles to stubs
 * that answer false.
 */
#include "platform/window/X11Query.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace plat {

#if defined(SDL_VIDEO_DRIVER_X11)

// libX11 is loaded by name rather than linked: SDL already has it loaded on X11, and the
// game still runs where it is absent (the query then stays inactive).
using GetGeometryFn = decltype(&XGetGeometry);
using GetAttributesFn = decltype(&XGetWindowAttributes);

X11Query::X11Query(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  // SDL_GetWindowWMInfo reads info.version, so SDL_VERSION must fill it first; any subsystem other
  // than X11 leaves the query inactive.
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  library_ = SDL_LoadObject("libX11.so.6");
  if (!library_) return;
  void* geometry = SDL_LoadFunction(library_, "XGetGeometry");
  getAttributes_ = SDL_LoadFunction(library_, "XGetWindowAttributes");
  if (!geometry || !getAttributes_) return;
  display_ = info.info.x11.display;
  window_ = info.info.x11.window;
  // Stored last because Active() tests it, so the query turns active only once the display, the
  // window and both functions are in hand.
  getGeometry_ = geometry;
}

X11Query::~X11Query() {
  if (library_) SDL_UnloadObject(library_);
}

bool X11Query::WindowSize(int& width, int& height) const {
  if (!getGeometry_) return false;
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!reinterpret_cast<GetGeometryFn>(getGeometry_)(static_cast<Display*>(display_), window_, &root, &x, &y, &w, &h,
                                                      &border, &depth))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

bool X11Query::NoWindowManager() const {
  if (!getAttributes_) return false;
  Display* d = static_cast<Display*>(display_);
  XWindowAttributes a;
  if (!reinterpret_cast<GetAttributesFn>(getAttributes_)(d, DefaultRootWindow(d), &a)) return false;
  // Only one client may select SubstructureRedirect on the root window, and a window manager does
  // so to take over top-level requests; all_event_masks is the union over all clients, so a clear
  // bit means none runs.
  return (a.all_event_masks & SubstructureRedirectMask) == 0;
}

#else

X11Query::X11Query(SDL_Window*) {}
X11Query::~X11Query() = default;
bool X11Query::WindowSize(int&, int&) const { return false; }
bool X11Query::NoWindowManager() const { return false; }

#endif

}  // namespace plat
