#pragma once
// A seeded random player: holds a stick direction for a while, then picks another, fires in
// bursts, boosts now and then and taps the missile button, like a person mashing buttons.
// It has its own generator and never touches the game's, so it does not change the game's
// random draws; the same seed gives the same key presses on every run and build.
#include <cstdint>

#include "input/ScriptedInput.h"

class TBot final : public IInputDriver {
 public:
  explicit TBot(uint32_t seed);
  void Apply(int64_t update, plat::input::ScriptedKeyboard& keyboard) override;

 private:
  uint32_t Next();            // xorshift32
  int32_t Below(int32_t n);   // 0..n-1

  uint32_t state_;
  int32_t stickLeft_ = 0, shotLeft_ = 0, boostLeft_ = 0;
  TInputRun current_;
};

// A player that looks: keeps the ship in the left part of the screen at the height of the
// nearest enemy ahead, fires all the time and launches missiles now and then. Steadier than
// the random player, it lasts whole stages, for long recorded games. Its only state is the
// field it is shown, so the same game gives the same presses.
class TAimBot final : public IInputDriver {
 public:
  void Observe(const IFieldView& field) override;
  void Apply(int64_t update, plat::input::ScriptedKeyboard& keyboard) override;

 private:
  int32_t shipX_ = 160, shipY_ = 240, targetY_ = 240;
  bool haveTarget_ = false;
  TInputRun current_;
};
