#pragma once
// Follows a recorded or replayed game between passes of the main loop: the stage and the
// updates since it began loading, the stage played last, a state hash every 300 updates of
// play, each stage's result, and whether the game has ended. The runner records and checks
// replays with it.
#include <cstdint>
#include <string>
#include <vector>

#include "ReplayCheckFile.h"
#include "ReplayFiles.h"

class TOBJList;

namespace headless {

// The recorded game is over: lost (the game-over screen has frozen the world), or its last
// result is up (a single episode, a practice game, the last stage of a Sequence game).
bool GameEnded(const TOBJList& world);
// A stage is played (no opening or other demo runs): its frames are the recording's.
bool InStagePlay(const TOBJList& world);

class GameWatch {
 public:
  explicit GameWatch(const TOBJList& world);
  // After each pass, with the runner's update count; a checkpoint taken now, or null.
  const CheckPoint* AfterPass(TOBJList& world, uint64_t updatesRun);

  int Stage() const { return stage_; }
  int64_t StageUpdates() const { return static_cast<int64_t>(updatesRun_ - stageStart_); }
  int LastPlayed() const { return lastPlayed_; }
  const std::vector<CheckPoint>& Points() const { return points_; }
  // The header as the game fills it when the stage's result moves on; false when the stage
  // had no result.
  bool StageResult(int stage, TResultBlock& out) const;

 private:
  int stage_ = -1;
  uint64_t stageStart_ = 0, updatesRun_ = 0;
  int lastPlayed_ = -1;
  std::vector<CheckPoint> points_;
  TResultBlock results_[kReplayStages];
  bool haveResult_[kReplayStages] = {};
};

// How the replayed game differs from what its file records, one line per field; empty when
// every recorded field agrees.
std::vector<std::string> CompareWithFile(TOBJList& world, const ReplayHeader& file, const GameWatch& watch);

}  // namespace headless
