/*
 * Builds the platform bundle in two ways. The desktop path makes the SDL window first and fills
 * the other services only once the window exists. The headless path needs no device, cannot fail
 * and returns the bundle by value.
 */
#include "platform/Platform.h"

#include "platform/movie/NullMovie.h"
#include "platform/sys/Dialog.h"
#include "platform/window/NullWindow.h"
#include "platform/window/SdlWindow.h"

namespace plat {

bool CreateDesktop(Platform& out, const std::string& title, std::string& error,
                   const std::string& controllerMappings) {
  auto window = SdlWindow::Create(title, error);
  // Returning here leaves `out` untouched, so a failed call never half-fills the caller's bundle.
  if (!window) return false;
  out.clock = std::make_unique<RealClock>();
  out.window = std::move(window);
  out.movie = std::make_unique<NullMovie>();
  out.keyboard = input::CreateSdlKeyboard();
  out.joystick = input::CreateSdlJoystick(controllerMappings);
  return true;
}

Platform CreateHeadless(const HeadlessOptions& options) {
  SetMessagesToStderr(true);
  Platform p;
  p.clock = std::make_unique<FakeClock>(options.startMs, options.seed);
  auto window = std::make_unique<NullWindow>();
  window->SetActive(options.active);
  p.window = std::move(window);
  p.movie = std::make_unique<NullMovie>();
  p.keyboard = std::make_unique<input::ScriptedKeyboard>();
  p.joystick = std::make_unique<input::ScriptedJoystick>(false);
  return p;
}

}  // namespace plat
