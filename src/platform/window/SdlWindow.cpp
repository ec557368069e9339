#include "platform/window/SdlWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string>

namespace plat {
namespace {

bool MapKey(const SDL_Keysym& key, WindowKey& out) {
  if ((key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT) != 0) {
    out = WindowKey::AltEnter;
    return true;
  }
  switch (key.sym) {
    case SDLK_ESCAPE: out = WindowKey::Escape; return true;
    case SDLK_b: out = WindowKey::B; return true;
    case SDLK_f: out = WindowKey::F; return true;
    case SDLK_p: out = WindowKey::P; return true;
    default: return false;
  }
}

void SetGlAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

#if defined(SDL_VIDEO_DRIVER_X11)
// While the window and its OpenGL context are made, an X error (a driver that cannot make the
// context asked for) is recorded instead of ending the program in Xlib's default handler with
// no word of ours. libX11 is loaded by name, as SDL does; off X11 nothing is caught.
class XErrorCatcher {
 public:
  XErrorCatcher() {
    if (SDL_strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "", "x11") != 0) return;
    library_ = SDL_LoadObject("libX11.so.6");
    if (!library_) return;
    set_ = reinterpret_cast<SetHandlerFn>(SDL_LoadFunction(library_, "XSetErrorHandler"));
    if (set_) previous_ = set_(&XErrorCatcher::Record);
  }
  ~XErrorCatcher() {
    if (set_) set_(previous_);
    if (library_) SDL_UnloadObject(library_);
  }
  XErrorCatcher(const XErrorCatcher&) = delete;
  XErrorCatcher& operator=(const XErrorCatcher&) = delete;

  // The failed request's major and minor codes, or "" when nothing failed.
  static std::string Caught() { return caught_; }

