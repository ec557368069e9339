/*
 * Four score popup objects: each stores its value or values, takes its name, kind and position
 * through Place, and removes itself on its first update by calling Kill after the base Move.
 */
#include "flow/ScorePopups.h"

namespace {

// Gives every popup its name, the Misc kind and its position; each constructor calls it once.
void Place(TOBJ& o, const char* name, int32_t x, int32_t y) {
  o.Name = name;
  o.Kind = ObjKind::Misc;
  o.X = x;
  o.Y = y;
}

}  // namespace

TEnemyScore::TEnemyScore(TWorldBase& W, int32_t PX, int32_t PY, int32_t V) : TOBJ(W), Value(V) {
  Place(*this, "TEnemyScore", PX, PY);
}

void TEnemyScore::Move() {
  TOBJ::Move();
  Kill();
}

TMultiple::TMultiple(TWorldBase& W, int32_t V, int32_t PX, int32_t PY) : TOBJ(W), Value(V) {
  Place(*this, "TMultiple", PX, PY);
}

void TMultiple::Move() {
  TOBJ::Move();
  Kill();
}

THitCount::THitCount(TWorldBase& W, int32_t PX, int32_t PY) : TOBJ(W) { Place(*this, "THitCount", PX, PY); }

void THitCount::Move() {
  TOBJ::Move();
  Kill();
}

TComBonus2::TComBonus2(TWorldBase& W, int32_t PX, int32_t PY, int32_t B, int32_t M)
    : TOBJ(W), Base(B), BonusMultiplier(M) {
  Place(*this, "TComBonus2", PX, PY);
}

void TComBonus2::Move() {
  TOBJ::Move();
  Kill();
}
