#pragma once
// A seeded random player: holds a stick direction for a while, then picks another, fires in
// bursts, boosts now and then and taps the missile button, like a person mashing buttons.
// It has its own generator and never touches the game's, so it does not change the game's
// random draws; the same seed gives the same key presses on every run and build.
#include <cstdint>
#include <vector>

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
// nearest enemy ahead, fires all the time and keeps its missiles for the big ones. It tracks the
// enemy fire and the enemies from one update to the next and, looking a few updates ahead,
// steps up or down out of the way of shots that would reach it and of an enemy closing in (the blade ship's
// player instead closes in on its target to slash it). Steadier than the random player, it
// lasts whole stages and beats the first stage's boss, for long recorded games. It knows only
// what it has been shown of the field, so the same game gives the same presses.
class TAimBot final : public IInputDriver {
 public:
  // Melee: the blade ship's player, which closes in to slash instead of firing from afar.
  explicit TAimBot(bool Melee = false) : melee_(Melee) {}
  void Observe(const IFieldView& field) override;
  void Apply(int64_t update, plat::input::ScriptedKeyboard& keyboard) override;

  // How many threats come near the ship if it moves Dir (-1 up, 0 stay, 1 down) for the next
  // updates, nearer updates counting more (0: none).
  int32_t Risk(int32_t Dir) const;

 private:
  struct Threat {
    float X, Y, Vx, Vy;
    int32_t Reach;  // how near counts as a hit, in pixels
  };
  // Fills in t's velocity from the nearest of the positions seen last update (within Near
  // pixels); an unknown one keeps the velocity it has.
  static void TrackFrom(const std::vector<Threat>& Last, float Near, Threat& t);
  bool melee_;
  int32_t shipX_ = 160, shipY_ = 240, targetX_ = 640, targetY_ = 240, targetLeft_ = 640;
  bool targetBig_ = false;
  bool haveTarget_ = false;
  bool bigInSight_ = false;  // a big enemy anywhere ahead (worth the missiles)
  std::vector<Threat> threats_;
  std::vector<Threat> lastBullets_;
  std::vector<Threat> lastEnemies_;
  TInputRun current_;
};
