// Stand-ins of stage 3's classes not written yet, registered under the names of the real
// classes (see world/StandInBases.h).
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

// Stage 3's boss.
class TStage3Boss final : public TVanishing {
 public:
  TStage3Boss(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TStage3Boss", ObjKind::Enemy, X, Y) {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TStage3Boss", standin::TStage3Boss, int32_t, int32_t);
