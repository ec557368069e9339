/*
 * The constructors copy the name, kind and optional position into the base object; TVanishing's
 * update runs the base update and then kills the object.
 */
#include "world/StandInBases.h"

#include "world/World.h"

namespace standin {

TVanishing::TVanishing(TWorldBase& World, const char* N, ObjKind K, int32_t PX, int32_t PY) : TOBJ(World) {
  Name = N;
  Kind = K;
  X = PX;
  Y = PY;
}

void TVanishing::Move() {
  TOBJ::Move();
  Kill();
}

TQuiet::TQuiet(TOBJList& World, const char* N, ObjKind K) : TOBJ(World), W(World) {
  Name = N;
  Kind = K;
}

}  // namespace standin
