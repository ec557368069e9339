// The loudness meter the sound maker levels music and effects with, against the reference
// points of the broadcast loudness measure.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Loudness.h"

namespace {

std::vector<double> Sine(double hz, double amplitude, double seconds) {
  std::vector<double> s(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(2 * M_PI * hz * i / 44100.0);
  return s;
}

}  // namespace

TEST(Loudness, SinesReadTheirReferenceLevels) {
  // A 997 Hz sine at full scale in both channels reads 0 LUFS; one channel alone 3 dB less.
  const std::vector<double> silent(44100 * 5, 0.0);
  const struct {
    double amplitude;
    bool both;
    double lufs;
  } cases[] = {{1.0, true, 0.0}, {0.1, true, -20.0}, {1.0, false, -3.01}, {0.01, true, -40.0}};
  for (const auto& c : cases) {
    const auto s = Sine(997, c.amplitude, 5);
    EXPECT_NEAR(vlsynth::IntegratedLoudness(s, c.both ? s : silent), c.lufs, 0.05) << c.amplitude;
  }
  // The K-weighting: lows count for less, highs for a little more.
  const auto low = Sine(40, 0.1, 5), high = Sine(8000, 0.1, 5);
  EXPECT_LT(vlsynth::IntegratedLoudness(low, low), -21.0);
  EXPECT_GT(vlsynth::IntegratedLoudness(high, high), -17.0);
  EXPECT_EQ(vlsynth::IntegratedLoudness(silent, silent), -200.0);
}

TEST(Loudness, GatingIgnoresSilenceAndQuietStretches) {
  // Loud for 5 s, then 20 s 40 dB quieter: above the absolute gate, below the relative one.
  auto s = Sine(997, 0.1, 5);
  const auto quiet = Sine(997, 0.001, 20);
  s.insert(s.end(), quiet.begin(), quiet.end());
  EXPECT_NEAR(vlsynth::IntegratedLoudness(s, s), -20.0, 0.2);
}

TEST(Loudness, AnEffectIsMeasuredOverItsLoudest400Milliseconds) {
  // Played on both sides: a mono sine reads as the same sine in both channels.
  EXPECT_NEAR(vlsynth::PeakMomentaryLoudness(Sine(997, 0.1, 1.0)), -20.0, 0.05);
  // A 100 ms blip is heard as a quarter of a window: 6 dB less than its steady level.
  EXPECT_NEAR(vlsynth::PeakMomentaryLoudness(Sine(997, 0.1, 0.1)), -26.0, 0.1);
  EXPECT_EQ(vlsynth::PeakMomentaryLoudness(std::vector<double>(4410, 0.0)), -200.0);
}
