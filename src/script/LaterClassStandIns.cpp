#include "script/LaterClassStandIns.h"

#include "effects/ShipEffects.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

// Name, Kind and the position are set after the TOBJ base is built, so they replace whatever the
// base constructor gave them.
TLaterStandIn::TLaterStandIn(TWorldBase& W, const char* N, ObjKind K, int32_t PX, int32_t PY) : TOBJ(W) {
  Name = N;
  Kind = K;
  X = PX;
  Y = PY;
}

// The base update runs before Kill, so the object still takes part in its first frame and is then
// removed.
void TLaterStandIn::Move() {
  TOBJ::Move();
  Kill();
}

namespace {
constexpr ObjKind kHud = ObjKind::Misc;
constexpr ObjKind kGene = ObjKind::Generator;
constexpr ObjKind kEnemy = ObjKind::Enemy;
}  // namespace

TWarningGauge2::TWarningGauge2(TWorldBase& W, int32_t PX, int32_t PY, int32_t D, int32_t S)
    : TLaterStandIn(W, "TWarningGauge2", kHud, PX, PY), Duration(D), Side(S) {}
TAttractionCursor::TAttractionCursor(TWorldBase& W, int32_t PX, int32_t PY, int32_t PW, int32_t PH)
    : TLaterStandIn(W, "TAttractionCursor", kHud, PX, PY), Width(PW), Height(PH) {}

TVScroll::TVScroll(TWorldBase& W) : TLaterStandIn(W, "TVScroll", ObjKind::Background) {}
TDownScroll::TDownScroll(TWorldBase& W) : TLaterStandIn(W, "TDownScroll", ObjKind::Background) {}
TNightVision::TNightVision(TWorldBase& W) : TLaterStandIn(W, "TNightVision", kHud) {}

TZ02_1Gene::TZ02_1Gene(TWorldBase& W, int32_t PX, int32_t PY, int32_t P)
    : TLaterStandIn(W, "TZ02_1Gene", kGene, PX, PY), Pattern(P) {}
TZ02_5Gene::TZ02_5Gene(TWorldBase& W, int32_t PX, int32_t PY, int32_t P, int32_t C)
    : TLaterStandIn(W, "TZ02_5Gene", kGene, PX, PY), Pattern(P), Count(C) {}
TZ02_6Gene::TZ02_6Gene(TWorldBase& W, int32_t PX, int32_t PY, int32_t P)
    : TLaterStandIn(W, "TZ02_6Gene", kGene, PX, PY), Pattern(P) {}
TStage4Boss2Gene::TStage4Boss2Gene(TWorldBase& W, int32_t PX, int32_t PY)
    : TLaterStandIn(W, "TStage4Boss2Gene", kGene, PX, PY) {}

TZako2_02::TZako2_02(TWorldBase& W, int32_t PX, int32_t PY, int32_t A3, int32_t A4, int32_t A5, int32_t A6, int32_t A7,
                     bool C)
    : TLaterStandIn(W, "TZako2_02", kEnemy, PX, PY), P3(A3), P4(A4), P5(A5), P6(A6), P7(A7), Carrier(C) {}
// Uses the Terrain kind rather than Enemy.
TZako2_03::TZako2_03(TWorldBase& W, int32_t PX, int32_t PY, int32_t T, int32_t S, int32_t A5, bool C)
    : TLaterStandIn(W, "TZako2_03", ObjKind::Terrain, PX, PY), Type(T), Speed(S), P5(A5), Carrier(C) {}
TZako2_04::TZako2_04(TWorldBase& W, int32_t PX, int32_t PY, int32_t H, bool C)
    : TLaterStandIn(W, "TZako2_04", kEnemy, PX, PY), HitPoints(H), Carrier(C) {}
// Uses the Effect kind rather than Enemy.
TZako2_06::TZako2_06(TWorldBase& W, int32_t PX, int32_t PY, int32_t A3, int32_t A4, int32_t A5, bool C)
    : TLaterStandIn(W, "TZako2_06", ObjKind::Effect, PX, PY), P3(A3), P4(A4), P5(A5), Carrier(C) {}
TZako3_01::TZako3_01(TWorldBase& W, int32_t PX, int32_t PY, int32_t A3, int32_t H, int32_t A5, bool C)
    : TLaterStandIn(W, "TZako3_01", kEnemy, PX, PY), P3(A3), HitPoints(H), P5(A5), Carrier(C) {}
