/*
 * Builds and checks PCM format records and reads WAVE files held in memory. ParseWave walks the
 * RIFF chunk list twice through FindChunk, once for "fmt " and once for "data". Every offset stays
 * inside both the file and the RIFF size the file declares. The format must pass IsPlayableFormat
 * before the data chunk is looked up.
 */
#include "platform/audio/WaveFormat.h"

#include <algorithm>
#include <cstring>

namespace plat::audio {

PcmFormat MakePcmFormat(uint32_t rate, uint16_t bits, bool stereo) {
  PcmFormat f;
  f.formatTag = 1;
  f.channels = stereo ? 2 : 1;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  // 16-bit stereo gives 4 bytes per frame, and 8-bit mono gives 1.
  f.blockAlign = static_cast<uint16_t>(bits * f.channels / 8);
  f.avgBytesPerSec = rate * f.blockAlign;
  f.extraSize = 0;
  return f;
}

bool IsPlayableFormat(const PcmFormat& f) {
  if (f.formatTag != 1) return false;
  if (f.channels != 1 && f.channels != 2) return false;
  if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
  // Requiring the exact block size lets the mixer count frames as bytes / blockAlign.
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
  return f.samplesPerSec > 0;
}

namespace {

uint32_t Le32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

struct Chunk {
  size_t body = 0;  // offset of the chunk's body
  size_t size = 0;  // declared size, cut to what the file holds
  bool found = false;
};

// Finds the first chunk with the id among the sub-chunks in [begin, end).
Chunk FindChunk(std::span<const uint8_t> b, size_t begin, size_t end, const char* id) {
  size_t pos = begin;
  while (pos + 8 <= end) {
    const uint32_t declared = Le32(&b[pos + 4]);
    const size_t body = pos + 8;
    const size_t avail = end - body;
    // A chunk that claims more than remains is cut to what is left, so reading its body stays in
    // range.
    const size_t size = std::min<size_t>(declared, avail);
    if (std::memcmp(&b[pos], id, 4) == 0) return {body, size, true};
    // Chunks are padded to an even size.
    const size_t next = body + size + (size & 1);
    // The scan stops if the offset did not move forward, so the loop always ends.
    if (next <= pos) break;
    pos = next;
  }
  return {};
}

}  // namespace

WaveParseError ParseWave(std::span<const uint8_t> b, ParsedWave& out) {
  out = ParsedWave{};
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0)
    return WaveParseError::NotWave;
  // The declared RIFF size can cut the search short but never extends it past the file.
  const size_t riffEnd = std::min<size_t>(b.size(), size_t(8) + Le32(&b[4]));
  const Chunk fmt = FindChunk(b, 12, riffEnd, "fmt ");
  if (!fmt.found) return WaveParseError::NoFmt;
  if (fmt.size < 16) return WaveParseError::BadFmt;
  const uint8_t* p = &b[fmt.body];
  PcmFormat f;
  f.formatTag = Le16(p);
  f.channels = Le16(p + 2);
  f.samplesPerSec = Le32(p + 4);
  f.avgBytesPerSec = Le32(p + 8);
  f.blockAlign = Le16(p + 12);
  f.bitsPerSample = Le16(p + 14);
  f.extraSize = fmt.size >= 18 ? Le16(p + 16) : 0;
  if (!IsPlayableFormat(f)) return WaveParseError::BadFmt;
  const Chunk data = FindChunk(b, 12, riffEnd, "data");
  if (!data.found) return WaveParseError::NoData;
  // A partial last frame is dropped: 1003 bytes at block alignment 4 keep 1000.
  const size_t whole = data.size - data.size % f.blockAlign;
  out.format = f;
  // The data span points into the input bytes, which must outlive the result.
  out.data = b.subspan(data.body, whole);
  return WaveParseError::None;
}

}  // namespace plat::audio
