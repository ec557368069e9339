#pragma once
// What the stand-ins of classes not written yet are made of. A stand-in is a class of its own
// in namespace standin, in the StandIns.cpp of the folder where the real class will live, and
// registered with the object factory under the real class's name
// (VL_REGISTER_STAND_IN_AS in objects/ObjectFactory.h), so that callers create it by that name
// and the real class replaces it without any caller or shared header changing. Stand-ins
// never draw on the game random generator.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

namespace standin {

// Keeps its place (X, Y) and removes itself in its first update: the effects, markers and
// later enemies until they exist.
class TVanishing : public TOBJ {
 public:
  TVanishing(TWorldBase& World, const char* Name, ObjKind Kind, int32_t X = 0, int32_t Y = 0);
  void Move() override;
};

// Does nothing but live, with the kind and name the full class has: backgrounds, filters,
// gauges and screens that later work fills in.
class TQuiet : public TOBJ {
 public:
  TQuiet(TOBJList& World, const char* Name, ObjKind Kind);

 protected:
  TOBJList& W;
};

}  // namespace standin
