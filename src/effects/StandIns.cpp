// Stand-ins of the effects not written yet, registered under the names of the real classes
// (see world/StandInBases.h): each keeps its place, is of the kind the real effect has and
// removes itself in its first update, except where said.
#include "gfx/Sprite.h"
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

// Bloom over the rectangle (X, Y, Width, Height) at draw priority Depth.
class TBloomingBasic final : public TQuiet {
 public:
  TBloomingBasic(TOBJList& W, int32_t, int32_t, int32_t, int32_t, int32_t) : TQuiet(W, "TBloomingBasic", ObjKind::Misc) {}
};
// The screen filters the stage scripts set (alpha and additive).
class TAlphaEffectFilter final : public TQuiet {
 public:
  explicit TAlphaEffectFilter(TOBJList& W) : TQuiet(W, "TAlphaEffectFilter", ObjKind::Misc) {}
};
class TAddEffectFilter final : public TQuiet {
 public:
  explicit TAddEffectFilter(TOBJList& W) : TQuiet(W, "TAddEffectFilter", ObjKind::Misc) {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TBloomingBasic", standin::TBloomingBasic, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TAlphaEffectFilter", standin::TAlphaEffectFilter);
VL_REGISTER_STAND_IN_AS("TAddEffectFilter", standin::TAddEffectFilter);
