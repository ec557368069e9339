// Stand-ins of stage 5's classes not written yet, registered under the names of the real
// classes (see world/StandInBases.h).
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

// The sand storm (stage 5 and the title).
class TSandStorm final : public TQuiet {
 public:
  TSandStorm(TOBJList& World, int32_t, int32_t) : TQuiet(World, "TSandStorm", ObjKind::Background) {}
};

// Stage 5's three bosses.
class TStage5Boss1 final : public TVanishing {
 public:
  TStage5Boss1(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TStage5Boss1", ObjKind::Enemy, X, Y) {}
};
class TStage5Boss2 final : public TVanishing {
 public:
  TStage5Boss2(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TStage5Boss2", ObjKind::Enemy, X, Y) {}
};
class TStage5Boss3 final : public TVanishing {
 public:
  TStage5Boss3(TWorldBase& W, int32_t X, int32_t Y) : TVanishing(W, "TStage5Boss3", ObjKind::Enemy, X, Y) {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TSandStorm", standin::TSandStorm, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TStage5Boss1", standin::TStage5Boss1, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TStage5Boss2", standin::TStage5Boss2, int32_t, int32_t);
VL_REGISTER_STAND_IN_AS("TStage5Boss3", standin::TStage5Boss3, int32_t, int32_t);
