#pragma once
// The music sequencer: renders a text score (instruments, chord progressions, step patterns
// for bass, arpeggio and drums, written or generated melodies, an arrangement with a loop
// point) to 44100 Hz stereo.
#include <cstdint>
#include <string>
#include <vector>

namespace vlsynth {

struct RenderedSong {
  std::vector<int16_t> samples;  // interleaved stereo
  bool loops = false;
  double loopStart = 0;  // seconds: where playback jumps back to
  double loopEnd = 0;    // seconds: where the jump happens
  float quality = 0.2f;  // Vorbis quality for this track
};

bool RenderSong(const std::string& text, RenderedSong& out, std::string& error);

}  // namespace vlsynth
