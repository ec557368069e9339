#include <SDL.h>

#include "platform/input/Input.h"

namespace plat::input {
namespace {

class SdlKeyboard final : public Keyboard {
 public:
  bool IsDown(Key key) const override {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    const SDL_Scancode sc = ScancodeOf(key);
    return state && sc > SDL_SCANCODE_UNKNOWN && sc < count && state[sc];
  }

 private:
  // Letters and digits are looked up through the current layout on every poll, so a layout
  // change is followed at once; arrows and Esc have fixed positions.
  static SDL_Scancode ScancodeOf(Key key) {
    static constexpr SDL_Keycode kCodes[] = {
        SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,
        SDLK_z, SDLK_x, SDLK_c, SDLK_a, SDLK_s, SDLK_d, SDLK_q, SDLK_w, SDLK_e,
        SDLK_1, SDLK_2, SDLK_3, SDLK_4, SDLK_5, SDLK_6, SDLK_7,
        SDLK_ESCAPE, SDLK_b, SDLK_f, SDLK_p};
    static_assert(sizeof kCodes / sizeof kCodes[0] == static_cast<size_t>(Key::Count));
    return SDL_GetScancodeFromKey(kCodes[static_cast<int>(key)]);
  }
};

class SdlJoystick final : public Joystick {
 public:
  SdlJoystick() {
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
    ownsSubsystem_ = true;
    if (SDL_NumJoysticks() > 0) joy_ = SDL_JoystickOpen(0);
  }
  ~SdlJoystick() override {
    if (joy_) SDL_JoystickClose(joy_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

  bool Read(JoyInfo& out) override {
    if (!joy_ || !SDL_JoystickGetAttached(joy_)) return false;
    SDL_JoystickUpdate();
    out.x = Axis(0);
    out.y = Axis(1);
    out.z = SDL_JoystickNumAxes(joy_) > 2 ? Axis(2) : 32768;
    out.buttons = 0;
    const int n = SDL_JoystickNumButtons(joy_);
    for (int b = 0; b < n && b < 16; ++b) {
      if (SDL_JoystickGetButton(joy_, b)) out.buttons |= 1u << b;
    }
    return true;
  }

 private:
  uint32_t Axis(int i) const {
    return static_cast<uint32_t>(static_cast<int32_t>(SDL_JoystickGetAxis(joy_, i)) + 32768);
  }

  SDL_Joystick* joy_ = nullptr;
  bool ownsSubsystem_ = false;
};

}  // namespace

std::unique_ptr<Keyboard> CreateSdlKeyboard() { return std::make_unique<SdlKeyboard>(); }
std::unique_ptr<Joystick> CreateSdlJoystick() { return std::make_unique<SdlJoystick>(); }

}  // namespace plat::input
