// Fuzz target: a music track (".AO" header and loop records, then Ogg Vorbis through the
// decoder's callbacks), opened, played with loops and decoded for a few blocks.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "audio/MusicStream.h"
#include "platform/sys/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TOggData track(16384);
  try {
    auto stream = std::make_unique<plat::MemoryStream>(std::vector<uint8_t>(data, data + size));
    if (!track.OpenOggStream(std::move(stream))) return 0;
  } catch (const std::range_error&) {
    return 0;
  }
  track.PlayOgg(true);
  static uint8_t block[16384];
  for (int i = 0; i < 8; ++i) track.ReadBlock(block, sizeof block);
  track.SeekOgg(0.5);
  track.ReadBlock(block, sizeof block);
  track.UnloadOgg();
  return 0;
}
