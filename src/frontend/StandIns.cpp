// Stand-in of the title's sky, not written yet, registered under the name of the real class
// (see world/StandInBases.h).
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

// The title's sky.
class TSky_StageSelect final : public TQuiet {
 public:
  explicit TSky_StageSelect(TOBJList& World) : TQuiet(World, "TSky_StageSelect", ObjKind::Background) {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TSky_StageSelect", standin::TSky_StageSelect);
