#pragma once
// The answers the game reads: ranking records, ranking lists and the upload answer with its
// status, the new game's positions and the player's own best entries.
#include <cstdint>
#include <string>
#include <vector>

#include "GameStore.h"

namespace ranking {

constexpr size_t kRecordSize = 72;
constexpr size_t kShownEntries = 100;  // entries of a list the game shows

// The status that opens an upload answer; the game shows a non-zero one as
// "connection failed:" and the number.
enum UploadStatus : int32_t {
  kAccepted = 0,
  kMalformed = 1,      // not an upload of this set: short, damaged or unknown version
  kBadField = 2,       // a name outside the glyph table, or a field out of its range
  kNotBorneOut = 3,    // the replay, re-simulated, does not show the score, time or stages claimed
  kBusy = 4,           // too many uploads waiting to be checked; try again later
  kTooManyUploads = 5, // this address sent too many uploads lately
  kCheckFailed = 6,    // the replay could not be checked (it took too long, or the checker failed)
  kNothingToRank = 7,  // a score of 0 or less
  kStoreFailed = 8,    // the game could not be stored
};

// Ranking records of a list, best first: rank (equal values share the number of the first of
// them), name, score, time, boost type, ship, frame-skip figure, date, replay id.
std::string EncodeList(const std::vector<Entry>& entries, Order order);

// The answer to an accepted upload: status 0, the new game's row in the score list and in the
// time list (-1 when not listed), for a Sequence game the rows of the player's own best
// entries (-1 when none, or when the game named no machine), then both lists with their
// byte lengths.
std::string UploadAnswer(const Upload& upload, int64_t id, const std::vector<Entry>& byScore,
                         const std::vector<Entry>& byTime);

// The answer to a refused upload: the status alone.
std::string StatusAnswer(UploadStatus status);

}  // namespace ranking
