/*
 * Each gauge keeps its owner's handle and stays at the offset from it every update, killing itself
 * once the owner no longer resolves. ShowGauge and HideGauge only flip a flag, since no sprites
 * are made. The mothership sign kills itself on its first update.
 */
#include "hud/EnemyHud.h"

#include "objects/ObjectFactory.h"
#include "objects/WorldBase.h"

TEnemyGauge2::TEnemyGauge2(TWorldBase& W, const TOBJ& O, int32_t DX, int32_t DY)
    : TOBJ(W), Owner(O.Handle()), OffsetX(DX), OffsetY(DY) {
  Name = "TEnemyGauge2";
  Kind = ObjKind::Misc;
  X = O.X + DX;
  Y = O.Y + DY;
}

void TEnemyGauge2::Move() {
  TOBJ::Move();
  const TOBJ* o = World.ResolveLive(Owner);
  if (!o) {
    Kill();
    return;
  }
  X = o->X + OffsetX;
  Y = o->Y + OffsetY;
}

TMotherShipDamaged::TMotherShipDamaged(TWorldBase& W, int32_t PX, int32_t PY) : TOBJ(W) {
  Name = "TMotherShipDamaged";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
}

void TMotherShipDamaged::Move() {
  TOBJ::Move();
  Kill();
}

VL_REGISTER_STAND_IN(TMotherShipDamaged, int32_t, int32_t);
