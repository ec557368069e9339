#pragma once
// Saving what the world recorded as one replay file at a chosen path, and loading one back
// into the world with the result its header holds. The replay layer names and places its
// files itself ("Replay/VLnnnn.vlr" under a folder), so both go through a scratch folder.
#include <cstdint>
#include <string>

class TOBJList;

namespace headless {

// What a replay file's header says about its game.
struct ReplayHeader {
  int32_t score = 0;
  int32_t time = 0;  // time left at the end
  int stage = 0;
  bool shipVariant = false;
  uint8_t boostType = 0;
  // 0..2 a Sequence game, 3 a single episode; -1 when the file does not say (a single-stage
  // file made by --record keeps no difficulty: replay it with the --difficulty it was made with).
  int32_t difficulty = -1;
};

// The stage recorded so far, with the world's score and time left as its result.
bool SaveReplay(TOBJList& world, int stage, const std::string& path, std::string& error);
// Loads the file's inputs into the world's replay (the caller starts the stage and switches
// the world to playing them back).
bool LoadReplay(TOBJList& world, const std::string& path, ReplayHeader& header, std::string& error);

}  // namespace headless
