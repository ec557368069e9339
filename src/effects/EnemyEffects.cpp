/*
 * Constructors for the enemy effects. Each one hands its class name and position to TEffectStandIn
 * and stores its extra arguments in its public fields. None of them does anything else.
 */
#include "effects/EnemyEffects.h"

// Variant is stored as given, with no range check.
TFCircle::TFCircle(TWorldBase& W, int32_t PX, int32_t PY, int32_t V)
    : TEffectStandIn(W, "TFCircle", PX, PY), Variant(V) {}
TExpmiddle::TExpmiddle(TWorldBase& W, int32_t PX, int32_t PY, int32_t V)
    : TEffectStandIn(W, "TExpmiddle", PX, PY), Variant(V) {}
TExpSlashed::TExpSlashed(TWorldBase& W, int32_t PX, int32_t PY, int32_t A)
    : TEffectStandIn(W, "TExpSlashed", PX, PY), Angle(A) {}
TFunLight::TFunLight(TWorldBase& W, int32_t PX, int32_t PY, int32_t L, float S)
    : TEffectStandIn(W, "TFunLight", PX, PY), Life(L), Scale(S) {}
TZ01BFire::TZ01BFire(TWorldBase& W, int32_t PX, int32_t PY, int32_t A, float S)
    : TEffectStandIn(W, "TZ01BFire", PX, PY), Angle(A), Scale(S) {}
TEnemyLockMarker::TEnemyLockMarker(TWorldBase& W, int32_t PX, int32_t PY, float S)
    : TEffectStandIn(W, "TEnemyLockMarker", PX, PY), Scale(S) {}
TSplash::TSplash(TWorldBase& W, int32_t PX, int32_t PY) : TEffectStandIn(W, "TSplash", PX, PY) {}
