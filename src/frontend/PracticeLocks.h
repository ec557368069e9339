#pragma once
// Which practice episodes are open: episode 1 always; episodes 2 to 5 once a game in the
// local score ranking of that difficulty has reached them (its stage summary holds a
// starting shield for the episode).
#include <cstdint>

struct TRankings;

// Entry 0..4 is practice of episodes 1..5 on Sequence difficulty 0..2; other entries (the
// Sequence game, and everything in the single-episode mode, difficulty 3) are never locked.
bool PracticeLocked(const TRankings& Rankings, int32_t Difficulty, int32_t Entry);
