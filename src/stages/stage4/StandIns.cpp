// Stand-ins of stage 4's classes not written yet, registered under the names of the real
// classes (see world/StandInBases.h).
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

// Stage 4's guard, its first boss and the generator of its second.
class TStage4Guard final : public TVanishing {
 public:
  TStage4Guard(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TStage4Guard", ObjKind::Enemy, X, Y) {}
};
class TStage4Boss1 final : public TVanishing {
 public:
  TStage4Boss1(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TStage4Boss1", ObjKind::Enemy, X, Y) {}
};
class TStage4Boss2Gene final : public TVanishing {
 public:
  TStage4Boss2Gene(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TStage4Boss2Gene", ObjKind::Generator, X, Y) {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TStage4Guard", standin::TStage4Guard, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TStage4Boss1", standin::TStage4Boss1, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TStage4Boss2Gene", standin::TStage4Boss2Gene, int32_t, int32_t);