 private:
  using Handler = int (*)(Display*, XErrorEvent*);
  using SetHandlerFn = Handler (*)(Handler);
  static int Record(Display*, XErrorEvent* e) {
    if (caught_.empty())
      caught_ = "X error " + std::to_string(e->error_code) + " in request " + std::to_string(e->request_code) + "." +
                std::to_string(e->minor_code);
    return 0;
  }
  void* library_ = nullptr;
  SetHandlerFn set_ = nullptr;
  Handler previous_ = nullptr;
  static inline std::string caught_;
};
#else
class XErrorCatcher {
 public:
  static std::string Caught() { return ""; }
};
#endif

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a display (") + SDL_GetError() +
            "); start the game from a desktop session, or set DISPLAY or WAYLAND_DISPLAY";
    return nullptr;
  }
  // Without a display SDL falls back to a driver that shows nothing; the game would run
  // unseen. Only a driver asked for by name (SDL_VIDEODRIVER, as the tests do) may be one.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "cannot open a display (no X11 or Wayland display was found); start the game from a desktop session, "
            "or set DISPLAY or WAYLAND_DISPLAY";
    return nullptr;
  }
  SetGlAttributes();
  XErrorCatcher catcher;
  auto driverFailed = [](std::string& error) {
    if (XErrorCatcher::Caught().empty()) return false;
    error = "the OpenGL driver cannot make an OpenGL 3.3 core context on this display (" + XErrorCatcher::Caught() +
            "); check that the graphics driver (Mesa or the vendor's) is installed and working";
    return true;
  };
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (!w) {
    if (!driverFailed(error)) error = std::string("window creation failed: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  const bool made = ctx && SDL_GL_MakeCurrent(w, ctx) == 0;
  if (!made || !XErrorCatcher::Caught().empty()) {
    if (!driverFailed(error)) error = std::string("OpenGL 3.3 core context creation failed: ") + SDL_GetError();
    if (ctx) SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w, 320, 240);
  // The main loop paces itself; presenting never waits for the retrace unless asked to.
  SDL_GL_SetSwapInterval(0);
  SDL_DisableScreenSaver();
  return std::unique_ptr<SdlWindow>(new SdlWindow(w, ctx));
}

SdlWindow::~SdlWindow() {
  SDL_GL_MakeCurrent(window_, nullptr);
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::PollEvent(WindowEvent& ev) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        ev.type = WindowEvent::Type::Quit;
        return true;
      case SDL_KEYDOWN:
        if (e.key.repeat == 0 && MapKey(e.key.keysym, ev.key)) {
          ev.type = WindowEvent::Type::Key;
          return true;
        }
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: ev.type = WindowEvent::Type::Quit; return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (shown_ && !fullScreen_) {  // kept for the next time this back buffer is windowed
              playerW_ = e.window.data1;
              playerH_ = e.window.data2;
              playerForW_ = width_;
              playerForH_ = height_;
            }
            ev.type = WindowEvent::Type::Resized;
            return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED: ev.type = WindowEvent::Type::FocusGained; return true;
          case SDL_WINDOWEVENT_FOCUS_LOST: ev.type = WindowEvent::Type::FocusLost; return true;
          default: break;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

bool SdlWindow::IsActive() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

int SdlWindow::DisplayIndex() const {
  const int i = SDL_GetWindowDisplayIndex(window_);
  return i < 0 ? 0 : i;
}

void SdlWindow::Show() {
  if (shown_) return;
  SDL_ShowWindow(window_);
  shown_ = true;
  // A window manager tells the size of its frame a moment after the window appears; the
  // window's size and place depend on it, so wait for it a little (once).
  if (!x11_.Active() || x11_.NoWindowManager()) return;
  int t = 0, l = 0, b = 0, r = 0;
  for (int waited = 0; waited < 250; waited += 5) {
    SDL_PumpEvents();
    if (SDL_GetWindowBordersSize(window_, &t, &l, &b, &r) == 0 && t + l + b + r > 0) return;
    SDL_Delay(5);
  }
}

void SdlWindow::LeaveFullScreen() {
  if (coveringDisplay_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    coveringDisplay_ = false;
  } else if (fullScreen_) {
    SDL_SetWindowFullscreen(window_, 0);
  }
  fullScreen_ = false;
}

// The frame the window manager puts around the client area. Known only once a framed window
// is on screen; a full-screen window has none, so the last framed figures are kept.
void SdlWindow::FrameSize(int& top, int& left, int& bottom, int& right) {
  int t = 0, l = 0, b = 0, r = 0;
  if (shown_ && !fullScreen_ && SDL_GetWindowBordersSize(window_, &t, &l, &b, &r) == 0 && t + l + b + r > 0) {
    frame_[0] = t;
    frame_[1] = l;
    frame_[2] = b;
    frame_[3] = r;
  }
  top = frame_[0];
  left = frame_[1];
  bottom = frame_[2];
  right = frame_[3];
}

SDL_Rect SdlWindow::UsableBounds() const {
  SDL_Rect u{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(DisplayIndex(), &u) == 0 && u.w > 0 && u.h > 0) return u;
  if (SDL_GetDisplayBounds(DisplayIndex(), &u) == 0 && u.w > 0 && u.h > 0) return u;
  return SDL_Rect{0, 0, 1 << 15, 1 << 15};  // nothing known: no limit
}

void SdlWindow::LargestWindowSize(int& width, int& height) {
  Show();
  int t, l, b, r;
  FrameSize(t, l, b, r);
  const SDL_Rect u = UsableBounds();
  width = u.w - l - r;
  height = u.h - t - b;
}

// Sizes the client area and keeps the window where it is when the whole of it (frame
// included) stays on the usable area; the first time, or when it would not, centres it there.
void SdlWindow::Place(int width, int height) {
  int t, l, b, r;
  FrameSize(t, l, b, r);
  const SDL_Rect u = UsableBounds();
  SDL_SetWindowSize(window_, width, height);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  const bool onScreen = x - l >= u.x && y - t >= u.y && x + width + r <= u.x + u.w && y + height + b <= u.y + u.h;
  if (!placed_ || !onScreen) {
    x = u.x + l + std::max(0, (u.w - (width + l + r)) / 2);
    y = u.y + t + std::max(0, (u.h - (height + t + b)) / 2);
    SDL_SetWindowPosition(window_, x, y);
  }
  placed_ = true;
}

void SdlWindow::SetWindowMode(int width, int height) {
  LeaveFullScreen();
  Show();
  width_ = width;
  height_ = height;
  const bool playerSize = playerW_ > 0 && playerH_ > 0 && playerForW_ == width && playerForH_ == height;
  Place(playerSize ? playerW_ : width, playerSize ? playerH_ : height);
}

bool SdlWindow::SetFullScreen(int width, int height) {
  if (!IsModeSupported(width, height)) return false;
  Show();
  if (x11_.NoWindowManager()) {
    // Nobody would carry out a full-screen request (SDL would go on reporting the display's
    // size for a window that stays as it was): cover the display with a borderless window.
    if (!coveringDisplay_) {
      SDL_Rect d;
      if (SDL_GetDisplayBounds(DisplayIndex(), &d) != 0) return false;
      if (fullScreen_) SDL_SetWindowFullscreen(window_, 0);
      else SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, d.x, d.y);
      SDL_SetWindowSize(window_, d.w, d.h);
      SDL_RaiseWindow(window_);
      coveringDisplay_ = true;
    }
  } else {
    if (coveringDisplay_) LeaveFullScreen();
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  }
  width_ = width;
  height_ = height;
  fullScreen_ = true;
  return true;
}

bool SdlWindow::IsModeSupported(int width, int height) const {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(DisplayIndex(), &mode) != 0) return false;
  return width > 0 && height > 0 && width <= mode.w && height <= mode.h;
}

int SdlWindow::DesktopFormat() const {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(DisplayIndex(), &mode) != 0) return fmt::kUnknown;
  switch (mode.format) {
    case SDL_PIXELFORMAT_RGB565: return fmt::kR5G6B5;
    case SDL_PIXELFORMAT_RGB555: return fmt::kX1R5G5B5;
    case SDL_PIXELFORMAT_ARGB8888: return fmt::kA8R8G8B8;
    default: break;
  }
  const int bits = SDL_BITSPERPIXEL(mode.format);
  return (bits == 24 || bits == 32) ? fmt::kX8R8G8B8 : fmt::kUnknown;
}

void SdlWindow::ShowCursor(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

// Asked of the X server where there is one: SDL goes by the sizes it asked for, which a bare
// X server does not always grant.
void SdlWindow::DrawableSize(int& width, int& height) const {
  if (x11_.WindowSize(width, height)) return;
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

bool SdlWindow::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void SdlWindow::ClearAndPresent(uint32_t argb) {
  int w = 0, h = 0;
  DrawableSize(w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  if (fullScreen_) {  // black bars around the picture, which keeps the mode's aspect
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const Rect r = FitRect(width_, height_, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.w, r.h);
  }
  glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  SwapBuffers();
}

}  // namespace plat
