/*
 * Measures loudness by passing each signal through two cascaded biquads (K-weighting), squaring
 * the result and averaging it over 400 ms blocks. Prefix sums turn every block mean into one
 * subtraction. IntegratedLoudness averages the overlapping blocks that pass two gates.
 * PeakMomentaryLoudness takes the loudest of sliding windows over a zero-padded signal. Both
 * return -200 when nothing is measurable.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>

#include "Dsp.h"

namespace vlsynth {
namespace {

// A direct-form-I biquad with a0 already divided out. The a1 and a2 feedback terms are subtracted.
// The coefficients have no initializers, so aggregate initialization must set them before Tick is
// called.
struct Biquad {
  double b0, b1, b2, a1, a2;
  double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  double Tick(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The K-weighting: a high shelf of about +4 dB above 1.5 kHz (the head's effect), then a
// high-pass near 38 Hz. Coefficients for any rate from the filters' analogue prototypes.
class KWeighting {
 public:
  // Both filters come from the bilinear transform with tan pre-warping at kRate, so their corner
  // frequencies land where the analogue prototypes put them at 44100 Hz.
  KWeighting() {
    {
      const double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
      const double k = std::tan(kPi * f0 / kRate);
      const double vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
      const double a0 = 1.0 + k / q + k * k;
      shelf_ = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
    {
      const double f0 = 38.13547087602444, q = 0.5003270373238773;
      const double k = std::tan(kPi * f0 / kRate);
      const double a0 = 1.0 + k / q + k * k;
      // The numerator 1, -2, 1 places a double zero at DC. Since 1 - 2 + 1 = 0, a constant input
      // is removed entirely.
      highPass_ = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    }
  }
  // Filter state carries over between calls, so one KWeighting must process exactly one continuous
  // signal.
  double Tick(double x) { return highPass_.Tick(shelf_.Tick(x)); }

 private:
  Biquad shelf_{}, highPass_{};
};

// 0.4 s × 44100 Hz = 17640 samples.
constexpr size_t kBlock = 17640;  // 400 ms
constexpr double kSilence = -200.0;

// Converts a mean square to LUFS. For example, 0.01 gives -0.691 + 10 × (-2) = -20.691. Zero or
// negative power maps to the -200 silence marker.
double Lufs(double meanSquareSum) { return meanSquareSum > 0 ? -0.691 + 10.0 * std::log10(meanSquareSum) : kSilence; }

// Squared K-weighted samples.
std::vector<double> WeightedPower(const std::vector<double>& x) {
  // A new filter for each call means every signal starts from rest.
  KWeighting k;
  std::vector<double> p(x.size());
  for (size_t i = 0; i < x.size(); ++i) {
    const double y = k.Tick(x[i]);
    p[i] = y * y;
  }
  return p;
}

}  // namespace

double IntegratedLoudness(const std::vector<double>& left, const std::vector<double>& right) {
  // Only the length of the shorter channel is measured; the extra samples of the longer one are
  // ignored.
  const size_t n = std::min(left.size(), right.size());
  const std::vector<double> pl = WeightedPower(left), pr = WeightedPower(right);
  // Prefix sums of both channels' power give every block in one subtraction.
  std::vector<double> sum(n + 1, 0.0);
  // sum[i] is the total power of the first i frames over both channels. A block's mean is then
  // (sum[end] - sum[start]) / kBlock.
  for (size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + pl[i] + pr[i];
  std::vector<double> blocks;
  // The hop is kBlock/4 = 4410 samples (100 ms), which gives 75 % overlap. A tail shorter than a
  // block is not measured, and a signal under 17640 frames yields no blocks at all.
  for (size_t start = 0; start + kBlock <= n; start += kBlock / 4) blocks.push_back((sum[start + kBlock] - sum[start]) / kBlock);
  // Averages the power, not the LUFS value, of blocks strictly louder than the gate. Returns 0
  // when no block passes.
  auto gatedMean = [&](double gate) {
    double total = 0;
    size_t count = 0;
    for (double b : blocks)
      if (Lufs(b) > gate) {
        total += b;
        ++count;
      }
    return count ? total / count : 0.0;
  };
  const double absolute = gatedMean(-70.0);
  // If no block clears -70 LUFS, the signal counts as silence.
  if (absolute <= 0) return kSilence;
  // The relative gate sits 10 LU below the loudness of the absolutely gated mean and never drops
  // below -70. An absolute mean of -20 LUFS, for example, gives a gate of -30.
  return Lufs(gatedMean(std::max(-70.0, Lufs(absolute) - 10.0)));
}

double PeakMomentaryLoudness(const std::vector<double>& mono) {
  // Silence on both sides, so effects shorter than a window count as heard once.
  std::vector<double> padded(kBlock + mono.size() + kBlock, 0.0);
  std::copy(mono.begin(), mono.end(), padded.begin() + kBlock);
  const std::vector<double> p = WeightedPower(padded);
  std::vector<double> sum(p.size() + 1, 0.0);
  for (size_t i = 0; i < p.size(); ++i) sum[i + 1] = sum[i] + p[i];
  double loudest = 0;
  constexpr size_t kStep = 441;  // 10 ms
  for (size_t start = 0; start + kBlock <= p.size(); start += kStep)
    loudest = std::max(loudest, (sum[start + kBlock] - sum[start]) / kBlock);
  // Playing the same signal on both sides doubles the summed power, which adds about 3.01 dB.
  return Lufs(2.0 * loudest);  // both sides
}

}  // namespace vlsynth
