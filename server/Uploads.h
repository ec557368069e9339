#pragma once
// The game records the ranking server receives and serves: the upload of a finished game (a
// single episode or a whole Sequence game), the replay the game downloads back, and what the
// re-simulated replay must show for the upload to be believed.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ranking {

// The two ranking sets: single episodes ("ranking/v028/", categories 0..4 for episodes 1..5)
// and Sequence games ("ranking/v029/", categories 0..2 for easy, normal and hard).
enum class RankingSet : int { Episode = 0, Sequence = 1 };
constexpr int kSetCount = 2;
int CategoryCount(RankingSet set);
const char* SetPath(RankingSet set);  // "v028" or "v029"

constexpr int kGlyphCount = 48;  // player names are indices into the 48-glyph table
constexpr int kNameLength = 8;
constexpr int kStages = 5;
constexpr int kReplayUpdates = 12000;  // entries of each recorded input channel
constexpr size_t kStageFixedSize = 72;  // the fixed part of a packed stage
constexpr int kFrameSkipMax = 1000;

// Why an upload body was not accepted as an upload at all.
enum class UploadFault { None, Malformed, BadName, BadField };

// One uploaded game, its fields checked and its replay in the form the game downloads.
struct Upload {
  RankingSet set = RankingSet::Episode;
  std::array<uint8_t, kNameLength> name{};  // glyph indices, each below kGlyphCount
  int32_t score = 0;
  int32_t time = 0;
  uint8_t boostType = 0;
  uint8_t shipVariant = 0;
  int32_t frameSkip = 0;
  uint8_t lastStage = 0;
  int32_t difficulty = 3;  // 0..2 for a Sequence game, 3 for a single episode
  std::array<int32_t, 25> stageValues{};  // Sequence: per stage end score, end time, start shields, missiles
  std::array<uint8_t, 12> machineId{};    // Sequence: the player's machine, zeros when unknown
  // The replay as the game downloads it: a single-episode replay (version 28) or a Sequence
  // replay (version 30, with 32-bit stage lengths), neither with a date.
  std::vector<uint8_t> replay;

  int Category() const;
  bool HasMachineId() const;
};

// Parses an upload body of the set with bounds. The whole body must be one upload: every
// length fits, every input channel fills exactly its 12000 entries, nothing follows.
UploadFault ParseUpload(RankingSet set, const uint8_t* body, size_t size, Upload& out, std::string& why);

// What re-simulating a replay showed.
// The shields and missiles a stage starts with.
struct StageStart {
  int32_t shield = 0, mothership = 0, missiles = 0;
};
// What the re-simulated replay showed at its end.
struct ReplayOutcome {
  int lastStage = 0;        // the last stage index played
  bool cleared = false;     // whether that stage was cleared
  int32_t score = 0;        // the score when the replay ended
  int32_t timeLeft = 0;     // the time left then
  int32_t sequenceTime = 0; // the time left summed over the cleared stages
  std::vector<StageStart> starts;  // per stage played, what the game would start it with
  uint64_t updates = 0;
};

// Whether the replay bears out the upload: the same score, time and last stage, and for a
// Sequence game the start values it asks each stage to begin with. On success `rankedTime`
// is the time the game ranks by: the time left (single episode) or its sum (whole Sequence
// game) when the game was cleared to its end, otherwise 0 (not in the time list).
bool OutcomeMatches(const Upload& upload, const ReplayOutcome& outcome, int32_t& rankedTime, std::string& why);

// Writes and reads the outcome as text lines, as the checking process reports it.
std::string FormatOutcome(const ReplayOutcome& outcome);
bool ParseOutcome(const std::string& text, ReplayOutcome& out);

}  // namespace ranking
