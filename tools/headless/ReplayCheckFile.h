#pragma once
// The check file the runner writes beside a recording ("NAME.vlr.check"): where the recording
// ended, the state line it ended with, and a hash of the world state every 300 updates of
// play. Replay files have no room for check values; with this file a replay that goes its own
// way is caught at the first checkpoint that differs, and it ends exactly where the recording
// ended. Our own text format with a version line; the game never reads it.
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct CheckPoint {
  int stage = 0;
  int64_t update = 0;  // updates since the stage began loading
  uint64_t hash = 0;
};

struct ReplayCheck {
  static constexpr int64_t kInterval = 300;
  // The end: the stage and the updates since it began loading. `onScreen`: the recording
  // stopped on the result or recovery screen between two stages, where the time the player
  // takes to answer is not recorded; the replay then ends when that screen comes up.
  int endStage = 0;
  int64_t endUpdate = 0;
  bool onScreen = false;
  int64_t totalUpdates = 0;  // all updates the recording ran
  std::string stateLine;     // the line the recording printed at its end
  std::vector<CheckPoint> points;

  // The recorded checkpoint at this place, or null.
  const CheckPoint* Find(int stage, int64_t update) const;
};

std::string CheckFilePath(const std::string& replayPath);
bool WriteCheckFile(const std::string& path, const ReplayCheck& check, std::string& error);
// False with `error` empty when there is no such file, with `error` set when it is damaged
// or of another version.
bool ReadCheckFile(const std::string& path, ReplayCheck& out, std::string& error);

}  // namespace headless
