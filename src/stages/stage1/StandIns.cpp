// Stand-ins of stage 1's classes not written yet, registered under the names of the real
// classes (see world/StandInBases.h).
#include "objects/ObjectFactory.h"
#include "stages/OpeningDemoStandIn.h"
#include "world/World.h"

namespace standin {

// Stage 1's opening demo.
class TStage1StartingDemo final : public TStartingDemo {
 public:
  explicit TStage1StartingDemo(TOBJList& World) : TStartingDemo(World, "TStage1StartingDemo", 0, true) {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TStage1StartingDemo", standin::TStage1StartingDemo);
