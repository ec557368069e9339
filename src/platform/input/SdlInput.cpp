#include <SDL.h>

#include <string>

#include "platform/input/Input.h"
#include "platform/input/PadMapping.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"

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

// The first pad attached, opened when it appears and let go when it is pulled out, so a pad
// plugged in while the game runs is taken up at the next read. A pad SDL knows the layout of
// (its built-in database, SDL_GAMECONTROLLERCONFIG, or the player's mapping file) reads
// through the standard layout; any other joystick reads raw, axes 0..2 and buttons 0..15.
class SdlJoystick final : public Joystick {
 public:
  explicit SdlJoystick(const std::string& mappingFile) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
      if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
      ownsSubsystem_ = true;
    }
    available_ = true;
    if (!mappingFile.empty() && FileExists(mappingFile)) {
      const int added = SDL_GameControllerAddMappingsFromFile(mappingFile.c_str());
      if (added < 0)
        LogLine("controller mappings in " + mappingFile + " could not be read: " + SDL_GetError());
      else
        LogLine("controller mappings: " + std::to_string(added) + " from " + mappingFile);
    }
  }
  ~SdlJoystick() override {
    Close();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  bool Read(JoyInfo& out) override {
    if (!available_ || !Attached()) return false;
    if (pad_) {
      out = ReadPad(PadOf(pad_));
      return true;
    }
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
  // True with a device open: the one already open while it stays plugged in, else the first
  // one found (devices appear and vanish as the window's event pump sees them).
  bool Attached() {
    if (pad_ && SDL_GameControllerGetAttached(pad_)) return true;
    if (joy_ && !pad_ && SDL_JoystickGetAttached(joy_)) return true;
    if (pad_ || joy_) {
      LogLine("game controller disconnected");
      Close();
    }
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count && !pad_ && !joy_; ++i) {
      if (SDL_IsGameController(i)) {
        pad_ = SDL_GameControllerOpen(i);
      } else {
        joy_ = SDL_JoystickOpen(i);
      }
    }
    if (pad_) {
      joy_ = SDL_GameControllerGetJoystick(pad_);
      LogLine(std::string("game controller connected: ") + SafeName(SDL_GameControllerName(pad_)));
    } else if (joy_) {
      LogLine(std::string("joystick connected (no controller mapping, read raw): ") + SafeName(SDL_JoystickName(joy_)));
    }
    return pad_ || joy_;
  }

  void Close() {
    if (pad_) {
      SDL_GameControllerClose(pad_);  // closes its joystick too
    } else if (joy_) {
      SDL_JoystickClose(joy_);
    }
    pad_ = nullptr;
    joy_ = nullptr;
  }

  static const char* SafeName(const char* name) { return name ? name : "(unnamed)"; }

  static PadState PadOf(SDL_GameController* c) {
    SDL_GameControllerUpdate();
    auto held = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
    PadState p;
    p.leftX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    p.leftY = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    p.leftTrigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    p.rightTrigger = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    p.a = held(SDL_CONTROLLER_BUTTON_A);
    p.b = held(SDL_CONTROLLER_BUTTON_B);
    p.x = held(SDL_CONTROLLER_BUTTON_X);
    p.y = held(SDL_CONTROLLER_BUTTON_Y);
    p.back = held(SDL_CONTROLLER_BUTTON_BACK);
    p.guide = held(SDL_CONTROLLER_BUTTON_GUIDE);
    p.start = held(SDL_CONTROLLER_BUTTON_START);
    p.leftStick = held(SDL_CONTROLLER_BUTTON_LEFTSTICK);
    p.rightStick = held(SDL_CONTROLLER_BUTTON_RIGHTSTICK);
    p.leftShoulder = held(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    p.rightShoulder = held(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    p.up = held(SDL_CONTROLLER_BUTTON_DPAD_UP);
    p.down = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    p.left = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    p.right = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    return p;
  }

  uint32_t Axis(int i) const {
    return static_cast<uint32_t>(static_cast<int32_t>(SDL_JoystickGetAxis(joy_, i)) + 32768);
  }

  SDL_GameController* pad_ = nullptr;
  SDL_Joystick* joy_ = nullptr;
  bool available_ = false;
  bool ownsSubsystem_ = false;
};

}  // namespace

std::unique_ptr<Keyboard> CreateSdlKeyboard() { return std::make_unique<SdlKeyboard>(); }
std::unique_ptr<Joystick> CreateSdlJoystick(const std::string& mappingFile) {
  return std::make_unique<SdlJoystick>(mappingFile);
}

}  // namespace plat::input
