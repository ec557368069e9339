/*
 * Writes the world's recorded replay to a file in the form the game saves, and reads such a file
 * back into the world. SaveReplay fills the world's result header and picks the Episode or
 * Sequence byte form by difficulty, then writes the bytes in one atomic step. LoadReplay first
 * loads the whole file into world.Replay. It then reads the leading header fields again from a
 * second stream over the same bytes and builds a ReplayHeader from both. For a Sequence file it
 * also unpacks the first stage, so the caller can start it at once.
 */
#include "ReplayFiles.h"

#include <algorithm>
#include <cstring>

#include "flow/GameFlow.h"
#include "platform/sys/Fs.h"
#include "platform/sys/MemoryStream.h"
#include "world/World.h"

namespace headless {
namespace {

// The world.Difficulty value that selects the single-episode file form in SaveReplay.
constexpr int32_t kEpisodeMode = 3;

// The header fields every file form starts with (after the version byte), read as they stand.
bool ReadHeaderFields(plat::MemoryStream& s, TResultBlock& h) {
  // The version byte and the date are read only to step past them; neither ends up in h.
  uint8_t version = 0;
  int32_t date[3];
  return s.ReadValue(version) && s.Read(h.PlayerName, sizeof h.PlayerName) && s.ReadValue(h.Score) &&
         s.ReadValue(h.Time) && s.ReadValue(h.BoostType) && s.ReadValue(h.ShipVariant) && s.ReadValue(h.FrameSkip) &&
         s.Read(date, sizeof date) && s.ReadValue(h.LastStage);
}

}  // namespace

bool SaveReplay(TOBJList& world, int lastPlayed, const std::string& path, std::string& error) {
  // lastPlayed indexes the replay's stages, so -1 (nothing played yet) or kReplayStages is refused
  // before anything is written.
  if (lastPlayed < 0 || lastPlayed >= kReplayStages) {
    error = "no stage was played: nothing to record";
    return false;
  }
  // The header as the game fills it before it saves a replay.
  gameflow::FillResultHeader(world);
  TResultBlock& h = world.ResultBlock;
  plat::MemoryStream bytes;
  if (world.Difficulty == kEpisodeMode) {
    h.LastStage = static_cast<uint8_t>(lastPlayed);
    bytes = world.Replay.EpisodeFileBytes(h);
  } else {
    // The stage now played (or ended) is packed as the game packs a finished one; a stage
    // already left keeps what the game packed when its result moved on.
    if (lastPlayed == world.StageIndex) {
      world.Replay.PackStage(lastPlayed, h);
    } else {
      TResultBlock kept;
      if (!world.Replay.StageHeader(lastPlayed, kept)) {
        error = "the stage played last was not packed";
        return false;
      }
      h = kept;
      // The stored header's Difficulty is overwritten with the world's current one.
      h.Difficulty = world.Difficulty;
    }
    h.LastStage = static_cast<uint8_t>(lastPlayed);
    bytes = world.Replay.SequenceFileBytes(world.Difficulty, h, world.Practice);
  }
  if (!plat::WriteFileAtomic(path, bytes.Bytes().data(), bytes.Size())) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool LoadReplay(TOBJList& world, const std::string& path, ReplayHeader& header, std::string& error) {
  std::vector<uint8_t> bytes;
  std::string why;
  // The read is capped at kReplayFileMaxBytes; `why` carries the reason on failure.
  if (!plat::ReadFile(plat::ResolvePath(path), bytes, kReplayFileMaxBytes, &why)) {
    error = "cannot read " + why;
    return false;
  }
  plat::MemoryStream s(bytes);
  TReplay& r = world.Replay;
  if (!r.LoadFromStream(s, true)) {
    error = path + " is not a replay file or is damaged";
    return false;
  }
  plat::MemoryStream fields(std::move(bytes));
  ReplayHeader h;
  // LastStage later indexes stages[], so a value at or past kReplayStages is refused here.
  if (!ReadHeaderFields(fields, h.result) || h.result.LastStage >= kReplayStages) {
    error = path + " holds no stage of a game";
    return false;
  }
  // File version 29 or later marks the Sequence form.
  h.sequence = r.FileVersion >= 29;
  h.difficulty = r.RecDifficulty;
  h.practice = r.RecPractice;
  h.shipVariant = r.RecShipVariant != 0;
  h.boostType = r.RecBoostType;
  h.lastStage = h.result.LastStage;
  // A Sequence game that is not practice starts at stage 0; a practice or single-stage file starts
  // at its one stage. Example: practice with LastStage 3 gives firstStage 3.
  h.firstStage = h.sequence && !h.practice ? 0 : h.lastStage;
  h.result.Difficulty = h.difficulty;
  std::copy(std::begin(r.StageValues), std::end(r.StageValues), h.stageValues);
  if (h.sequence) {
    // stageKept[st] is false wherever the replay holds no stream for that stage; stages[st] is
    // then whatever StageHeader left in it.
    for (int st = 0; st < kReplayStages; ++st) h.stageKept[st] = r.StageHeader(st, h.stages[st]);
    const TResultBlock& last = h.stages[h.lastStage];
    h.result.ScoreBeforeBonus = last.ScoreBeforeBonus;
    h.result.DestructionRank = last.DestructionRank;
    h.result.ShieldBonus = last.ShieldBonus;
    h.result.NoDamageBonus = last.NoDamageBonus;
    h.result.KillCount = last.KillCount;
    h.result.TotalBonus = last.TotalBonus;
    // Only Sequence files are unpacked here; a failure leaves world.Replay loaded but `header`
    // unchanged.
    if (!r.UnpackStage(h.firstStage)) {
      error = path + ": its first stage cannot be unpacked";
      return false;
    }
  }
  // `header` is assigned only on full success.
  header = h;
  return true;
}

}  // namespace headless
