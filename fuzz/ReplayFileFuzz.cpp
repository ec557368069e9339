// Fuzz target: a replay file (single episode or Sequence form), loaded and every stage
// stream unpacked.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "input/Replay.h"
#include "platform/sys/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TReplay replay;
  plat::MemoryStream stream(std::vector<uint8_t>(data, data + size));
  if (replay.LoadFromStream(stream, true))
    for (int stage = 0; stage < kReplayStages; ++stage) replay.UnpackStage(stage);
  return 0;
}
