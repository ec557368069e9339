// Stand-in of the network ranking not written yet, registered under the real class's name
// (see world/StandInBases.h).
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

// The ranking entry: back to the title.
class TNetRanking final : public TQuiet {
 public:
  explicit TNetRanking(TOBJList& World) : TQuiet(World, "TNetRanking", ObjKind::System) {}
  void Move() override {
    TOBJ::Move();
    W.Frozen = false;
    W.Transition = TTransition::Title;
    Kill();
  }
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TNetRanking", standin::TNetRanking);
