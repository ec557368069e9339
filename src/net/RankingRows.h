#pragma once
// The rows both network ranking screens lay out: the column headers and one ranking record
// as a menu item (rank, name, score or time, date), optionally marked "new!".
#include <cstdint>
#include <string>

#include "files/Rankings.h"

class TCursorList;

namespace netrows {

// How a time is written: a Sequence game's clock, or a single episode's seconds.
enum class TTimeForm { Sequence, Episode };

std::string TimeText(int32_t Time, TTimeForm Form);
// "name", "score" or "time", and "date" at height Y.
void AddHeaders(TCursorList& List, bool ByTime, int32_t Y);
// One record at height Y sliding in after `Delay` steps; Style 4 highlights it.
void AddRecordRow(TCursorList& List, const TRankRecord& Record, const std::string& RankText, int32_t Y, int32_t Delay,
                  bool ByTime, TTimeForm Form, int32_t Style, bool MarkNew);

}  // namespace netrows
