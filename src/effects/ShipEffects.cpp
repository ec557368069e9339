/*
 * Gives each ship effect its name, kind and position and keeps its arguments in fields.
 * TEffectStandIn's update removes the object at once, while TVaporControl stays and only counts
 * the points fed to it between updates.
 */
#include "effects/ShipEffects.h"

TEffectStandIn::TEffectStandIn(TWorldBase& W, const char* N, int32_t PX, int32_t PY, ObjKind K) : TOBJ(W) {
  Name = N;
  Kind = K;
  X = PX;
  Y = PY;
}

void TEffectStandIn::Move() {
  // The base update runs first and then Kill, so every class built on this one is gone after its
  // first update.
  TOBJ::Move();
  Kill();
}

TBFire::TBFire(TWorldBase& W, int32_t PX, int32_t PY, int32_t A, float S)
    : TEffectStandIn(W, "TBFire", PX, PY), Angle(A), Scale(S) {}
TBLight::TBLight(TWorldBase& W, int32_t PX, int32_t PY, float S) : TEffectStandIn(W, "TBLight", PX, PY), Scale(S) {}
TParticle2::TParticle2(TWorldBase& W, int32_t PX, int32_t PY, int32_t A, int32_t Sp, int32_t L, int32_t V)
    : TEffectStandIn(W, "TParticle2", PX, PY), Angle(A), Speed(Sp), Life(L), Variant(V) {}
TShotFire::TShotFire(TWorldBase& W, int32_t PX, int32_t PY, float S)
    : TEffectStandIn(W, "TShotFire", PX, PY), Scale(S) {}
TMissileFlash::TMissileFlash(TWorldBase& W, int32_t PX, int32_t PY) : TEffectStandIn(W, "TMissileFlash", PX, PY) {}
TExpSS::TExpSS(TWorldBase& W, int32_t PX, int32_t PY, int32_t A) : TEffectStandIn(W, "TExpSS", PX, PY), Angle(A) {}
TExpSmall::TExpSmall(TWorldBase& W, int32_t PX, int32_t PY, int32_t V)
    : TEffectStandIn(W, "TExpSmall", PX, PY), Variant(V) {}
TExplarge::TExplarge(TWorldBase& W, int32_t PX, int32_t PY, int32_t V)
    : TEffectStandIn(W, "TExplarge", PX, PY), Variant(V) {}
TFF::TFF(TWorldBase& W, int32_t PX, int32_t PY, int32_t A) : TEffectStandIn(W, "TFF", PX, PY), Angle(A) {}
TMarker::TMarker(TWorldBase& W, int32_t S) : TEffectStandIn(W, "TMarker", 0, 0), Slot(S) {}
// This is the only one made as ObjKind::System; it and TMarker start at (0, 0).
TBoxContrl::TBoxContrl(TWorldBase& W, int32_t M) : TEffectStandIn(W, "TBoxContrl", 0, 0, ObjKind::System), Mode(M) {}
TSRControl::TSRControl(TWorldBase& W, int32_t PX, int32_t PY, int32_t A)
    : TEffectStandIn(W, "TSRControl", PX, PY), Angle(A) {}
TSlashedEffect::TSlashedEffect(TWorldBase& W, int32_t PX, int32_t PY, int32_t A, bool L)
    : TEffectStandIn(W, "TSlashedEffect", PX, PY), Angle(A), Large(L) {}

// Built on TOBJ rather than TEffectStandIn, so its own update never kills it.
TVaporControl::TVaporControl(TWorldBase& W, int32_t T) : TOBJ(W), Trails(T) {
  Name = "TVaporControl";
  Kind = ObjKind::Misc;
}

void TVaporControl::Move() {
  TOBJ::Move();
  // Cleared after every update, so the count covers only the feeds since the last update.
  FedThisFrame = 0;
}

// The point itself is dropped: with Trails 3, indices 0..2 are counted, and only while On.
void TVaporControl::Feed(int32_t Index, int32_t, int32_t) {
  if (Index < 0 || Index >= Trails || !On) return;
  ++FedThisFrame;
}
