#pragma once
// Input rules the title and selection screens share: decide and cancel act once per press
// through their latches, and a held direction repeats (at once, again after 30 updates,
// then every 5) until it is released.
#include <cstdint>

inline constexpr int kDecideInput = 0;
inline constexpr int kCancelInput = 1;

// One direction axis with held repeat. Step is given the axis (-1, 0, +1) every update and
// answers the move to make this update (0 for none).
class TRepeatAxis {
 public:
  static constexpr int32_t kFirstRepeat = 30;  // updates held before the first repeat
  static constexpr int32_t kRepeatEvery = 5;
  int32_t Step(int32_t Axis);
  void Reset();

 private:
  int32_t counter_ = 0;
  int32_t held_ = 0;      // the direction being held, 0 for none
  bool firstDone_ = false;
};

// A move of one step per press: the first update of a held direction moves, the rest of the
// hold does not.
class TPressAxis {
 public:
  int32_t Step(int32_t Axis);

 private:
  int32_t held_ = 0;
};

// The decide and cancel buttons: released buttons clear their latches; a press not yet acted
// upon counts once.
void ClearMenuLatches();
bool TakeDecide();
bool TakeCancel();
