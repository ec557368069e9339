#pragma once
// The check file the runner writes beside a recording ("NAME.vlr.check"): where the recording
// ended, the state line it ended with, and a hash of the world state every 300 frames of play. Replay files have no room for check values; with this file a replay that goes its own
// way is caught at the first checkpoint that differs, and it ends exactly where the recording
// ended. Our own text format with a version line; the game never reads it.
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct CheckPoint {
  int stage = 0;
  int64_t frame = 0;  // the world's frame counter of the stage's play
  uint64_t hash = 0;
};

// Where a recording ended.
enum class RecordingEnd {
  InPlay,    // in a stage's play: its stage and frame
  GameOver,  // where its game ended (lost, or its last result)
  OnScreen,  // on the result or recovery screen between two stages, where the time the player
             // takes to answer is not recorded: the replay ends when that screen comes up
  Loading,   // elsewhere (a stage loading, an opening): its stage and the updates since it began loading
};

struct ReplayCheck {
  static constexpr int64_t kInterval = 300;
  RecordingEnd end = RecordingEnd::InPlay;
  int endStage = 0;
  int64_t endAt = 0;  // the frame (in play) or the updates since the stage began loading
  int64_t totalUpdates = 0;  // all updates the recording ran
  // Updates that ran inside a batch, not followed by a drawn frame (--frame-cost). Outside
  // play nothing records which updates were drawn, and a drawn frame leaves the world its
  // layer markers: a recording that ended outside play is then compared without them.
  int64_t skippedFrames = 0;
  std::string stateLine;     // the line the recording printed at its end
  std::vector<CheckPoint> points;

  // The recorded checkpoint at this place, or null.
  const CheckPoint* Find(int stage, int64_t frame) const;
};

std::string CheckFilePath(const std::string& replayPath);
bool WriteCheckFile(const std::string& path, const ReplayCheck& check, std::string& error);
// False with `error` empty when there is no such file, with `error` set when it is damaged
// or of another version.
bool ReadCheckFile(const std::string& path, ReplayCheck& out, std::string& error);

}  // namespace headless
