// Stand-ins of the later stages' enemies and generators not written yet, registered under the
// names of the real classes (see world/StandInBases.h): each keeps its place, is of the kind
// the real class has and removes itself in its first update.
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"

namespace standin {

namespace {
constexpr ObjKind kGene = ObjKind::Generator;
constexpr ObjKind kEnemy = ObjKind::Enemy;
}  // namespace

// Generators of the later stages' fighters.
class TZ02_1Gene final : public TVanishing {
 public:
  TZ02_1Gene(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Pattern*/) : TVanishing(W, "TZ02_1Gene", kGene, X, Y) {}
};
class TZ02_5Gene final : public TVanishing {
 public:
  TZ02_5Gene(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Pattern*/, int32_t /*Count*/)
      : TVanishing(W, "TZ02_5Gene", kGene, X, Y) {}
};
class TZ02_6Gene final : public TVanishing {
 public:
  TZ02_6Gene(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Pattern*/) : TVanishing(W, "TZ02_6Gene", kGene, X, Y) {}
};

// Fighter of the later stages.
class TZako2_02 final : public TVanishing {
 public:
  TZako2_02(TWorldBase& W, int32_t X, int32_t Y, int32_t, int32_t, int32_t, int32_t, int32_t, bool /*Carrier*/)
      : TVanishing(W, "TZako2_02", kEnemy, X, Y) {}
};
// Rotating bar (solid).
class TZako2_03 final : public TVanishing {
 public:
  TZako2_03(TWorldBase& W, int32_t X, int32_t Y, int32_t /*Type*/, int32_t /*Speed*/, int32_t, bool /*Carrier*/)
      : TVanishing(W, "TZako2_03", ObjKind::Terrain, X, Y) {}
};
// Fighter of the later stages with its hit points given.
class TZako2_04 final : public TVanishing {
 public:
  TZako2_04(TWorldBase& W, int32_t X, int32_t Y, int32_t /*HitPoints*/, bool /*Carrier*/)
      : TVanishing(W, "TZako2_04", kEnemy, X, Y) {}
};
// Small fighter of the later stages (enters as an effect-kind object).
class TZako2_06 final : public TVanishing {
 public:
  TZako2_06(TWorldBase& W, int32_t X, int32_t Y, int32_t, int32_t, int32_t, bool /*Carrier*/)
      : TVanishing(W, "TZako2_06", ObjKind::Effect, X, Y) {}
};
// Armoured fighter with a gauge.
class TZako3_01 final : public TVanishing {
 public:
  TZako3_01(TWorldBase& W, int32_t X, int32_t Y, int32_t, int32_t /*HitPoints*/, int32_t, bool /*Carrier*/)
      : TVanishing(W, "TZako3_01", kEnemy, X, Y) {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TZ02_1Gene", standin::TZ02_1Gene, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TZ02_5Gene", standin::TZ02_5Gene, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TZ02_6Gene", standin::TZ02_6Gene, int32_t, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TZako2_02", standin::TZako2_02, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_STAND_IN_AS("TZako2_03", standin::TZako2_03, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_STAND_IN_AS("TZako2_04", standin::TZako2_04, int32_t, int32_t, int32_t, bool);
VL_REGISTER_STAND_IN_AS("TZako2_06", standin::TZako2_06, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
VL_REGISTER_STAND_IN_AS("TZako3_01", standin::TZako3_01, int32_t, int32_t, int32_t, int32_t, int32_t, bool);
