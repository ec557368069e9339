#pragma once
// Reading the configuration and score files so that none is ever lost: a file that is there
// but cannot be read whole (another version, cut short, not a regular file, too large) is
// moved aside ("<name>.damaged", never over an earlier copy) before the game could write over
// it, and the log says where it went. The game then goes on with its defaults.
#include <cstdint>
#include <string>
#include <vector>

#include "files/Rankings.h"
#include "files/Settings.h"

// Reads a configuration or score file (at most kSmallFileMaxBytes). False when it is missing,
// or when it is there but cannot be read (it is then moved aside).
bool ReadSmallFile(const std::string& path, std::vector<uint8_t>& bytes);
// Moves a file that was read but turned out damaged aside.
void KeepDamagedSmallFile(const std::string& path);

// DecodeConfig and DecodeScores, answering whether the whole file was read: its own version
// and every field present.
bool DecodeWholeConfig(const std::vector<uint8_t>& bytes, TSettings& settings, bool oldFile,
                       const MachineIdSource& machineId);
bool DecodeWholeScores(const std::vector<uint8_t>& bytes, TRankings& r);
