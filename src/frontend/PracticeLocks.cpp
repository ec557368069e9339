/*
 * A practice episode opens once any stored score-table game holds a positive starting shield for
 * it.
 */
#include "frontend/PracticeLocks.h"

#include "files/Rankings.h"

bool PracticeLocked(const TRankings& R, int32_t Difficulty, int32_t Entry) {
  // Episode 1 and all out-of-range input count as open.
  if (Difficulty < 0 || Difficulty >= kSequenceDifficulties || Entry < 1 || Entry > 4) return false;
  const TRankTable& table = R.ByScore[Difficulty];
  for (const TStageValues& game : table.Stages)
    if (game.Values[10 + Entry] > 0) return false;  // the shield the episode started with
  return true;
}
