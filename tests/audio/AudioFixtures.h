#pragma once
// Shared helpers for the sound tests: PCM signals, WAV images and ".AO" music made in memory.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "AoWriter.h"

namespace audiotest {

// Interleaved samples of a sine at amplitude a (0..1) for the given channels and rate.
inline std::vector<int16_t> Sine(double seconds, long rate, int channels, double freq, double a) {
  const size_t n = static_cast<size_t>(seconds * rate);
  std::vector<int16_t> s(n * channels);
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * channels + c] = static_cast<int16_t>(std::lround(a * 32767 * std::sin(2 * M_PI * freq * i / rate)));
  return s;
}

// Concatenation of sine segments with different amplitudes, so a window's level tells where it came from.
inline std::vector<int16_t> Segments(const std::vector<std::pair<double, double>>& secondsAndAmp, long rate, int channels) {
  std::vector<int16_t> all;
  for (auto [sec, amp] : secondsAndAmp) {
    auto s = Sine(sec, rate, channels, 440, amp);
    all.insert(all.end(), s.begin(), s.end());
  }
  return all;
}

inline std::vector<uint8_t> Ao(const std::vector<int16_t>& pcm, int channels, long rate,
                               const std::vector<vlsynth::AoLoop>& loops = {}) {
  return vlsynth::MakeAo(vlsynth::EncodeVorbis(pcm, channels, rate, 0.4f), loops);
}

inline double Rms(const int16_t* s, size_t n) {
  double acc = 0;
  for (size_t i = 0; i < n; ++i) acc += double(s[i]) * s[i];
  return n ? std::sqrt(acc / n) / 32768.0 : 0;
}

}  // namespace audiotest
