#pragma once
// Local rankings, kept in "Score_029.BIN" (version 29, 10327 bytes): for each Sequence
// difficulty the score and time rankings, the stage values of their games and the
// completion flags. Episode rankings live only in memory.
#include <cstdint>
#include <string>
#include <vector>

constexpr int kRankEntries = 10;
constexpr int kSequenceDifficulties = 3;
constexpr int kEpisodes = 5;
constexpr int kStageValueCount = 25;

// One ranking record, 72 bytes in the file.
struct TRankRecord {
  int32_t Rank = 1;
  int32_t Name[8] = {47, 47, 47, 47, 47, 47, 47, 47};
  int32_t Score = 0;
  int32_t Time = 0;
  int32_t BoostType = 0;
  int32_t ShipVariant = 0;
  int32_t FrameSkip = 0;
  int32_t Year = 0;
  int32_t Month = 0;
  int32_t Day = 0;
  int32_t Unused = 0;
};
static_assert(sizeof(TRankRecord) == 72);

struct TStageValues {
  int32_t Values[kStageValueCount] = {};
};
static_assert(sizeof(TStageValues) == 100);

struct TRankTable {
  TRankRecord Entries[kRankEntries];
  TStageValues Stages[kRankEntries];
};

struct TRankings {
  TRankTable ByScore[kSequenceDifficulties];
  TRankTable ByTime[kSequenceDifficulties];
  bool StageClearFlags[kSequenceDifficulties][2] = {};  // cleared with the rifle / blade ship
  // Episode rankings: kept while the program runs, never saved.
  TRankTable EpisodeByScore[kEpisodes];
  TRankTable EpisodeByTime[kEpisodes];
};

// Enters a finished game into one table ordered best first, by score or by time (a larger
// remaining time is better). The entry replaces the last record when it is at least as good
// and moves up past records that are not better, so it ranks above older equal results;
// equal results share a rank number. `stages` (may be null) moves along with the entry.
// Returns the entry's final index, or 99 when it did not enter.
int InsertRankEntry(TRankTable& table, const TRankRecord& entry, bool byTime, const TStageValues* stages);
// Records with a non-zero score (or time), at most 10.
int CountRankEntries(const TRankTable& table, bool byTime);

constexpr const char* kScoreFileName = "Score_029.BIN";
constexpr size_t kScoreFileSize = 10327;
constexpr uint8_t kScoreVersion = 29;

// Reads the score file from `dir`; a missing file or another version keeps `r` as it is.
// A truncated file leaves the fields past its end unchanged.
void ReadScores(TRankings& r, const std::string& dir);
// Writes the whole file through a temporary file; false (old file intact) on failure.
bool WriteScores(const TRankings& r, const std::string& dir);

std::vector<uint8_t> EncodeScores(const TRankings& r);
void DecodeScores(const std::vector<uint8_t>& bytes, TRankings& r);
