#include "ReplayCheck.h"

#include <memory>

#include "HeadlessGame.h"
#include "platform/input/Input.h"
#include "platform/sys/MemoryStream.h"
#include "world/GameState.h"
#include "app/GameWorldShell.h"
#include "input/ScriptedInput.h"
#include "world/World.h"

namespace ranking {
namespace {

// The longest stage: the replay's whole capacity, with room for the opening demo, the result,
// the recovery and the loading; a Sequence game has five.
constexpr uint64_t kMostStageUpdates = kReplayUpdates + 4000;
constexpr size_t kLastStageOffset = 47;  // after version, name, score, time, boost, ship, frame skip

// Answers the screens a replay passes through that wait for a press (the stage result, the
// recovery, the game over) by tapping the shot button. Never presses while a stage is played,
// where a held button would change the replay's speed or pause it. Told between updates
// whether such a screen is up.
class ScreenAnswerer final : public IInputDriver {
 public:
  void SetAnswering(bool on) { answering_ = on; }
  void Apply(int64_t update, plat::input::ScriptedKeyboard& keyboard) override {
    TInputRun run;
    run.Shot = answering_ && update % 2 == 0;
    ApplyRun(run, keyboard);
  }

 private:
  bool answering_ = false;
};

StageStart StartValues(const TOBJList& w) { return {w.PlayerShield, w.MothershipShield, w.MissileStock}; }

}  // namespace

CheckResult CheckReplay(const std::vector<uint8_t>& replay, ReplayOutcome& out, std::string& error) {
  out = ReplayOutcome{};
  if (replay.size() <= kLastStageOffset || replay[kLastStageOffset] >= kStages) {
    error = "not a replay";
    return CheckResult::Invalid;
  }
  const bool sequence = replay[0] >= 29;
  const int firstStage = sequence ? 0 : replay[kLastStageOffset];
  const uint64_t mostUpdates = sequence ? kStages * kMostStageUpdates : kMostStageUpdates;
  bool loaded = false;
  headless::GameOptions options;
  options.verifyOnly = true;
  auto answerer = std::make_unique<ScreenAnswerer>();
  ScreenAnswerer& answering = *answerer;  // owned by the game from here on
  options.driver = std::move(answerer);
  options.onWorld = [&](TGameWorldShell& shell) {
    TOBJList& w = shell.World();
    plat::MemoryStream stream(replay);
    if (!w.Replay.LoadFromStream(stream, false)) return;
    if (sequence != (w.Replay.FileVersion >= 29)) return;
    if (sequence && !w.Replay.UnpackStage(0)) return;
    w.Settings.BoostType = w.Replay.RecBoostType;
    headless::StartStage(w, sequence ? w.Replay.RecDifficulty : 3, firstStage, w.Replay.RecShipVariant != 0, false);
    w.ReplayPlaying = true;
    out.starts.push_back(StartValues(w));
    loaded = true;
  };
  headless::HeadlessGame game;
  if (!game.Start(std::move(options), error)) return CheckResult::Failed;
  TOBJList* world = game.World();
  if (!world) {
    error = "the world could not be created";
    return CheckResult::Failed;
  }
  if (!loaded) {
    error = "the replay cannot be loaded";
    return CheckResult::Invalid;
  }
  int stage = firstStage;
  bool cleared = false;
  TPlayState lastState = world->State;
  StageStart before = out.starts.back();
  while (!game.Form().Terminated() && game.Form().UpdatesRun() < mostUpdates) {
    game.Pass();
    const TOBJList& w = *world;
    if (w.StageIndex < kStages && w.StageIndex != stage) {
      // The next stage of a Sequence game: it begins with what the recovery left, unless the
      // replay says otherwise (which it must not).
      if (out.starts.size() >= kStages) {
        error = "the replay plays more stages than a game has";
        return CheckResult::Invalid;
      }
      stage = w.StageIndex;
      cleared = false;
      out.starts.push_back(before);
    }
    // The stage result (and nothing else in a replay) finishes a stage; the state is still
    // finished from the last stage while the next one loads.
    if (w.State == TPlayState::Finished && lastState != TPlayState::Finished) cleared = true;
    lastState = w.State;
    answering.SetAnswering(w.State == TPlayState::Finished || w.State == TPlayState::Lost);
    before = StartValues(w);
    out.score = w.GameScore;
    out.timeLeft = w.TimeLeft;
    out.sequenceTime = w.SequenceTime;
    if (!w.ReplayPlaying) break;  // the replay is over: the game went back to its list
  }
  out.updates = game.Form().UpdatesRun();
  out.lastStage = stage;
  out.cleared = cleared;
  if (game.Form().Terminated()) {
    error = "the world stopped";
    return CheckResult::Failed;
  }
  if (world->ReplayPlaying) {
    error = "the replay does not end";
    return CheckResult::Invalid;
  }
  return CheckResult::Done;
}

}  // namespace ranking