TStage4Guard::TStage4Guard(TWorldBase& W, int32_t PX, int32_t PY) : TLaterStandIn(W, "TStage4Guard", kEnemy, PX, PY) {}

// Kind is Misc, so TBoss is not one of the Enemy-kind objects.
TBoss::TBoss(TWorldBase& W, int32_t PX, int32_t PY) : TOBJ(W) {
  Name = "TBoss";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
}

// Runs every update; without a world list the object removes itself.
void TBoss::Move() {
  TOBJ::Move();
  TOBJList* w = WorldList(World);
  if (!w) return Kill();
  // Stays alive while time is left or after the stage is cleared, so the eraser fires only when
  // the clock reaches 0 or below on a stage that is not cleared.
  if (w->TimeLeft > 0 || w->StageCleared) return;
  // The eraser starts at (X - 70, Y + 40), so a boss at (500, 200) spawns it at (430, 240). Kill
  // then follows, so only one eraser comes from each TBoss.
  SpawnObject(*w, "TEraserCore", {static_cast<float>(X - 70), static_cast<float>(Y + 40)});
  Kill();
}
TStage2Boss1::TStage2Boss1(TWorldBase& W, int32_t PX, int32_t PY) : TLaterStandIn(W, "TStage2Boss1", kEnemy, PX, PY) {}
TStage2Boss2::TStage2Boss2(TWorldBase& W, int32_t PX, int32_t PY) : TLaterStandIn(W, "TStage2Boss2", kEnemy, PX, PY) {}
TStage3Boss::TStage3Boss(TWorldBase& W, int32_t PX, int32_t PY) : TLaterStandIn(W, "TStage3Boss", kEnemy, PX, PY) {}
TStage4Boss1::TStage4Boss1(TWorldBase& W, int32_t PX, int32_t PY) : TLaterStandIn(W, "TStage4Boss1", kEnemy, PX, PY) {}
TStage5Boss1::TStage5Boss1(TWorldBase& W, int32_t PX, int32_t PY) : TLaterStandIn(W, "TStage5Boss1", kEnemy, PX, PY) {}
TStage5Boss2::TStage5Boss2(TWorldBase& W, int32_t PX, int32_t PY) : TLaterStandIn(W, "TStage5Boss2", kEnemy, PX, PY) {}
TStage5Boss3::TStage5Boss3(TWorldBase& W, int32_t PX, int32_t PY) : TLaterStandIn(W, "TStage5Boss3", kEnemy, PX, PY) {}

// After each class name come the constructor argument types that follow the world, in order, for
// example four int32_t values for TWarningGauge2's X, Y, Duration and Side.
VL_REGISTER_STAND_IN(TWarningGauge2, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN(TAttractionCursor, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN(TVScroll);
VL_REGISTER_STAND_IN(TDownScroll);
VL_REGISTER_STAND_IN(TNightVision);
VL_REGISTER_STAND_IN(TZ02_1Gene, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN(TZ02_5Gene, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN(TZ02_6Gene, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN(TStage4Boss2Gene, int32_t, int32_t);
VL_REGISTER_STAND_IN(TZako2_02, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_STAND_IN(TZako2_03, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_STAND_IN(TZako2_04, int32_t, int32_t, int32_t, bool);
VL_REGISTER_STAND_IN(TZako2_06, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_STAND_IN(TZako3_01, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_STAND_IN(TStage4Guard, int32_t, int32_t);
VL_REGISTER_STAND_IN(TBoss, int32_t, int32_t);
VL_REGISTER_STAND_IN(TStage2Boss1, int32_t, int32_t);
VL_REGISTER_STAND_IN(TStage2Boss2, int32_t, int32_t);
VL_REGISTER_STAND_IN(TStage3Boss, int32_t, int32_t);
VL_REGISTER_STAND_IN(TStage4Boss1, int32_t, int32_t);
VL_REGISTER_STAND_IN(TStage5Boss1, int32_t, int32_t);
VL_REGISTER_STAND_IN(TStage5Boss2, int32_t, int32_t);
VL_REGISTER_STAND_IN(TStage5Boss3, int32_t, int32_t);
VL_REGISTER_STAND_IN(TBoxContrl, int32_t);
