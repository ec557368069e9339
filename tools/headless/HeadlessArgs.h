#pragma once
// Command line of the headless runner. Each option is one row of a table (name, whether it
// takes a value, how it is stored), so new options are one row and one field each.
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

struct Args {
  int64_t updates = 600;  // world updates to run
  bool help = false;
};

// False with `error` set for an unknown option, a missing value or a bad number.
bool ParseArgs(const std::vector<std::string>& argv, Args& out, std::string& error);
std::string Usage();

}  // namespace headless
