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

// The rain lens of the cloud bank: a full-screen refraction of the screen through the water
// drops drawn into the 3D texture scene, which does not exist yet. Made and removed by the sun.
class TRainFilter final : public TQuiet {
 public:
  explicit TRainFilter(TOBJList& W) : TQuiet(W, "TRainFilter", ObjKind::System) {}
};
// The streak of water drops running across the rain lens (drawn into the texture scene).
class TWaterControl final : public TVanishing {
 public:
  TWaterControl(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TWaterControl", ObjKind::Misc, X, Y) {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TBloomingBasic", standin::TBloomingBasic, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TAlphaEffectFilter", standin::TAlphaEffectFilter);
VL_REGISTER_STAND_IN_AS("TAddEffectFilter", standin::TAddEffectFilter);
VL_REGISTER_STAND_IN_AS("TRainFilter", standin::TRainFilter);
VL_REGISTER_STAND_IN_AS("TWaterControl", standin::TWaterControl, int32_t, int32_t);
