#pragma once
// Stand-ins, until the effect objects exist, for the two pieces the in-game screens draw
// with: the one-update screen box and the glass highlight bar of menus. They are created by
// name ("TBox", "TGlassCursor"); the effect objects' own classes replace them.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

// A rectangle drawn in the one frame after its creation: (X1, Y1)-(X2, Y2) at draw priority
// Depth. Mode 0: black with alpha Level; 1: additive grey of Level; 2: opaque red of Level.
class TScreenBox final : public TOBJ {
 public:
  TScreenBox(TOBJList& World, int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, int32_t Mode, int32_t Depth,
             int32_t Level);
  void Move() override;
  int32_t Mode, Level;
};

// The glass bar behind a menu item: left cap, a middle piece stretched to Width and a right
// cap, black at half alpha; the caps and middle move as one with joint 0 (its top-left corner
// is the bar's). Lives until its owner kills it.
class TGlassBarStandIn final : public TOBJ {
 public:
  TGlassBarStandIn(TOBJList& World, int32_t X, int32_t Y, int32_t Width);
  int32_t Width;
};
