#pragma once
// Input and sound rules of the name entry, ranking, replay and configuration screens: decide
// (button 0) and cancel (button 1) act once per press through their latches, a direction either
// repeats while held (at once, after 30 updates, then every 5) or moves once per press, and
// moves and decisions play their two sound effects.
#include <cstdint>

class TOBJList;

namespace front {

inline constexpr int kDecide = 0;
inline constexpr int kCancel = 1;

// One direction axis with held repeat: Step takes the axis (-1, 0, +1) each update and
// answers the move to make now (0 for none).
class THeldAxis {
 public:
  static constexpr int32_t kFirstRepeat = 30;
  static constexpr int32_t kRepeatFrom = 25;
  int32_t Step(int32_t Axis);

 private:
  int32_t counter_ = 0;
  int32_t held_ = 0;
};

// One move per press: only the first update of a held direction moves.
class TPressAxis {
 public:
  int32_t Step(int32_t Axis);
  // Counts a direction already held as pressed (a screen opened while it is held).
  void Hold(int32_t Axis) { held_ = Axis; }

 private:
  int32_t held_ = 0;
};

// Released buttons 0..15 clear their latches; call once per update before taking presses.
void ClearLatches();
// Latches the buttons held now, so that a press begun before a screen opened does not act on
// it, and frees the buttons let go (their release may have come before the screen's first
// update saw it).
void LatchHeld();
// A press of the button not yet acted upon (marks it acted upon).
bool TakePress(int Button);
// A new press of any of buttons 0..7.
bool TakeAnyOfEight();
// The pad's axes this update (0 when the world has no pad).
int32_t AxisX(const TOBJList& World);
int32_t AxisY(const TOBJList& World);

// "select.wav" on channel 0 for a move, "deside.wav" on channel 1 for a decision.
void PlayMove(TOBJList& World);
void PlayDecide(TOBJList& World);

}  // namespace front
