/*
 * Supplies the objects the game flow spawns by name, each a TQuiet holding the world. The scene
 * objects end by writing world fields, mostly Transition, and killing themselves. The screens that
 * wait for the player share NewShotPress and InputLatch[0]; their constructors set the latch, so a
 * press held over from the previous screen must be released first. Scene objects set the flags
 * their scene would, such as DemoRunning, scroll values and music fades, before handing over. The
 * macro at the end declares and registers silent classes that carry only a name and kind.
 */
#include "flow/FlowStandIns.h"

#include "input/Inputs.h"
#include "player/ShipBase.h"
#include "flow/GameFlow.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace flowstandin {

namespace {

// A new press of input 0 (the press is then taken).
bool NewShotPress() {
  // Releasing input 0 clears the latch, so a held input counts once and counts again only after a
  // release.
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
  // The flow treats difficulty 1 as normal. With Practice false, NextStage moves from the title
  // stage to stage 0.
  world.Difficulty = 1;
  world.Practice = false;
  world.Transition = kTransitionNextStage;
}

}  // namespace

TQuiet::TQuiet(TOBJList& World, const char* N, ObjKind K) : TOBJ(World), W(World) {
  Name = N;
  Kind = K;
}

// ---- Loading screen ----

TLoadingScreen::TLoadingScreen(TOBJList& World) : TQuiet(World, "TLoadingScreen", ObjKind::System) {
  AddJoint(0, 0, 0, 640, 480, 2000, 1);
  // The colour's top byte is FF and its other bytes are zero; the sprite covers the 640x480 screen
  // at depth 2000.
  if (Joints[0]) Joints[0]->Sprite().SetColor(0xFF000000u);
}

void TLoadingScreen::Move() {
  TOBJ::Move();
  W.SpawnTextRight("loading...", 640, 448, 2, 0);
  // FinishLoading runs on exactly one update, the one where FrameCount equals kLoadingUpdates. It
  // loads the stage and kills this screen.
  if (FrameCount == gameflow::kLoadingUpdates) gameflow::FinishLoading(W);
}

void TLoadingScreen::Destroy() {
  // A newer loading screen may already own the handle, so the handle is cleared only when it still
  // names this object.
  if (W.LoadingScreen == Handle()) W.LoadingScreen = {};
  TOBJ::Destroy();
}

// ---- Title and difficulty choice ----

TTitle2::TTitle2(TOBJList& World) : TQuiet(World, "TTitle2", ObjKind::System) {
  // Setting the latch means a shot held from the screen before cannot start a game at once.
  InputLatch[0] = true;
  if (W.Settings.MusicOn && W.Services.Music) W.Services.Music->FadeInTrack(3, 2.0f, 1.0f);
}

void TTitle2::Move() {
  TOBJ::Move();
  W.SpawnText("press shot", 320, 320, 0, 0);
  if (!NewShotPress()) return;
  StartSequenceGame(W);
  Kill();
}

TDifficultySelect::TDifficultySelect(TOBJList& World) : TQuiet(World, "TDifficultySelect", ObjKind::System) {
  InputLatch[0] = true;
}

void TDifficultySelect::Move() {
  TOBJ::Move();
  W.SpawnText("normal", 320, 240, 0, 0);
  if (!NewShotPress()) return;
  StartSequenceGame(W);
  Kill();
}

// ---- Opening movie ----

TMovieManager::TMovieManager(TOBJList& World, int32_t) : TQuiet(World, "TMovieManager", ObjKind::System) {}

void TMovieManager::Move() {
  TOBJ::Move();
  // SkipDraw is set on every update while this object lives. The Title transition comes on the
  // first update where FrameCount is 2 or more.
  W.SkipDraw = true;
  if (FrameCount < 2) return;
  W.Transition = kTransitionTitle;  // there is no movie to play
  Kill();
}

// ---- Episode opening demos ----

