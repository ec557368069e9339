#pragma once
// The ranking server's requests and answers: where each request goes, the bodies the game
// sends, and the readers of the three answers (the upload answer, a ranking list, a replay).
// Every answer is read with bounds: a short record, a length past the end or a negative one
// make the answer a failure, and lists are capped, so no answer can crash or stall a screen.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/Rankings.h"

namespace rankingnet {

constexpr size_t kRecordSize = 72;
// Records read from one list at most; the rest of a longer list is skipped.
constexpr size_t kMaxRecords = 10000;
// Records ranked above this are read but not shown.
constexpr int32_t kShownRankLimit = 100;
// Ranking-list categories of the screens: 0..4 single episodes, 5..7 Sequence easy..hard.
constexpr int32_t kFirstSequenceCategory = 5;
constexpr int32_t kCategoryCount = 8;

// One ranking record as the server sends it (the local record's layout with the replay id
// in the last field).
using TNetRecord = TRankRecord;
inline int32_t ReplayId(const TNetRecord& r) { return r.Unused; }

struct TNetList {
  std::vector<TNetRecord> Records;
  int32_t Shown = 0;  // records ranked 100 or better
};

// "ranking/v028/" for single-episode categories (and difficulty 3), "ranking/v029/" otherwise.
std::string SetPathForCategory(int32_t Category);
std::string SetPathForDifficulty(int32_t Difficulty);
// The category number within its set, as sent in a list request.
int32_t WireCategory(int32_t Category);

std::string UploadUrl(const std::string& Base, int32_t Difficulty);
std::string ListUrl(const std::string& Base, int32_t Category, int32_t Order);
std::string ReplayUrl(const std::string& Base, int32_t Category, int32_t ReplayId);
// The 4-byte body of a list request.
std::vector<uint8_t> ListBody(int32_t Category);

// Records back to back to the end of the answer (a trailing partial record is dropped). False
// when the answer holds no whole record: the list screen shows "connection failed".
bool ReadList(std::span<const uint8_t> Answer, TNetList& Out);

struct TUploadAnswer {
  bool Failed = false;
  int32_t Code = 0;                  // shown after "connection failed:" when Failed
  int32_t Position[2] = {-1, -1};    // the uploaded game's row in the score and time lists
  int32_t OwnIndex[2] = {-1, -1};    // the player's own best entry in each (Sequence games)
  TNetList Lists[2];                 // by score, by time
};

// Reads an upload answer. An empty or short answer, or a list length below 0 or past the end,
// is a failure with code 0; a non-zero status is a failure with that code. A negative
// position becomes max(shown entries, 100) + 1.
TUploadAnswer ReadUploadAnswer(std::span<const uint8_t> Answer, int32_t Difficulty);

}  // namespace rankingnet
