#include "ReplayFiles.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "platform/sys/Fs.h"
#include "platform/sys/FileRecovery.h"
#include "world/World.h"

namespace headless {
namespace {

// A fresh private folder under the system's temporary folder, removed when this goes (those
// of killed runs are cleared by the next one).
class ScratchDir {
 public:
  ScratchDir() {
    std::error_code ec;
    path_ = plat::MakeScratchFolder("vl-headless");
    if (!path_.empty()) std::filesystem::create_directories(path_ + "/Replay", ec);
  }
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

bool SaveReplay(TOBJList& world, int stage, const std::string& path, std::string& error) {
  TResultBlock h = world.ResultBlock;
  std::copy(std::begin(world.Settings.PlayerName), std::end(world.Settings.PlayerName), h.PlayerName);
  h.Score = world.GameScore;
  h.Time = world.TimeLeft;
  h.BoostType = static_cast<uint8_t>(world.Settings.BoostType);
  h.ShipVariant = world.ShipVariant ? 1 : 0;
  h.LastStage = static_cast<uint8_t>(stage < 0 ? 0 : stage);
  h.Difficulty = world.Difficulty;
  ScratchDir scratch;
  if (scratch.Path().empty()) {
    error = "no scratch folder could be made in the temporary folder";
    return false;
  }
  const std::string name = world.Replay.SaveEpisodeFile(h, scratch.Path());
  std::vector<uint8_t> bytes;
  if (name.empty() || !plat::ReadFile(scratch.Path() + "/Replay/" + name, bytes)) {
    error = "the replay could not be written";
    return false;
  }
  if (!plat::WriteFileAtomic(path, bytes.data(), bytes.size())) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool LoadReplay(TOBJList& world, const std::string& path, ReplayHeader& header, std::string& error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!plat::ReadFile(plat::ResolvePath(path), bytes, kReplayFileMaxBytes, &why)) {
    error = "cannot read " + why;
    return false;
  }
  ScratchDir scratch;
  const std::string name = "VL0000.vlr";
  if (!plat::WriteFileAtomic(scratch.Path() + "/Replay/" + name, bytes.data(), bytes.size())) {
    error = "cannot copy " + path + " to a scratch folder";
    return false;
  }
  world.Replay.ScanFolder(scratch.Path());
  if (world.Replay.EntryCount != 1 || !world.Replay.LoadFile(name, scratch.Path())) {
    error = path + " is not a replay file or is damaged";
    return false;
  }
  const TReplayEntry& e = world.Replay.Entries[0];
  if (e.LastStage >= kReplayStages) {
    error = path + " holds no stage of a game";
    return false;
  }
  header.score = e.Score;
  header.time = e.Time;
  header.stage = e.LastStage;
  header.shipVariant = world.Replay.RecShipVariant != 0;
  header.boostType = world.Replay.RecBoostType;
  header.difficulty = world.Replay.FileVersion > 28 ? e.Difficulty : -1;
  return true;
}

}  // namespace headless
