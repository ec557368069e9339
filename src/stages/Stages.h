#pragma once
// Every stage's record, by stage index.
#include <cstdint>

#include "stages/StageRecord.h"

// The record of a stage index (0..4, the ending or the title); null for an index that loads
// and sets up nothing.
const TStageRecord* FindStageRecord(uint8_t Stage);

// Each stage folder's record.
const TStageRecord& Stage1Record();
const TStageRecord& Stage2Record();
const TStageRecord& Stage3Record();
const TStageRecord& Stage4Record();
const TStageRecord& Stage5Record();
