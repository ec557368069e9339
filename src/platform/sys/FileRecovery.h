#pragma once
// Recovering from what went wrong before: the temporary files of saves a killed run never
// finished, and files that could not be read.
#include <string>

namespace plat {

// Removes the regular files named "*.tmp" in `dir` (not below it) last changed more than
// `minAgeSeconds` ago: a save in progress elsewhere is younger. The number removed.
int RemoveStaleTempFiles(const std::string& dir, int minAgeSeconds = 60);

// Moves a file the game could not read out of the way, to "<path>.damaged" (or
// "<path>.damaged2", "<path>.damaged3", ... when that is taken: an earlier copy is never
// replaced). The new path, or "" when the file could not be moved (it is then left as it is).
std::string KeepDamagedFile(const std::string& path);

}  // namespace plat
