#pragma once
// The bundle of platform services the game runs on, and the two ways to make it: the desktop
// (real clock, SDL window with its OpenGL context) and headless (fake clock, null window).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/input/Input.h"
#include "platform/movie/MoviePlayer.h"
#include "platform/sys/Clock.h"
#include "platform/window/Window.h"

namespace plat {

struct Platform {
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Window> window;
  std::unique_ptr<MoviePlayer> movie;
  std::unique_ptr<input::Keyboard> keyboard;
  std::unique_ptr<input::Joystick> joystick;
};

// Real services (the SDL keyboard and first joystick included). False, with `error` set, when the window or its GL context cannot be made.
// The window, keyboard and first pad. `controllerMappings`: an optional file of extra game
// controller layouts (SDL's text format).
bool CreateDesktop(Platform& out, const std::string& title, std::string& error,
                   const std::string& controllerMappings = "");

struct HeadlessOptions {
  uint32_t startMs = 1000;  // the fake clock's first reading (0 would look like "never")
  uint32_t seed = 1;        // what the fake clock gives as entropy
  bool active = true;       // the null window has focus
};
// No screen, no real time: FakeClock, NullWindow, NullMovie, a scripted keyboard and no
// joystick. Messages go to stderr.
Platform CreateHeadless(const HeadlessOptions& options = {});

}  // namespace plat
