/*
 * A marker holds one joint at the given priority and dies after its first move.
 */
#include "world/LayerMarker.h"

TLayerMarker::TLayerMarker(TWorldBase& W, uint16_t Priority) : TOBJ(W) {
  Name = "TLayerMarker";
  Kind = ObjKind::System;
  AddJoint(0, -16, -16, 16, 16, Priority, 1);
}

void TLayerMarker::Move() {
  TOBJ::Move();
  Kill();
}
