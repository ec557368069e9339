#include "GameWatch.h"

#include "flow/GameFlow.h"
#include "world/World.h"

namespace headless {
namespace {

constexpr int32_t kEpisodeMode = 3;
constexpr int kLastStage = kReplayStages - 1;

bool InPlay(const TOBJList& w) { return w.State == TPlayState::Playing || w.State == TPlayState::Ready; }

}  // namespace

bool InStagePlay(const TOBJList& w) { return w.State == TPlayState::Playing && !w.DemoRunning && w.StageIndex <= kLastStage; }

namespace {

void Compare(std::vector<std::string>& out, const std::string& what, int64_t replayed, int64_t recorded) {
  if (replayed != recorded)
    out.push_back(what + " is " + std::to_string(replayed) + ", the file says " + std::to_string(recorded));
}

// The fields a stage stream keeps at its end (its header and its result).
void CompareStage(std::vector<std::string>& out, const std::string& where, const TResultBlock& replayed,
                  const TResultBlock& recorded) {
  Compare(out, where + "score", replayed.Score, recorded.Score);
  Compare(out, where + "time", replayed.Time, recorded.Time);
  Compare(out, where + "frame-skip figure", replayed.FrameSkip, recorded.FrameSkip);
  Compare(out, where + "score before bonus", replayed.ScoreBeforeBonus, recorded.ScoreBeforeBonus);
  Compare(out, where + "destruction rank", replayed.DestructionRank, recorded.DestructionRank);
  Compare(out, where + "shield bonus", replayed.ShieldBonus, recorded.ShieldBonus);
  Compare(out, where + "no damage bonus", replayed.NoDamageBonus, recorded.NoDamageBonus);
  Compare(out, where + "kill count", replayed.KillCount, recorded.KillCount);
  Compare(out, where + "total bonus", replayed.TotalBonus, recorded.TotalBonus);
}

}  // namespace

bool GameEnded(const TOBJList& w) {
  if (w.State == TPlayState::Lost) return w.Frozen;
  const bool lastResult = w.Difficulty == kEpisodeMode || w.Practice || w.StageIndex == kLastStage;
  return w.State == TPlayState::Finished && w.StageCleared && lastResult && w.StageIndex <= kLastStage;
}

GameWatch::GameWatch(const TOBJList& world) : stage_(world.StageIndex) {}

const CheckPoint* GameWatch::AfterPass(TOBJList& w, uint64_t updatesRun) {
  updatesRun_ = updatesRun;
  if (w.StageIndex != stage_) {
    stage_ = w.StageIndex;
    stageStart_ = updatesRun;
  }
  if (stage_ > kLastStage) return nullptr;
  if (InPlay(w)) lastPlayed_ = stage_;
  // The first update of each result: the header as the game packs the stage when it moves on.
  if (w.State == TPlayState::Finished && w.StageCleared && !haveResult_[stage_]) {
    gameflow::FillResultHeader(w);
    results_[stage_] = w.ResultBlock;
    haveResult_[stage_] = true;
  }
  // Checkpoints are taken in play only, by the stage's frame counter: an opening (which a
  // press skips, unrecorded) is not play, and during the countdown a watched replay shows its
  // speed keys, texts the recording never had.
  if (!InStagePlay(w) || w.Frame == 0 || w.Frame % ReplayCheck::kInterval != 0) return nullptr;
  if (!points_.empty() && points_.back().stage == stage_ && points_.back().frame == w.Frame) return nullptr;
  points_.push_back({stage_, w.Frame, w.StateHash()});
  return &points_.back();
}

bool GameWatch::StageResult(int stage, TResultBlock& out) const {
  if (stage < 0 || stage > kLastStage || !haveResult_[stage]) return false;
  out = results_[stage];
  return true;
}

std::vector<std::string> CompareWithFile(TOBJList& w, const ReplayHeader& file, const GameWatch& watch) {
  std::vector<std::string> out;
  Compare(out, "the last stage played", watch.LastPlayed(), file.lastStage);
  if (watch.LastPlayed() != file.lastStage) return out;
  // The header as the game would fill it to save this replay now.
  gameflow::FillResultHeader(w);
  TResultBlock now = w.ResultBlock;
  Compare(out, "the score", now.Score, file.result.Score);
  Compare(out, "the time", now.Time, file.result.Time);
  Compare(out, "the frame-skip figure", now.FrameSkip, file.result.FrameSkip);
  Compare(out, "the boost type", now.BoostType, file.result.BoostType);
  Compare(out, "the ship", now.ShipVariant, file.result.ShipVariant);
  Compare(out, "the difficulty", now.Difficulty, file.difficulty);
  if (!file.sequence) return out;
  for (int st = file.firstStage; st <= file.lastStage; ++st) {
    const std::string where = "stage " + std::to_string(st + 1) + ": ";
    if (st < file.lastStage) {
      TResultBlock result;
      if (!watch.StageResult(st, result)) {
        out.push_back(where + "the replay never reached its result");
        continue;
      }
      CompareStage(out, where, result, file.stages[st]);
    } else {
      CompareStage(out, where, now, file.stages[st]);
    }
    Compare(out, where + "score at the end", w.Replay.StageValues[st], file.stageValues[st]);
    Compare(out, where + "time left at the end", w.Replay.StageValues[5 + st], file.stageValues[5 + st]);
  }
  return out;
}

}  // namespace headless
