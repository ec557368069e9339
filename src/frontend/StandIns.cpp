// Stand-ins of the title, the menus, the opening movie, the replay lists and the demo scenes
// not written yet, registered under the names of the real classes (see world/StandInBases.h).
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

void FadeOut(TOBJList& world, int32_t slot) {
  if (world.Settings.MusicOn && world.Services.Music) world.Services.Music->FadeOutTrack(slot, 0.5f, 0.0f);
}

// A Sequence game on normal from episode 1 (the stage after the title).
void StartSequenceGame(TOBJList& world) {
  world.Difficulty = 1;
  world.Practice = false;
  world.Transition = TTransition::NextStage;
}

}  // namespace

// "press shot": a new press of the shot input starts a Sequence game on normal from episode 1
// with the ship variant the world holds. Inputs 4 to 7 open the replays, the configuration,
// the rankings and the name entry, as the title menu's items do.
class TTitle2 final : public TQuiet {
 public:
  explicit TTitle2(TOBJList& World) : TQuiet(World, "TTitle2", ObjKind::System) {
    InputLatch[0] = true;
    if (W.Settings.MusicOn && W.Services.Music) W.Services.Music->FadeInTrack(3, 2.0f, 1.0f);
  }
  void Move() override {
    TOBJ::Move();
    W.SpawnText("press shot", 320, 320, 0, 0);
    static constexpr const char* kMenu[4] = {"TLocalReplayViewer", "TConfig2", "TLocalRanking", "TNameEntry2"};
    for (int i = 0; i < 4; ++i) {
      if (!Inputs[4 + i]) InputLatch[4 + i] = false;
      if (Inputs[4 + i] && !InputLatch[4 + i]) {
        InputLatch[4 + i] = true;
        Kill();
        if (i == 3) SpawnObject(W, kMenu[i], {0});
        else SpawnObject(W, kMenu[i]);
        return;
      }
    }
    if (!NewShotPress()) return;
    StartSequenceGame(W);
    Kill();
  }
};

// The difficulty choice after the tutorial: a new press of the shot input picks normal and
// starts the Sequence game.
class TDifficultySelect final : public TQuiet {
 public:
  explicit TDifficultySelect(TOBJList& World) : TQuiet(World, "TDifficultySelect", ObjKind::System) {
    InputLatch[0] = true;
  }
  void Move() override {
    TOBJ::Move();
    W.SpawnText("normal", 320, 240, 0, 0);
    if (!NewShotPress()) return;
    StartSequenceGame(W);
    Kill();
  }
};

// The opening movie without a movie: the title follows at once.
class TMovieManager final : public TQuiet {
 public:
  TMovieManager(TOBJList& World, int32_t) : TQuiet(World, "TMovieManager", ObjKind::System) {}
  void Move() override {
    TOBJ::Move();
    W.SkipDraw = true;
    if (FrameCount < 2) return;
    W.Transition = TTransition::Title;  // there is no movie to play
    Kill();
  }
};

// The title's sky and its stage-select screen.
class TSky_StageSelect final : public TQuiet {
 public:
  explicit TSky_StageSelect(TOBJList& World) : TQuiet(World, "TSky_StageSelect", ObjKind::Background) {}
};
class TStageSelectScreenMng final : public TQuiet {
 public:
  explicit TStageSelectScreenMng(TOBJList& World) : TQuiet(World, "TStageSelectScreenMng", ObjKind::System) {}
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
// The network ranking's replays.
class TNetRankingReplayViewer final : public TReplayList {
 public:
  explicit TNetRankingReplayViewer(TOBJList& World) : TReplayList(World, "TNetRankingReplayViewer") {}
};

// The script-driven sprite demo before episode 2 (kind 0) and the ending (kind 1), ended at
// once: kind 0 hands over to episode 2's opening demo, kind 1 to the title.
class TDemoManager final : public TQuiet {
 public:
  TDemoManager(TOBJList& World, int32_t K) : TQuiet(World, "TDemoManager", ObjKind::Misc), DemoKind(K) {
    W.DemoRunning = true;
  }
  void Move() override {
    TOBJ::Move();
    Kill();
  }
  void Kill() override {
    if (Dead) return;
    TOBJ::Kill();
    if (DemoKind == 0)
      SpawnObject(W, "TStage2StartingDemo");
    else
      W.Transition = TTransition::Title;
  }
  void Destroy() override {
    if (W.DemoManager == Handle()) W.DemoManager = {};
    TOBJ::Destroy();
  }
  int32_t DemoKind;
};

// After the last episode: the stage is finished; 240 updates later the ending loads.
class TEndingStarter final : public TQuiet {
 public:
  explicit TEndingStarter(TOBJList& World) : TQuiet(World, "TEndingStarter", ObjKind::Misc) {
    W.State = TPlayState::Finished;
    SpawnObject(W, "TBoxContrl", {9});
    FadeOut(W, 1);
    FadeOut(W, 2);
  }
  void Move() override {
    TOBJ::Move();
    if (FrameCount < 240) return;
    W.Transition = TTransition::Ending;
    Kill();
  }
};

}  // namespace standin

VL_REGISTER_STAND_IN_AS("TTitle2", standin::TTitle2);
VL_REGISTER_STAND_IN_AS("TDifficultySelect", standin::TDifficultySelect);
VL_REGISTER_STAND_IN_AS("TMovieManager", standin::TMovieManager, int32_t);
VL_REGISTER_STAND_IN_AS("TSky_StageSelect", standin::TSky_StageSelect);
VL_REGISTER_STAND_IN_AS("TStageSelectScreenMng", standin::TStageSelectScreenMng);
VL_REGISTER_STAND_IN_AS("TNetRankingReplayViewer", standin::TNetRankingReplayViewer);
VL_REGISTER_STAND_IN_AS("TDemoManager", standin::TDemoManager, int32_t);
VL_REGISTER_STAND_IN_AS("TEndingStarter", standin::TEndingStarter);
