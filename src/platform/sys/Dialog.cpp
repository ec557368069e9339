#include "platform/sys/Dialog.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

namespace plat {
namespace {
std::atomic<bool> g_toStderr{false};
}

void SetMessagesToStderr(bool on) { g_toStderr = on; }

void ShowMessage(const std::string& caption, const std::string& text) {
  if (!g_toStderr && SDL_WasInit(SDL_INIT_VIDEO) != 0 &&
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) == 0) {
    return;
  }
  std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
}

}  // namespace plat
