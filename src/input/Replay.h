#pragma once
// TReplay: the per-update input of the player ship for the current stage, packed copies of
// the finished stages of a Sequence game, per-stage start values, replay files in "Replay"
// and the upload payloads. Replaying the inputs reproduces a game exactly.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/sys/MemoryStream.h"

constexpr int kReplayCapacity = 12000;  // updates per stage
// A replay file larger than this is refused unread (a full five-stage game is well under 1 MiB).
constexpr size_t kReplayFileMaxBytes = size_t{16} << 20;
constexpr int kReplayStages = 5;
constexpr int kReplayEntriesMax = 100;
constexpr uint8_t kReplaySequenceVersion = 30;
constexpr uint8_t kReplayEpisodeVersion = 28;
constexpr size_t kPackedStageFixedSize = 72;
// The start values a stage of a Sequence file may hold: the largest shields a game gives and
// the full missile stock.
constexpr int32_t kReplayShieldMax = 8000;
constexpr int32_t kReplayMothershipMax = 12000;
constexpr int32_t kReplayMissilesMax = 8;

// The ship's input record of one update.
struct TReplayRecord {
  int8_t Vertical = 0;
  int8_t Horizontal = 0;
  bool Buttons[3] = {};  // shot, missile, boost
};

// The game's result header: where every replay file, stage stream and upload takes its
// header values from.
struct TResultBlock {
  int32_t PlayerName[8] = {47, 47, 47, 47, 47, 47, 47, 47};
  int32_t Score = 0;
  int32_t Time = 0;
  uint8_t BoostType = 0;
  uint8_t ShipVariant = 0;
  int32_t FrameSkip = 0;
  uint8_t LastStage = 0;
  int32_t Difficulty = 0;
  int32_t ScoreBeforeBonus = 0;
  int32_t DestructionRank = 0;
  int32_t ShieldBonus = 0;
  int32_t NoDamageBonus = 0;
  int32_t KillCount = 0;
  int32_t TotalBonus = 0;
};

struct TReplayEntry {
  std::string FileName;
  int32_t PlayerName[8] = {47, 47, 47, 47, 47, 47, 47, 47};
  int32_t Score = 0;
  int32_t Time = 0;
  uint8_t BoostType = 0;
  uint8_t ShipVariant = 0;
  int32_t FrameSkip = 0;
  int32_t Year = 0, Month = 0, Day = 0;
  uint8_t LastStage = 0;
  int32_t Difficulty = 3;
};

struct TDate {
  int32_t Year = 0, Month = 0, Day = 0;
};

class TReplay {
 public:
  TReplay();

  void ClearAll();
  void ClearCurrent() { Current = TReplayRecord{}; }
  void ClearStageValues();
  void Record(int frame);
  void Play(int frame);
  // Marks an update that was not followed by a drawn frame; ignored at or past the capacity.
  void MarkNotDrawn(int frame);
  // The same for the update just recorded, when the update just run was one (the main loop
  // says so after the update, when the world's frame counter has already moved on).
  void MarkRecordedNotDrawn();
  // Called as each update begins: until it records or plays an index, it has done neither.
  void ForgetRecorded() { recorded_ = -1; }
  // The index the current update recorded or played back, or -1.
  int32_t RecordedIndex() const { return recorded_; }
  // Whether the update was followed by a drawn frame; updates past the capacity count as drawn.
  bool WasDrawn(int frame) const;

  void PackStage(int stage, const TResultBlock& header);
  // False when the stage stream is empty or damaged; the live channels then stay as they were.
  bool UnpackStage(int stage);

  // Saves into `dir`/"Replay" under the next free number; the name written, or "" on failure
  // (no partial file is left).
  std::string SaveEpisodeFile(const TResultBlock& header, const std::string& dir = ".");
  std::string SaveSequenceFile(int32_t difficulty, const TResultBlock& header, const std::string& dir = ".");
  // The Sequence file as bytes. A practice game keeps only its one stage (the streams before
  // it are empty) and ends with the practice mark.
  plat::MemoryStream SequenceFileBytes(int32_t difficulty, const TResultBlock& header, bool practice = false) const;
  plat::MemoryStream EpisodeFileBytes(const TResultBlock& header) const;
  // The header fields and the result fields kept at the start of a packed stage stream; false
  // when the stage has no stream.
  bool StageHeader(int stage, TResultBlock& out) const;
  void PackForUpload(plat::MemoryStream& target, int32_t difficulty, const std::string& machineId,
                     const TResultBlock& header) const;
  // Writes the packed stream of the live channels (the Episode upload payload).
  void WritePackedStage(plat::MemoryStream& target, const TResultBlock& header) const;

  // Loads a replay. True only for a complete, valid replay; on failure nothing is changed.
  bool LoadFromStream(plat::MemoryStream& stream, bool fromFile);
  bool LoadFile(const std::string& name, const std::string& dir = ".");
  void ScanFolder(const std::string& dir = ".");
  // The same in steps, so that a folder of thousands of files never holds up a frame:
  // BeginScan clears the entries and lists the folder; each ScanStep examines at most
  // `budget` more of its names (reading only their headers) and answers whether the scan
  // has ended (100 entries, or every name examined).
  void BeginScan(const std::string& dir = ".");
  bool ScanStep(int budget);

  // The date written into saved files; the local date unless a test replaces it.
  std::function<TDate()> Today;

  int8_t Vertical[kReplayCapacity];
  int8_t Horizontal[kReplayCapacity];
  bool Button[3][kReplayCapacity];
  bool Drawn[kReplayCapacity];
  plat::MemoryStream StageStreams[kReplayStages];
  TReplayRecord Current;
  uint8_t RecBoostType = 0;
  uint8_t RecShipVariant = 0;
  TReplayEntry Entries[kReplayEntriesMax];
  int32_t EntryCount = 0;
  uint8_t FileVersion = 0;
  int32_t RecDifficulty = 3;
  bool RecPractice = false;  // the last file read holds a practice game of its last stage
  int32_t StageValues[25] = {};

  static std::string NextFileName(const std::string& dir);

 private:
  void WriteChannels(plat::MemoryStream& s) const;
  void WriteHeader(plat::MemoryStream& s, uint8_t version, const TResultBlock& h, bool withDate) const;
  std::string SaveFile(const plat::MemoryStream& s, const std::string& dir);

  int32_t recorded_ = -1;  // the index the current update recorded or played, or -1
  static constexpr int kScanAll = 1 << 30;
  // Version, name, score, time, boost, ship, frame skip, date, last stage, difficulty.
  static constexpr size_t kListedHeaderSize = 64;
  std::string scanDir_;
  std::vector<std::string> scanNames_;
  size_t scanNext_ = 0;
};
