#include "platform/sys/Dialog.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

namespace plat {
namespace {
std::atomic<bool> g_toStderr{false};
}

void SetMessagesToStderr(bool on) { g_toStderr = on; }

// Always on standard error, so a message is never lost with a box nobody sees; in a box too
// when the window system is up.
void ShowMessage(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
  if (!g_toStderr && SDL_WasInit(SDL_INIT_VIDEO) != 0)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr);
}

void ShowError(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
  if (!g_toStderr && SDL_WasInit(SDL_INIT_VIDEO) != 0)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr);
}

bool ShowErrorBeforeStart(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
  if (g_toStderr) return false;
  // Before the window system is set up: a box only when a display can be reached.
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const bool shown =
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption.c_str(), text.c_str(), nullptr) == 0;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return shown;
}

}  // namespace plat
