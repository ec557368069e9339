// Stand-ins of the title's sky and the replay lists not written yet, registered under the names of the real classes (see world/StandInBases.h).
// Each ends the way its full class does.
#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "world/StandInBases.h"
#include "world/World.h"

namespace standin {

namespace {

// A new press of input 0 (the press is then taken).
bool NewShotPress() {
  if (!Inputs[0]) InputLatch[0] = false;
  if (!Inputs[0] || InputLatch[0]) return false;
  InputLatch[0] = true;
  return true;
}

}  // namespace

// The title's sky.
class TSky_StageSelect final : public TQuiet {
 public:
  explicit TSky_StageSelect(TOBJList& World) : TQuiet(World, "TSky_StageSelect", ObjKind::Background) {}
};

// A replay list: a new press of the shot or pause input goes back to the title.
class TReplayList : public TQuiet {
 public:
  TReplayList(TOBJList& World, const char* Name) : TQuiet(World, Name, ObjKind::System) { InputLatch[0] = true; }
  void Move() override {
    TOBJ::Move();
    W.SpawnText("replays", 320, 240, 0, 0);
    if (!NewShotPress()) return;
    W.Transition = TTransition::Title;
    Kill();
  }
};
// The local replays.
class TLocalReplayViewer final : public TReplayList {
 public:
  explicit TLocalReplayViewer(TOBJList& World) : TReplayList(World, "TLocalReplayViewer") {}
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TSky_StageSelect", standin::TSky_StageSelect);
VL_REGISTER_STAND_IN_AS("TLocalReplayViewer", standin::TLocalReplayViewer);
