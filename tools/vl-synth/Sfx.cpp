/*
 * Turns an effect's parameter text into a mono 16-bit sample buffer. ParseEffect fills an Effect
 * with global settings and a list of Voices, and RenderEffect renders each voice once per repeat
 * with RenderVoice, adding all of them into one fixed-length buffer. After that it applies an
 * optional feedback echo, removes any DC offset, and scales the result to a peak or loudness
 * target. Finally it fades the last 5 ms and converts to int16.
 */
#include "Sfx.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "Dsp.h"
#include "Loudness.h"

namespace vlsynth {

// Maps a wave name to its enum by exact, case-sensitive match; on an unknown name it leaves w
// untouched and returns false.
bool ParseWave(const std::string& n, Wave& w) {
  static const std::map<std::string, Wave> names = {
      {"sine", Wave::Sine},   {"square", Wave::Square}, {"saw", Wave::Saw},     {"triangle", Wave::Triangle},
      {"noise", Wave::Noise}, {"snoise", Wave::SNoise}, {"pulse", Wave::Pulse},
  };
  auto it = names.find(n);
  if (it == names.end()) return false;
  w = it->second;
  return true;
}

namespace {

enum class FilterKind { None, Low, High, Band };

struct Voice {
  Wave wave = Wave::Sine;
  double start = 0, dur = 0.2;
  // Start and end pitch in Hz, glided across the voice's duration; c0/c1 below sweep the filter
  // cutoff the same way.
  double f0 = 440, f1 = 440;
  bool linearSweep = false;
  double attack = 0.002, power = 1.0;  // decay shape: (1 - x)^power after the attack
  double vibRate = 0, vibDepth = 0;    // Hz, semitones
  double tremRate = 0, tremDepth = 0;  // Hz, 0..1
  double gateRate = 0, gateDuty = 0.5;  // on/off beeping
  FilterKind filter = FilterKind::None;
  double c0 = 20000, c1 = 20000, q = 0.707;
  double hp = 0;  // extra high-pass, Hz
  double duty = 0.5;
  double fmRatio = 0, fmIndex = 0;
  double drive = 0;
  double level = 1.0;
  double detune = 0;  // cents of a second oscillator
  double crush = 0;   // sample-and-hold rate, Hz
  // Total number of plays; RenderEffect treats values below 1 as 1.
  int repeats = 1;
  double repeatEvery = 0.1, repeatPitch = 0, repeatLevel = 1.0;
  uint32_t seed = 1;
};

// Global settings may appear anywhere in the text; the voices list is filled in order of their
// "voice" lines.
struct Effect {
  double length = 0.5;
  double peak = 0.8;
  // These flags record whether the key was written, so the defaults do not switch normalisation
  // modes.
  bool peakGiven = false;
  bool loudnessGiven = false;
  double loudness = -20.0;  // loudest 400 ms as played on both sides, LUFS
  double echoDelay = 0, echoFeedback = 0, echoMix = 0;
  std::vector<Voice> voices;
};

// Adds one play of a voice into buf, starting at startAt seconds and transposed by semis, scaled
// by lvl. Samples that would fall past the end of buf are dropped rather than growing it.
void RenderVoice(const Voice& v, double startAt, double semis, double lvl, std::vector<double>& buf) {
  // Mixing the start time into the seed gives each repeat its own noise, while renders stay
  // reproducible.
  Rng rng(v.seed * 2654435761u + static_cast<uint32_t>(startAt * 1000));
  Osc osc, osc2, mod;
  Svf svf, hpf;
  const size_t s0 = static_cast<size_t>(startAt * kRate);
  const size_t n = static_cast<size_t>(v.dur * kRate);
  double held = 0;
  // Starting at 1 makes the first sample be captured at once, so held is never read before it is
  // set.
  double crushPhase = 1;
  for (size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
    const double t = i / kRate;
    const double x = t / v.dur;
    double f = Glide(v.f0, v.f1, x, v.linearSweep) * SemitoneRatio(semis);
    if (v.vibDepth != 0) f *= SemitoneRatio(v.vibDepth * std::sin(2 * kPi * v.vibRate * t));
    // Frequency modulation: a sine at f*fmRatio bends the pitch by up to ±fmIndex of itself.
    if (v.fmIndex != 0) f *= 1.0 + v.fmIndex * mod.Tick(Wave::Sine, f * v.fmRatio, 0.5, rng);
    double s = osc.Tick(v.wave, f, v.duty, rng);
    // The second oscillator sits detune cents higher, e.g. 10 cents multiplies f by about 1.0058.
    // The halving keeps the sum within the single-oscillator range.
    if (v.detune != 0) s = 0.5 * (s + osc2.Tick(v.wave, f * std::pow(2.0, v.detune / 1200.0), v.duty, rng));
    if (v.crush > 0) {
      crushPhase += v.crush / kRate;
      if (crushPhase >= 1) {
        crushPhase -= 1;
        held = s;
      }
      s = held;
    }
    if (v.filter != FilterKind::None) {
      svf.Tick(s, Glide(v.c0, v.c1, x, false), v.q);
      s = v.filter == FilterKind::Low ? svf.lp : v.filter == FilterKind::High ? svf.hp : svf.bp;
    }
    if (v.hp > 0) {
      hpf.Tick(s, v.hp, 0.707);
      s = hpf.hp;
    }
    // Dividing by tanh(1+drive) maps a full-scale input of 1 back to 1, so drive adds distortion
    // without raising the peak.
    if (v.drive > 0) s = std::tanh(s * (1 + v.drive)) / std::tanh(1 + v.drive);
    // Linear rise over attack, then (1 - progress)^power over the remaining time. The 1e-4 floor
    // avoids dividing by zero when attack is at least dur.
    double env = t < v.attack ? t / v.attack : std::pow(std::max(0.0, 1.0 - (t - v.attack) / std::max(v.dur - v.attack, 1e-4)), v.power);
    // The gain swings between 1 and 1 - tremDepth, e.g. depth 0.5 dips to 0.5.
    if (v.tremDepth > 0) env *= 1.0 - v.tremDepth * 0.5 * (1 - std::cos(2 * kPi * v.tremRate * t));
    if (v.gateRate > 0) {
      const double ph = std::fmod(t * v.gateRate, 1.0);
      env *= ph < v.gateDuty ? 1.0 : 0.0;
    }
    // A short fade at the very end avoids clicks.
    const double tail = (n - i) / kRate;
    if (tail < 0.003) env *= tail / 0.003;
    buf[s0 + i] += s * env * v.level * lvl;
  }
}

// Parses one "key args..." per line. Missing arguments take the defaults passed to num. Voice keys
// edit the most recent voice, and any failure reports the line number.
bool ParseEffect(const std::string& text, Effect& fx, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  Voice* v = nullptr;
  while (std::getline(in, line)) {
    ++lineNo;
    StripComment(line);
    std::istringstream ls(line);
    std::string key;
    if (!(ls >> key)) continue;
    std::vector<std::string> args;
    for (std::string a; ls >> a;) args.push_back(a);
    // std::stod throws on non-numeric text; the catch below turns that into "bad number".
    auto num = [&](size_t i, double def) { return i < args.size() ? std::stod(args[i]) : def; };
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    try {
      if (key == "voice") {
        fx.voices.emplace_back();
        // This pointer is re-taken after every emplace_back, so any reallocation never leaves it
        // dangling.
        v = &fx.voices.back();
        // The default seed differs per voice (7919, 15838, ...), so two noise voices do not sound
        // identical.
        v->seed = static_cast<uint32_t>(fx.voices.size() * 7919);
        continue;
      }
      // length, peak, loudness and echo are global; any other key needs a voice declared before
      // it.
      if (key == "length") fx.length = num(0, 0.5);
      else if (key == "peak") {
        fx.peak = num(0, 0.8);
        fx.peakGiven = true;
      } else if (key == "loudness") {
        fx.loudness = num(0, -20.0);
        fx.loudnessGiven = true;
      }
      else if (key == "echo") {
        fx.echoDelay = num(0, 0.1);
        fx.echoFeedback = num(1, 0.3);
        fx.echoMix = num(2, 0.5);
      } else if (!v) return fail("'" + key + "' before the first voice");
      else if (key == "wave") {
        if (args.empty() || !ParseWave(args[0], v->wave)) return fail("unknown wave");
      } else if (key == "start") v->start = num(0, 0);
      else if (key == "dur") v->dur = num(0, 0.2);
      else if (key == "freq") {
        v->f0 = num(0, 440);
        // With only one frequency given, the end equals the start, so there is no sweep.
        v->f1 = num(1, v->f0);
        v->linearSweep = args.size() > 2 && args[2] == "lin";
      } else if (key == "attack") v->attack = std::max(num(0, 0.002), 1e-4);
      else if (key == "decay") v->power = num(0, 1);
      else if (key == "vibrato") {
        v->vibRate = num(0, 6);
        v->vibDepth = num(1, 0.3);
      } else if (key == "tremolo") {
        v->tremRate = num(0, 8);
        v->tremDepth = num(1, 0.5);
      } else if (key == "gate") {
        v->gateRate = num(0, 8);
        v->gateDuty = num(1, 0.5);
      } else if (key == "lowpass" || key == "highpass" || key == "bandpass") {
        v->filter = key == "lowpass" ? FilterKind::Low : key == "highpass" ? FilterKind::High : FilterKind::Band;
        v->c0 = num(0, 2000);
        v->c1 = num(1, v->c0);
        v->q = num(2, 0.707);
      } else if (key == "hp") v->hp = num(0, 100);
      else if (key == "duty") v->duty = num(0, 0.5);
      else if (key == "fm") {
        v->fmRatio = num(0, 1);
        v->fmIndex = num(1, 0.5);
      } else if (key == "drive") v->drive = num(0, 1);
      else if (key == "level") v->level = num(0, 1);
      else if (key == "detune") v->detune = num(0, 10);
      else if (key == "crush") v->crush = num(0, 8000);
      else if (key == "seed") v->seed = static_cast<uint32_t>(num(0, 1));
      else if (key == "repeat") {
        // E.g. "repeat 3 0.1 2 0.5" plays at +0, +0.1 and +0.2 s, at 0, +2 and +4 semitones, with
        // levels 1, 0.5 and 0.25.
        v->repeats = static_cast<int>(num(0, 1));
        v->repeatEvery = num(1, 0.1);
        v->repeatPitch = num(2, 0);
        v->repeatLevel = num(3, 1);
      } else return fail("unknown key '" + key + "'");
    } catch (const std::exception&) {
      return fail("bad number");
    }
  }
  // An effect must have at least one voice.
  if (fx.voices.empty()) {
    error = "no voice";
    return false;
  }
  return true;
}

}  // namespace

// On a parse error out is left untouched.
bool RenderEffect(const std::string& text, std::vector<int16_t>& out, std::string& error) {
  Effect fx;
  if (!ParseEffect(text, fx, error)) return false;
  // The buffer length is fixed by "length" alone; voices or repeats reaching past it are cut off.
  std::vector<double> buf(static_cast<size_t>(fx.length * kRate), 0.0);
  for (const Voice& v : fx.voices) {
    double lvl = 1;
    for (int r = 0; r < std::max(v.repeats, 1); ++r) {
      RenderVoice(v, v.start + r * v.repeatEvery, r * v.repeatPitch, lvl, buf);
      lvl *= v.repeatLevel;
    }
  }
  if (fx.echoDelay > 0 && fx.echoMix > 0) {
    const size_t d = static_cast<size_t>(fx.echoDelay * kRate);
    std::vector<double> wet(buf.size(), 0.0);
    // Feedback echo: each delayed copy feeds the next, decaying by echoFeedback per step, e.g. 0.3
    // gives 0.3, 0.09, and so on.
    for (size_t i = d; i < buf.size(); ++i) wet[i] = (buf[i - d] + wet[i - d]) * fx.echoFeedback;
    for (size_t i = 0; i < buf.size(); ++i) buf[i] += wet[i] * fx.echoMix;
  }
  // Remove any DC offset (pulse waves, asymmetric noise holds).
  double x1 = 0, y1 = 0;
  for (double& s : buf) {
    // One-pole high-pass with a coefficient of 0.998, a very low cutoff that only strips the
    // offset.
    const double y = s - x1 + 0.998 * y1;
    x1 = s;
    y1 = y;
    s = y;
  }
  // Scaled to its loudness when one is given (its peak then only caps it), else to its peak.
  double peak = 0;
  for (double s : buf) peak = std::max(peak, std::fabs(s));
  // With loudness alone the peak cap is 0.98; otherwise it is the given or default peak. A silent
  // buffer gets scale 0.
  double scale = peak > 0 ? (fx.loudnessGiven && !fx.peakGiven ? 0.98 : fx.peak) / peak : 0;
  if (fx.loudnessGiven) {
    const double measured = PeakMomentaryLoudness(buf);
    // The smaller of the two gains wins, e.g. measured -14 for a -20 target gives about 0.50.
    // Readings at or below -150 are skipped so near-silence is not boosted enormously.
    if (measured > -150) scale = std::min(scale, std::pow(10.0, (fx.loudness - measured) / 20.0));
  }
  out.resize(buf.size());
  // Fade the last 5 ms so no effect ends on a click.
  const size_t fade = std::min<size_t>(buf.size(), 220);
  for (size_t i = 0; i < buf.size(); ++i) {
    double s = buf[i] * scale;
    if (i + fade >= buf.size()) s *= static_cast<double>(buf.size() - i) / fade;
    // Clamping before the 32767 scale keeps overshoot from wrapping around in int16.
    out[i] = static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0));
  }
  return true;
}

}  // namespace vlsynth
