#pragma once
// Saving what the world recorded as one replay file at a chosen path, and loading one back
// into the world with the result its header holds. The replay layer names and places its
// files itself ("Replay/VLnnnn.vlr" under a folder), so both go through a scratch folder.
#include <string>

class TOBJList;

namespace headless {

struct ReplayResult {
  int32_t score = 0;
  int32_t time = 0;
};

// The stage recorded so far, with the world's score and time left as its result.
bool SaveReplay(TOBJList& world, int stage, const std::string& path, std::string& error);
// Loads the file into the world's replay and switches the world to playing it back.
bool LoadReplay(TOBJList& world, const std::string& path, ReplayResult& expected, std::string& error);

}  // namespace headless
