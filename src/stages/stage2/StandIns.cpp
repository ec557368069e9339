// Stand-ins of stage 2's classes not written yet, registered under the names of the real
// classes (see world/StandInBases.h).
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

// Stage 2's two bosses.
class TStage2Boss1 final : public TVanishing {
 public:
  TStage2Boss1(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TStage2Boss1", ObjKind::Enemy, X, Y) {}
};
class TStage2Boss2 final : public TVanishing {
 public:
  TStage2Boss2(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TStage2Boss2", ObjKind::Enemy, X, Y) {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TStage2Boss1", standin::TStage2Boss1, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TStage2Boss2", standin::TStage2Boss2, int32_t, int32_t);
