// vl-synth: makes the game's sound effects and music from text.
//   vl-synth sfx <params.txt> <out.wav>
//   vl-synth music <score.txt> <out.AO> [<preview.wav>]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "AoWriter.h"
#include "Music.h"
#include "Sfx.h"

namespace {

// Reads the whole file as bytes; it returns false only when the file cannot be opened.
bool ReadText(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  return true;
}

// Exit code 2 separates usage errors from the exit code 1 used for read, render and write
// failures.
int Usage() {
  std::fprintf(stderr, "usage: vl-synth sfx <params.txt> <out.wav>\n       vl-synth music <score.txt> <out.AO> [<preview.wav>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Every mode needs at least a mode, an input and an output path.
  if (argc < 4) return Usage();
  const std::string mode = argv[1], in = argv[2], out = argv[3];
  std::string text, error;
  // The input is read before the mode is checked, so an unknown mode with an unreadable file
  // reports the read error.
  if (!ReadText(in, text)) {
    std::fprintf(stderr, "vl-synth: cannot read %s\n", in.c_str());
    return 1;
  }
  if (mode == "sfx") {
    std::vector<int16_t> pcm;
    if (!vlsynth::RenderEffect(text, pcm, error)) {
      std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
      return 1;
    }
    // Effects are written as mono WAV at 44100 Hz, matching RenderEffect's output.
    if (!vlsynth::WriteBytes(out, vlsynth::MakeWav(pcm, 1, 44100))) {
      std::fprintf(stderr, "vl-synth: cannot write %s\n", out.c_str());
      return 1;
    }
    return 0;
  }
  if (mode == "music") {
    vlsynth::RenderedSong song;
    if (!vlsynth::RenderSong(text, song, error)) {
      std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
      return 1;
    }
    // The optional preview is written before encoding, so it exists even if Vorbis encoding later
    // fails.
    if (argc > 4 && !vlsynth::WriteBytes(argv[4], vlsynth::MakeWav(song.samples, 2, 44100))) {
      std::fprintf(stderr, "vl-synth: cannot write %s\n", argv[4]);
      return 1;
    }
    const std::vector<uint8_t> ogg = vlsynth::EncodeVorbis(song.samples, 2, 44100, song.quality);
    // An empty result is treated as an encoder failure.
    if (ogg.empty()) {
      std::fprintf(stderr, "vl-synth: encoding failed for %s\n", in.c_str());
      return 1;
    }
    std::vector<vlsynth::AoLoop> loops;
    // A looping song gets one loop entry with its start and end converted to float seconds.
    if (song.loops)
      loops.push_back({static_cast<float>(song.loopStart), static_cast<float>(song.loopEnd), -1});
    if (!vlsynth::WriteBytes(out, vlsynth::MakeAo(ogg, loops))) {
      std::fprintf(stderr, "vl-synth: cannot write %s\n", out.c_str());
      return 1;
    }
    return 0;
  }
  return Usage();
}