TStartingDemo::TStartingDemo(TOBJList& World, const char* N, int32_t ScrollStart, bool Demo, bool Music)
    : TQuiet(World, N, ObjKind::System), scrollStart_(ScrollStart) {
  if (Demo) W.DemoRunning = true;
  W.AutoScroll = false;
  W.FixedScrollSpeed = 5;
  if (Music && W.Settings.MusicOn && W.Services.Music) W.Services.Music->PlayTrack(0);
}

void TStartingDemo::Move() {
  TOBJ::Move();
  // An object already killed before its first update leaves the world's scroll fields untouched.
  if (Dead) return;
  W.ScrollStart = scrollStart_;
  W.ScrollSpeed = 5;
  W.AutoScroll = true;
  // The ship moves by the offset from its body to the centre (320, 240): a body at (300, 250)
  // moves by (20, -10).
  if (auto* ship = W.ResolveAs<TShipBase>(W.Player)) ship->MoveClamped(320.0f - ship->BodyX(), 240.0f - ship->BodyY());
  // Retry makes Perform set Ready, run RetryReset and spawn TReady. RetryReset copies ScrollStart
  // into ScrollPos, which is why ScrollStart is written first.
  W.Transition = kTransitionRetry;
  Kill();
}

// ---- Between stages ----

TSubmarineDemo::TSubmarineDemo(TOBJList& World) : TQuiet(World, "TSubmarineDemo", ObjKind::System) {
  W.DemoRunning = true;
  W.AutoScroll = false;
  W.ScrollPos = 70000;
  FadeOut(W, 2);
}

void TSubmarineDemo::Move() {
  TOBJ::Move();
  Kill();
}

// Overriding Kill sets the stage-end transition however the object dies. The Dead check makes a
// second Kill do nothing.
void TSubmarineDemo::Kill() {
  if (Dead) return;
  W.Frozen = false;
  // StageEndTransition reads the shields, the time and the mode at this moment, and gives
  // NextStage, Title or ReplayList.
  W.Transition = gameflow::StageEndTransition(W);
  TOBJ::Kill();
}

TEndingStarter::TEndingStarter(TOBJList& World) : TQuiet(World, "TEndingStarter", ObjKind::Misc) {
  W.State = kStateFinished;
  SpawnObject(W, "TBoxContrl", {9});
  FadeOut(W, 1);
  FadeOut(W, 2);
}

void TEndingStarter::Move() {
  TOBJ::Move();
  // On update 240 and later the Ending transition reloads into the ending stage.
  if (FrameCount < 240) return;
  W.Transition = kTransitionEnding;
  Kill();
}

TDemoManager::TDemoManager(TOBJList& World, int32_t K)
    : TQuiet(World, "TDemoManager", ObjKind::Misc), DemoKind(K) {
  W.DemoRunning = true;
}

void TDemoManager::Move() {
  TOBJ::Move();
  Kill();
}

// TOBJ::Kill runs first. Kind 0 then spawns episode 2's opening demo, and any other kind asks for
// the title. The Dead check keeps this from happening twice.
void TDemoManager::Kill() {
  if (Dead) return;
  TOBJ::Kill();
  if (DemoKind == 0)
    SpawnObject(W, "TStage2StartingDemo");
  else
    W.Transition = kTransitionTitle;
}

void TDemoManager::Destroy() {
  // The world's handle is cleared only when it still names this manager, not a newer one.
  if (W.DemoManager == Handle()) W.DemoManager = {};
  TOBJ::Destroy();
}

TNetRanking::TNetRanking(TOBJList& World) : TQuiet(World, "TNetRanking", ObjKind::System) {}

void TNetRanking::Move() {
  TOBJ::Move();
  W.Frozen = false;
  W.Transition = kTransitionTitle;
  Kill();
}

TReplayListStandIn::TReplayListStandIn(TOBJList& World, const char* N) : TQuiet(World, N, ObjKind::System) {
  InputLatch[0] = true;
}

// Any new press of input 0 returns to the title. The ReplayList transition that led here has
// already cleared ReplayPlaying.
void TReplayListStandIn::Move() {
  TOBJ::Move();
  W.SpawnText("replays", 320, 240, 0, 0);
  if (!NewShotPress()) return;
  W.Transition = kTransitionTitle;
  Kill();
}

