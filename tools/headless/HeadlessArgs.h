#pragma once
// Command line of the headless runner. Each option is one row of a table (name, whether it
// takes a value, how it is stored), so new options are one row and one field each.
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct Args {
  int64_t updates = 600;  // world updates to run
  bool updatesGiven = false;
  std::string inputFile;  // scripted input
  bool bot = false;
  uint32_t botSeed = 0;
  bool aimBot = false;
  bool gl = false;                    // a real OpenGL device on a surfaceless context
  int width = 0, height = 0;          // --resolution; 0: the configuration file's mode
  std::vector<int64_t> screenshotAt;  // after these updates, ascending
  bool spriteLab = false;
  std::string recordFile, replayFile;
  int stage = -1;                     // -1: the title, as the game starts
  int difficulty = -1;                // -1: the world's default
  int ship = -1;                      // 0 rifle, 1 blade, -1 the world's default
  int boost = -1;                     // 0 alternate, 1 momentary, -1 the world's default
  bool practice = false;
  bool opening = false;  // play the episode opening instead of skipping it
  bool invincible = false;  // the debug switches: endless ship shield and mothership
  bool noDraw = false;      // run the updates without drawing frames
  int64_t drawFrom = 0;     // draw frames only from this update on
  int64_t frameCost = 0;    // milliseconds of the fake clock each pass of the main loop takes
  bool stats = false;
  bool profile = false;     // time the drawn frames
  bool sound = false;       // sound through SDL, updates paced to real time
  int64_t clearAt = -1;     // update at which the stage counts as cleared (until bosses exist)       // report the peak object count on standard error
  bool help = false;
  bool version = false;
};

// False with `error` set for an unknown option, a missing value, a bad number or options
// that cannot go together.
bool ParseArgs(const std::vector<std::string>& argv, Args& out, std::string& error);
std::string Usage();

}  // namespace headless
