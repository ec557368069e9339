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

// The stage-1 guardian until it is built: it shows nothing and takes no hits, but keeps the
// stage's time-over rule so that a stage whose clock runs out still ends: when the time left
// reaches 0 it fires the eraser (70 pixels ahead of and 40 below (X, Y)), whose parts cost the
// mothership as they leave the screen, and goes.
class TBoss final : public TOBJ {
 public:
  TBoss(TWorldBase& W, int32_t PX, int32_t PY) : TOBJ(W) {
    Name = "TBoss";
    Kind = ObjKind::Misc;
    X = PX;
    Y = PY;
  }
  void Move() override {
    TOBJ::Move();
    TOBJList* w = WorldList(World);
    if (!w) return Kill();
    if (w->TimeLeft > 0 || w->StageCleared) return;
    SpawnObject(*w, "TEraserCore", {static_cast<float>(X - 70), static_cast<float>(Y + 40)});
    Kill();
  }
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TStage1StartingDemo", standin::TStage1StartingDemo);
VL_REGISTER_STAND_IN_AS("TBoss", standin::TBoss, int32_t, int32_t);
