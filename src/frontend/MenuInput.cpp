#include "frontend/MenuInput.h"

#include <initializer_list>

#include "input/Inputs.h"

int32_t TRepeatAxis::Step(int32_t Axis) {
  const int32_t dir = Axis < 0 ? -1 : Axis > 0 ? 1 : 0;
  if (dir != held_) {  // released, or turned straight to the other side: a new press
    held_ = dir;
    counter_ = 0;
    firstDone_ = false;
  }
  if (dir == 0) return 0;
  if (!firstDone_) {
    firstDone_ = true;
    return dir;
  }
  // Counting the updates held since the first move: the 30th moves and steps the count back
  // by 5, so every 5th update after it moves too.
  if (++counter_ < kFirstRepeat) return 0;
  counter_ = kFirstRepeat - kRepeatEvery;
  return dir;
}

void TRepeatAxis::Reset() {
  counter_ = 0;
  held_ = 0;
  firstDone_ = false;
}

int32_t TPressAxis::Step(int32_t Axis) {
  const int32_t dir = Axis < 0 ? -1 : Axis > 0 ? 1 : 0;
  const bool fresh = dir != held_;
  held_ = dir;
  return fresh ? dir : 0;
}

void ClearMenuLatches() {
  for (int i : {kDecideInput, kCancelInput})
    if (!Inputs[i]) InputLatch[i] = false;
}

namespace {
bool Take(int i) {
  if (!Inputs[i]) {
    InputLatch[i] = false;
    return false;
  }
  if (InputLatch[i]) return false;
  InputLatch[i] = true;
  return true;
}
}  // namespace

bool TakeDecide() { return Take(kDecideInput); }
bool TakeCancel() { return Take(kCancelInput); }
