#pragma once
// Re-simulates a recorded game with the game's own world on the headless core (no drawing, no
// device, no sound) and reports what it showed. This is the one place the ranking server
// reaches into the game.
#include <cstdint>
#include <string>
#include <vector>

#include "Uploads.h"

namespace ranking {

enum class CheckResult {
  Done,     // the replay ran to its end; the outcome is filled in
  Invalid,  // the replay cannot be loaded, or does not end within the longest possible game
  Failed,   // the world could not be run
};

// `replay` is in the form the game downloads (version 28 or 30, no date, 32-bit stage lengths).
CheckResult CheckReplay(const std::vector<uint8_t>& replay, ReplayOutcome& out, std::string& error);

}  // namespace ranking
