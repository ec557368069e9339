#include "hud/HitAreaMarker.h"

TJikiHitArea::TJikiHitArea(TWorldBase& W, int32_t PX, int32_t PY) : TOBJ(W) {
  Name = "TJikiHitArea";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
}

void TJikiHitArea::Move() {
  TOBJ::Move();
  if (showing_ && FrameCount - shownAt_ > kShowFrames) showing_ = false;
}

void TJikiHitArea::Show() {
  showing_ = true;
  shownAt_ = FrameCount;
}

void TJikiHitArea::Follow(int32_t PX, int32_t PY) {
  X = PX;
  Y = PY;
}
