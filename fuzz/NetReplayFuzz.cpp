// Fuzz target: a replay as the ranking server sends it (no date, 32-bit stage lengths).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "input/Replay.h"
#include "platform/sys/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TReplay replay;
  plat::MemoryStream stream(std::vector<uint8_t>(data, data + size));
  if (replay.LoadFromStream(stream, false))
    for (int stage = 0; stage < kReplayStages; ++stage) replay.UnpackStage(stage);
  return 0;
}
