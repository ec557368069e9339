/*
 * Drives the stage-1 climb and descent by writing the world's vertical shift each update from how
 * far the stage has scrolled. Each controller turns its distance into cosine-table steps and takes
 * the difference between this update's point and the previous update's point.
 */
#include "stages/stage1/Climb.h"

#include "objects/GameMath.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TVScroll);
VL_REGISTER_OBJECT(TDownScroll);

namespace {

constexpr int32_t kClimbSound = 11, kClimbChannel = 5;
constexpr int32_t kDescentSound = 26, kDescentChannel = 0;
constexpr int32_t kDescentDelay = 500;

// Table steps per pixel flown: 1000 pixels of flight cover the 2048 steps of a half cosine.
int32_t Steps(int32_t Distance) { return RoundNearest(static_cast<long double>(Distance) * 2.048L); }

}  // namespace

int32_t ClimbShift(int32_t Now, int32_t Before) {
  // Progress outside the table is clamped to index 0 or 4096.
  auto at = [](int32_t i) { return CosTable[i < 0 ? 0 : (i > 4096 ? 4096 : i)]; };
  return -RoundNearest(static_cast<long double>(at(Now) - at(Before)) * 512.0L);
}

// ---- Climb ----

TVScroll::TVScroll(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TVScroll";
  Kind = ObjKind::Background;
}

void TVScroll::Move() {
  TOBJ::Move();
  const int32_t i = Steps(Distance);
  if (State <= 2) {
    const int32_t j = Steps(Distance - W.ScrollSpeed);
    // While the previous distance still maps to step 0 or less, no shift is written.
    if (j > 0) W.ShiftY = ClimbShift(i, j);
  }
  if (State == 0 && Distance >= 100) {
    State = 1;
    W.PlaySoundEffect(kClimbSound, kClimbChannel, 100);
  } else if (State == 1 && i > 1023) {
    State = 2;
    SpawnObject(W, "TSunShine", {});
    SpawnObject(W, "TSun2", {540, -220});
    SpawnObject(W, "TTransGene", {});
  } else if (State == 2 && i > 2047) {
    W.ShiftY = 0;
    State = 3;
  } else if (State == 3 && Distance > 2000) {
    SpawnObject(W, "TCloudMaker2", {});
    W.ShiftY = 0;
    Kill();
    return;
  }
  Distance = WrapAdd(Distance, W.ScrollSpeed);
}

// ---- Descent ----

TDownScroll::TDownScroll(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TDownScroll";
  Kind = ObjKind::Background;
}

void TDownScroll::Move() {
  TOBJ::Move();
  if (State == 0 && Distance >= kDescentDelay) {
    State = 1;
    W.PlaySoundEffect(kDescentSound, kDescentChannel, 100);
  }
  if (State == 1) {
    const int32_t i = Steps(Distance - kDescentDelay);
    // Progress counts from the end of the 500-pixel wait, and the shift is negated so the view
    // moves back the other way.
    const int32_t j = Steps(Distance - W.ScrollSpeed - kDescentDelay);
    if (i >= 0 && j >= 0) W.ShiftY = -ClimbShift(i, j);
    if (i > 2047) {
      W.ShiftY = 0;
      Kill();
      return;
    }
  }
  Distance = WrapAdd(Distance, W.ScrollSpeed);
}
