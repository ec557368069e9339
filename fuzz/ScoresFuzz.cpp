// Fuzz target: the score file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/Rankings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TRankings rankings;
  rankings = TRankings{};
  DecodeScores(std::vector<uint8_t>(data, data + size), rankings);
  return 0;
}
