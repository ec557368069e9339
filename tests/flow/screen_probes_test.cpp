// Stand-ins for the in-game screens the flow tests pass through, acting as the game's own:
// the ready countdown ends in play with the HUD, the game-over screen answers a press of the
// shot input after 60 updates. The game's classes replace them when they are registered.
#include "input/Inputs.h"
#include "world/ObjectFactory.h"
#include "world/World.h"

namespace flowtest {
namespace {

bool NewPress() {
  if (!Inputs[0]) InputLatch[0] = false;
  if (!Inputs[0] || InputLatch[0]) return false;
  InputLatch[0] = true;
  return true;
}

class TReady final : public TOBJ {
 public:
  TReady(TOBJList& w, int32_t ms) : TOBJ(w), W(w), Ms(ms) { Kind = ObjKind::System; }
  void Move() override {
    TOBJ::Move();
    if (FrameCount > 30) Ms -= 17;
    if (Ms > 0) return;
    Kill();
    W.State = kStatePlaying;
    W.Services.Flow->AddHud(W);
  }
  TOBJList& W;
  int32_t Ms;
};

class TGameOver final : public TOBJ {
 public:
  TGameOver(TOBJList& w, int32_t cause) : TOBJ(w), W(w), Cause(cause) { Kind = ObjKind::System; }
  void Move() override {
    TOBJ::Move();
    if (FrameCount == 30 && Cause != 1) W.Frozen = true;
    if (FrameCount <= 60 || !NewPress()) return;
    Kill();
    if (W.ReplayPlaying) {
      W.Transition = kTransitionReplayList;
    } else if (W.Cheated || W.Practice) {
      W.Frozen = false;
      W.Transition = kTransitionTitle;
    } else {
      SpawnObject(W, "TNetRanking");
    }
  }
  TOBJList& W;
  int32_t Cause;
};

class TPause2 final : public TOBJ {
 public:
  explicit TPause2(TOBJList& w) : TOBJ(w) { Kind = ObjKind::System; }
};

class TResult2 final : public TOBJ {
 public:
  explicit TResult2(TOBJList& w) : TOBJ(w) {
    Kind = ObjKind::System;
    w.State = kStateFinished;
    w.NoResult = true;
  }
};

VL_REGISTER_STAND_IN(TReady, int32_t);
VL_REGISTER_STAND_IN(TGameOver, int32_t);
VL_REGISTER_STAND_IN(TPause2);
VL_REGISTER_STAND_IN(TResult2);

}  // namespace
}  // namespace flowtest
