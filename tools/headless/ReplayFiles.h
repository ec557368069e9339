#pragma once
// Saving what the world recorded as a replay file at a chosen path, in the form the game
// itself saves (the single-episode form for Episode mode, the Sequence form with the
// difficulty otherwise), and loading one back into the world with what its header says.
#include <cstdint>
#include <string>

#include "input/Replay.h"

class TOBJList;

namespace headless {

// What a replay file says about its game.
struct ReplayHeader {
  bool sequence = false;  // the Sequence form (version 29 or later)
  int32_t difficulty = 3;
  bool practice = false;
  bool shipVariant = false;
  uint8_t boostType = 0;
  int firstStage = 0;  // where the game starts: 0 for a Sequence game, else its one stage
  int lastStage = 0;
  TResultBlock result;                   // the header, with the last stage's result fields
  TResultBlock stages[kReplayStages];    // the header of each stage stream (Sequence form)
  bool stageKept[kReplayStages] = {};    // which stages have a stream
  int32_t stageValues[25] = {};
};

// The game as it stands: the stage played last (`lastPlayed`, which may lie before the stage
// now loading) with the world's score and time. False with `error` when nothing was played.
bool SaveReplay(TOBJList& world, int lastPlayed, const std::string& path, std::string& error);
// Loads the file's inputs into the world's replay and unpacks its first stage (the caller
// starts that stage and switches the world to playing it back).
bool LoadReplay(TOBJList& world, const std::string& path, ReplayHeader& header, std::string& error);

}  // namespace headless
