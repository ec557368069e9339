#include "platform/window/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace plat {
namespace {

bool MapKey(SDL_Keycode key, WindowKey& out) {
  switch (key) {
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

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const std::string& title, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("video initialisation failed: ") + SDL_GetError();
    return nullptr;
  }
  SetGlAttributes();
  SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) {
    error = std::string("window creation failed: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext ctx = SDL_GL_CreateContext(w);
  if (!ctx || SDL_GL_MakeCurrent(w, ctx) != 0) {
    error = std::string("OpenGL 3.3 core context creation failed: ") + SDL_GetError();
    if (ctx) SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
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
        if (e.key.repeat == 0 && MapKey(e.key.keysym.sym, ev.key)) {
          ev.type = WindowEvent::Type::Key;
          return true;
        }
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: ev.type = WindowEvent::Type::Quit; return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED: ev.type = WindowEvent::Type::Resized; return true;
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

void SdlWindow::SetWindowMode(int width, int height) {
  width_ = width;
  height_ = height;
  if (fullScreen_) SDL_SetWindowFullscreen(window_, 0);
  fullScreen_ = false;
  SDL_SetWindowSize(window_, width, height);
  if (!shown_) {
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(window_);
    shown_ = true;
  }
}

bool SdlWindow::SetFullScreen(int width, int height) {
  if (!IsModeSupported(width, height)) return false;
  if (!shown_) {
    SDL_ShowWindow(window_);
    shown_ = true;
  }
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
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

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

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
