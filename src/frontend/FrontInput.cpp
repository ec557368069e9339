#include "frontend/FrontInput.h"

#include "flow/ScreenParts.h"
#include "input/Inputs.h"
#include "objects/SoundEffects.h"
#include "world/World.h"

namespace front {

// Returns the axis at once on a fresh direction, and 0 on release. While the same direction is
// held, the counter must pass kFirstRepeat before the first repeat. After that it restarts at
// kRepeatFrom, so later repeats come sooner.
int32_t THeldAxis::Step(int32_t Axis) {
  if (Axis == 0 || Axis != held_) {
    held_ = Axis;
    counter_ = 0;
    return Axis;  // a new direction moves at once; a release moves nothing
  }
  if (++counter_ > kFirstRepeat) {
    counter_ = kRepeatFrom;
    return Axis;
  }
  return 0;
}

// Moves only when a non-zero direction differs from the last update. Releasing to 0 arms the next
// press, and turning straight to the other side also counts as a press.
int32_t TPressAxis::Step(int32_t Axis) {
  const int32_t move = Axis != 0 && Axis != held_ ? Axis : 0;
  held_ = Axis;
  return move;
}

void ClearLatches() { ClearReleasedLatches(0, kInputCount - 1); }

void LatchHeld() {
  for (int i = 0; i < kInputCount; ++i) InputLatch[i] = Inputs[i];
}

bool TakePress(int Button) { return TakeNewPress(Button); }

bool TakeAnyOfEight() { return TakeAnyNewPress(0, 7); }

int32_t AxisX(const TOBJList& World) { return World.Pad ? World.Pad->AxisX : 0; }
int32_t AxisY(const TOBJList& World) { return World.Pad ? World.Pad->AxisY : 0; }

void PlayMove(TOBJList& World) { World.PlaySoundEffect(sound::kSelect, 0, 100); }
void PlayDecide(TOBJList& World) { World.PlaySoundEffect(sound::kDecide, 1, 100); }

}  // namespace front
