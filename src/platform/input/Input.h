#pragma once
// Keyboard state and joystick position, polled. The game reads devices only through these.
#include <cstdint>
#include <memory>
#include <string>

namespace plat::input {

// The keys the game polls or reacts to. Letters and digits follow the keyboard layout
// (the key that types "z", not a fixed position).
enum class Key : uint8_t {
  Up, Down, Left, Right,
  Z, X, C, A, S, D, Q, W, E,
  Num1, Num2, Num3, Num4, Num5, Num6, Num7,
  Escape, B, F, P,
  Count
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual bool IsDown(Key key) const = 0;
};

// One joystick reading: positions 0..65535 (centre 32768) and one bit per button 0..15.
struct JoyInfo {
  uint32_t x = 32768;
  uint32_t y = 32768;
  uint32_t z = 32768;
  uint32_t buttons = 0;
};

class Joystick {
 public:
  virtual ~Joystick() = default;
  // False when there is no joystick to read; `out` is then unchanged.
  virtual bool Read(JoyInfo& out) = 0;
};

// The SDL keyboard (state after the last event pump).
std::unique_ptr<Keyboard> CreateSdlKeyboard();
// The first game controller or joystick, taken up when plugged in and let go when pulled out;
// `mappingFile` (optional, SDL's text format) adds controller layouts to SDL's own.
std::unique_ptr<Joystick> CreateSdlJoystick(const std::string& mappingFile = "");

// Devices whose state a test or the headless runner sets.
class ScriptedKeyboard final : public Keyboard {
 public:
  bool IsDown(Key key) const override { return down_[static_cast<int>(key)]; }
  void Set(Key key, bool down) { down_[static_cast<int>(key)] = down; }
  void ReleaseAll() {
    for (bool& d : down_) d = false;
  }

 private:
  bool down_[static_cast<int>(Key::Count)] = {};
};

class ScriptedJoystick final : public Joystick {
 public:
  explicit ScriptedJoystick(bool present = true) : present_(present) {}
  bool Read(JoyInfo& out) override {
    if (!present_) return false;
    out = info_;
    return true;
  }
  JoyInfo& State() { return info_; }
  // Plugs the joystick in or pulls it out.
  void SetPresent(bool present) { present_ = present; }

 private:
  bool present_;
  JoyInfo info_;
};

}  // namespace plat::input
