#pragma once
// Writes music files: an Ogg Vorbis stream (libvorbisenc) behind the 200-byte ".AO" header of
// "VOVEZIVU" and sixteen loop records. Output is deterministic for the same input.
#include <cstdint>
#include <string>
#include <vector>

namespace vlsynth {

struct AoLoop {
  float target = 0;   // seconds
  float trigger = 0;  // seconds
  int32_t jumps = 0;  // -1 for ever
};

// Encodes interleaved 16-bit samples (channels 1 or 2) at the given rate and VBR quality
// (-0.1..1.0). Returns the Ogg bytes; empty on failure.
std::vector<uint8_t> EncodeVorbis(const std::vector<int16_t>& samples, int channels, long rate, float quality);

// The 200-byte header followed by the Ogg stream. At most sixteen loops; the rest stay zero.
std::vector<uint8_t> MakeAo(const std::vector<uint8_t>& ogg, const std::vector<AoLoop>& loops);

// Writes bytes to a file (through a temporary name). False on failure.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A 16-bit PCM RIFF WAVE image.
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, long rate);

}  // namespace vlsynth