// ---- Registrations ----

// A quiet stand-in class named as the full one, taking the full one's constructor arguments.
#define VL_QUIET_STAND_IN(T, KIND, ...)                                                         \
  class T final : public TQuiet {                                                              \
   public:                                                                                     \
    template <class... A>                                                                      \
    explicit T(TOBJList& World, A...) : TQuiet(World, #T, ObjKind::KIND) {}                    \
  };                                                                                           \
  VL_REGISTER_STAND_IN(T __VA_OPT__(, ) __VA_ARGS__)

// Each class from the macro accepts the full class's constructor arguments and ignores them. The
// types listed after the kind are handed to VL_REGISTER_STAND_IN with the class.
VL_QUIET_STAND_IN(TSky2, Background);
VL_QUIET_STAND_IN(TCloudMaker, Generator, int32_t);
VL_QUIET_STAND_IN(TCloudMaker4, Generator, int32_t);
VL_QUIET_STAND_IN(TSea, Background, int32_t, float);
VL_QUIET_STAND_IN(TUnderSea, Background);
VL_QUIET_STAND_IN(TDawncloud, Background);
VL_QUIET_STAND_IN(TSandStorm, Background, int32_t, int32_t);
VL_QUIET_STAND_IN(TSky_StageSelect, Background);
VL_QUIET_STAND_IN(TStageSelectScreenMng, System);
VL_QUIET_STAND_IN(TBloomingBasic, Misc, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_QUIET_STAND_IN(TAlphaEffectFilter, Misc);
VL_QUIET_STAND_IN(TAddEffectFilter, Misc);
VL_QUIET_STAND_IN(TCountDown, Misc, int32_t);
VL_QUIET_STAND_IN(THPGauge2, System, int32_t, int32_t, int32_t);
VL_QUIET_STAND_IN(TMSGauge2, System, int32_t, int32_t, int32_t);
VL_QUIET_STAND_IN(TMiSGauge2, System, int32_t, int32_t, int32_t);
VL_QUIET_STAND_IN(TLimitTime, System, int32_t, int32_t);
VL_QUIET_STAND_IN(TMojiBack, System, int32_t, int32_t, int32_t);
VL_QUIET_STAND_IN(TFPSIndicator, System, int32_t, int32_t);
VL_QUIET_STAND_IN(TPracticeTitle, System);

class TLocalReplayViewer final : public TReplayListStandIn {
 public:
  explicit TLocalReplayViewer(TOBJList& World) : TReplayListStandIn(World, "TLocalReplayViewer") {}
};
class TNetRankingReplayViewer final : public TReplayListStandIn {
 public:
  explicit TNetRankingReplayViewer(TOBJList& World) : TReplayListStandIn(World, "TNetRankingReplayViewer") {}
};

// The registrations carry each constructor's extra argument types, for example one int32_t for
// TMovieManager and TDemoManager and none for the rest.
VL_REGISTER_STAND_IN(TLoadingScreen);
VL_REGISTER_STAND_IN(TTitle2);
VL_REGISTER_STAND_IN(TDifficultySelect);
VL_REGISTER_STAND_IN(TMovieManager, int32_t);
VL_REGISTER_STAND_IN(TStage1StartingDemo);
VL_REGISTER_STAND_IN(TStage2StartingDemo);
VL_REGISTER_STAND_IN(TStage3StartingDemo);
VL_REGISTER_STAND_IN(TStage4StartingDemo);
VL_REGISTER_STAND_IN(TStage5StartingDemo);
VL_REGISTER_STAND_IN(TSubmarineDemo);
VL_REGISTER_STAND_IN(TEndingStarter);
VL_REGISTER_STAND_IN(TDemoManager, int32_t);
VL_REGISTER_STAND_IN(TNetRanking);
VL_REGISTER_STAND_IN(TLocalReplayViewer);
VL_REGISTER_STAND_IN(TNetRankingReplayViewer);

}  // namespace flowstandin
