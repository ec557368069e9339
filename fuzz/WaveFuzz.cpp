// Fuzz target: the RIFF WAVE reader.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/WaveFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::audio::ParsedWave wave;
  if (plat::audio::ParseWave(std::span<const uint8_t>(data, size), wave) == plat::audio::WaveParseError::None) {
    // The sample bytes lie inside the file.
    if (!wave.data.empty() && (wave.data.data() < data || wave.data.data() + wave.data.size() > data + size))
      __builtin_trap();
    volatile uint8_t sum = 0;
    for (uint8_t b : wave.data) sum = sum + b;
  }
  return 0;
}
