#pragma once
// PCM sample formats and the RIFF WAVE reader. Parsing works on bytes in memory and never
// reads outside them: a damaged file yields an error code, not a crash.
#include <cstdint>
#include <span>

namespace plat::audio {

struct PcmFormat {
  uint16_t formatTag = 1;
  uint16_t channels = 2;
  uint32_t samplesPerSec = 44100;
  uint32_t avgBytesPerSec = 176400;
  uint16_t blockAlign = 4;
  uint16_t bitsPerSample = 16;
  uint16_t extraSize = 0;
};

// Builds a PCM format record: block alignment = bits x channels / 8.
PcmFormat MakePcmFormat(uint32_t rate, uint16_t bits, bool stereo);

// True for the formats the mixer plays: PCM tag 1, 1 or 2 channels, 8 or 16 bits, matching
// block alignment, and a rate above 0.
bool IsPlayableFormat(const PcmFormat& f);

enum class WaveParseError { None, NotWave, NoFmt, BadFmt, NoData };

struct ParsedWave {
  PcmFormat format;
  std::span<const uint8_t> data;  // points into the parsed bytes
};

// Reads RIFF "WAVE" with its "fmt " and "data" chunks (other chunks are skipped). The fmt
// chunk may be longer than the 18-byte record: the rest is ignored. A data chunk that claims
// more bytes than the file holds is cut to what is there.
WaveParseError ParseWave(std::span<const uint8_t> bytes, ParsedWave& out);

}  // namespace plat::audio
