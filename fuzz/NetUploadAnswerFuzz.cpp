// Fuzz target: the ranking server's answer to an upload, for a single episode and a Sequence game.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/RankingProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int32_t difficulty : {3, 1}) rankingnet::ReadUploadAnswer(std::span<const uint8_t>(data, size), difficulty);
  return 0;
}
