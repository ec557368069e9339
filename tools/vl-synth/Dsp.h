#pragma once
// Small signal-processing parts shared by the effect synthesiser and the music renderer.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace vlsynth {

constexpr double kRate = 44100.0;
constexpr double kPi = 3.14159265358979323846;

// Deterministic noise: the same seed gives the same sound on every machine.
class Rng {
 public:
  explicit Rng(uint32_t seed = 1) : s_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double Uniform() { return (Next() >> 8) * (1.0 / 16777216.0); }  // [0,1)
  double Bipolar() { return Uniform() * 2.0 - 1.0; }

 private:
  uint32_t s_;
};

enum class Wave { Sine, Square, Saw, Triangle, Noise, SNoise, Pulse };

bool ParseWave(const std::string& name, Wave& out);

// One oscillator; phase in cycles.
struct Osc {
  double phase = 0;
  double held = 0;  // for sample-and-hold noise
  // Advances by freq and returns the sample of the wave (duty for square/pulse).
  double Tick(Wave w, double freq, double duty, Rng& rng) {
    const double p = phase;
    phase += freq / kRate;
    bool wrapped = false;
    if (phase >= 1.0) {
      phase -= std::floor(phase);
      wrapped = true;
    }
    switch (w) {
      case Wave::Sine: return std::sin(2 * kPi * p);
      case Wave::Square: return p < 0.5 ? 1.0 : -1.0;
      case Wave::Pulse: return p < duty ? 1.0 : -1.0;
      case Wave::Saw: return 2.0 * p - 1.0;
      case Wave::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
      case Wave::Noise: return rng.Bipolar();
      case Wave::SNoise:
        if (wrapped || held == 0) held = rng.Bipolar();
        return held;
    }
    return 0;
  }
};

// Topology-preserving state-variable filter (stable under fast cutoff sweeps).
struct Svf {
  double ic1 = 0, ic2 = 0;
  double lp = 0, bp = 0, hp = 0;
  void Tick(double x, double cutoff, double q) {
    cutoff = std::clamp(cutoff, 20.0, kRate * 0.45);
    const double g = std::tan(kPi * cutoff / kRate);
    const double k = 1.0 / std::max(q, 0.3);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2 * v1 - ic1;
    ic2 = 2 * v2 - ic2;
    lp = v2;
    bp = v1;
    hp = x - k * v1 - v2;
  }
};

// A '#' that starts a word begins a comment ("c#5" and "F#m" are notes and chords).
inline void StripComment(std::string& line) {
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
      line.erase(i);
      return;
    }
}

inline double SemitoneRatio(double st) { return std::pow(2.0, st / 12.0); }

// Exponential (or linear) glide from a to b over x in [0,1].
inline double Glide(double a, double b, double x, bool linear) {
  x = std::clamp(x, 0.0, 1.0);
  if (linear || a <= 0 || b <= 0) return a + (b - a) * x;
  return a * std::pow(b / a, x);
}

}  // namespace vlsynth
