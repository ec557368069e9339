/*
 * Renders a text score into normalised 16-bit stereo. ParseScore fills a Score with tempo, scale,
 * instruments, sections and the song order; a section must be defined before a song or like line
 * names it. RenderSong places the sections in sequence. SectionNotes turns each one into notes per
 * instrument and drum hits per kit piece, using ChordAtStep and, where seeded, GenerateMelody.
 * Each instrument's notes are synthesised by RenderNote into a bus, drums are mixed from
 * DrumSample, and a Reverb send is added. The mix is then scaled to the score's loudness target,
 * under a peak limit, before conversion.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "Dsp.h"
#include "Loudness.h"

namespace vlsynth {

namespace {

// ---------------------------------------------------------------- score model

struct Instrument {
  Wave wave = Wave::Saw;
  // The second oscillator runs at 2^(cents/1200) times the first, so 10 cents is a ratio of about
  // 1.0058.
  double detune = 0;  // cents between two oscillators
  double attack = 0.01, decay = 0.2, sustain = 0.7, release = 0.1;
  // cutoff and envAmount are in Hz. envAmount is added at the note's onset and decays with the
  // decay time.
  double cutoff = 3000, envAmount = 0, q = 0.8;
  // pan runs from -1 (left) to 1 (right) through an equal-power law.
  double gain = 0.2, pan = 0;
  // vibRate is in Hz and vibDepth in semitones.
  double vibRate = 0, vibDepth = 0;
  double echoTime = 0, echoFeedback = 0;
  double reverb = 0;
  double duty = 0.5;
  // Octaves added to every note: each unit shifts the note by 12 MIDI numbers.
  int octave = 0;
  bool defined = false;
};

struct Note {
  // Seconds from the start of the song. dur is the held time before the release begins.
  double start = 0;  // seconds
  double dur = 0;
  int midi = 60;
  double vel = 1;
};

struct Section {
  std::string name;
  int bars = 4;
  // A length of 16 sixteenths is one bar of 4/4.
  std::vector<std::pair<std::string, int>> chords;  // symbol, length in 16ths
  std::string bass, arp;
  bool pad = false;
  // An empty pattern leaves that piece silent.
  std::map<std::string, std::string> drums;  // kit piece -> pattern
  std::vector<std::string> leadTokens;
  // A nonzero seed replaces leadTokens with a generated melody.
  int genSeed = 0;
  int transpose = 0;
  std::string leadInst = "lead";
};

struct Score {
  double tempo = 120;
  double swing = 0;
  int scaleRoot = 9;  // pitch class
  std::vector<int> scale = {0, 2, 3, 5, 7, 8, 10};
  float quality = 0.2f;
  double reverbSize = 0.8;
  double loudness = -18.0;  // integrated loudness of the rendered song, LUFS
  std::map<std::string, Instrument> inst;
  std::map<std::string, Section> sections;
  // The intro plays once; the body is the part that repeats when loops is true.
  std::vector<std::string> intro, body;
  bool loops = false;
};

int PitchClass(char c) {
  switch (c) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
  }
  return -1;
}

// "c#5" -> MIDI 73; false when it is not a note.
bool ParseNoteName(const std::string& s, int& midi) {
  if (s.empty()) return false;
  int pc = PitchClass(static_cast<char>(std::tolower(s[0])));
  if (pc < 0) return false;
  size_t i = 1;
  if (i < s.size() && s[i] == '#') ++pc, ++i;
  else if (i < s.size() && s[i] == 'b' && i + 1 < s.size()) --pc, ++i;
  if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  midi = (s[i] - '0' + 1) * 12 + pc;
  return true;
}

// Chord symbol -> root pitch class and intervals.
bool ParseChord(const std::string& s, int& root, std::vector<int>& tones) {
  if (s.empty()) return false;
  root = PitchClass(static_cast<char>(std::tolower(s[0])));
  if (root < 0) return false;
  size_t i = 1;
  if (i < s.size() && s[i] == '#') ++root, ++i;
  else if (i < s.size() && s[i] == 'b') --root, ++i;
  root = (root + 12) % 12;
  const std::string q = s.substr(i);
  static const std::map<std::string, std::vector<int>> kinds = {
      {"", {0, 4, 7}},         {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
      {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}},    {"sus2", {0, 2, 7}},    {"dim", {0, 3, 6}},
      {"5", {0, 7}},           {"add9", {0, 4, 7, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"aug", {0, 4, 8}},
  };
  auto it = kinds.find(q);
  if (it == kinds.end()) return false;
  // Intervals can exceed an octave: add9 and m9 include 14.
  tones = it->second;
  return true;
}

bool ParseScale(const std::string& root, const std::string& mode, Score& sc) {
  // root[0] is read without a check. Callers pass whitespace-split tokens, which are never empty.
  int pc = PitchClass(static_cast<char>(std::tolower(root[0])));
  if (pc < 0) return false;
  if (root.size() > 1 && root[1] == '#') ++pc;
  if (root.size() > 1 && root[1] == 'b') --pc;
  sc.scaleRoot = (pc + 12) % 12;
  static const std::map<std::string, std::vector<int>> modes = {
      {"major", {0, 2, 4, 5, 7, 9, 11}},   {"minor", {0, 2, 3, 5, 7, 8, 10}},   {"dorian", {0, 2, 3, 5, 7, 9, 10}},
      {"phrygian", {0, 1, 3, 5, 7, 8, 10}}, {"harmonic", {0, 2, 3, 5, 7, 8, 11}}, {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
      {"lydian", {0, 2, 4, 6, 7, 9, 11}},
  };
  auto it = modes.find(mode);
  if (it == modes.end()) return false;
  sc.scale = it->second;
  return true;
}

// ---------------------------------------------------------------- parsing

bool ParseInstrument(const std::vector<std::string>& a, Instrument& in, std::string& err) {
  in.defined = true;
  for (size_t i = 2; i < a.size(); ++i) {
    const std::string& k = a[i];
    auto next = [&](double& v) {
      if (i + 1 >= a.size()) return false;
      v = std::stod(a[++i]);
      return true;
    };
    double dummy = 0;
    if (k == "wave") {
      // The comma expression sets the message and returns false in one statement.
      if (i + 1 >= a.size() || !ParseWave(a[++i], in.wave)) return err = "bad wave", false;
    } else if (k == "detune") next(in.detune);
    else if (k == "attack") next(in.attack);
    else if (k == "decay") next(in.decay);
    else if (k == "sustain") next(in.sustain);
    else if (k == "release") next(in.release);
    else if (k == "cutoff") next(in.cutoff);
    else if (k == "env") next(in.envAmount);
    else if (k == "q") next(in.q);
    else if (k == "gain") next(in.gain);
    else if (k == "pan") next(in.pan);
    else if (k == "duty") next(in.duty);
    else if (k == "reverb") next(in.reverb);
    else if (k == "octave") {
      next(dummy);
      in.octave = static_cast<int>(dummy);
    } else if (k == "vibrato") {
      // vibrato takes two values, rate then depth; echo likewise takes time then feedback.
      next(in.vibRate);
      next(in.vibDepth);
    } else if (k == "echo") {
      next(in.echoTime);
      next(in.echoFeedback);
    } else return err = "unknown instrument setting '" + k + "'", false;
  }
  return true;
}

// Reads one statement per line. Keys that belong to a section apply to the most recently opened
// section. Out-of-range at(), stoi and stod failures all surface as "missing or bad value" with
// the line number.
bool ParseScore(const std::string& text, Score& sc, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  Section* cur = nullptr;
  while (std::getline(in, line)) {
    ++lineNo;
    StripComment(line);
    std::istringstream ls(line);
    std::vector<std::string> a;
    for (std::string w; ls >> w;) a.push_back(w);
    if (a.empty()) continue;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(lineNo) + ": " + what;
      return false;
    };
    const std::string& k = a[0];
    try {
      if (k == "tempo") sc.tempo = std::stod(a.at(1));
      else if (k == "swing") sc.swing = std::stod(a.at(1));
      else if (k == "quality") sc.quality = std::stof(a.at(1));
      else if (k == "room") sc.reverbSize = std::stod(a.at(1));
      else if (k == "loudness") sc.loudness = std::stod(a.at(1));
      else if (k == "scale") {
        if (a.size() < 3 || !ParseScale(a[1], a[2], sc)) return fail("bad scale");
      } else if (k == "inst") {
        if (a.size() < 2) return fail("instrument without a name");
        std::string err;
        Instrument& ins = sc.inst[a[1]];
        if (!ParseInstrument(a, ins, err)) return fail(err);
      } else if (k == "section") {
        if (a.size() < 3) return fail("section needs a name and a bar count");
        Section s;
        s.name = a[1];
        s.bars = std::stoi(a[2]);
        if (s.bars < 1 || s.bars > 64) return fail("bar count out of range");
        // cur points into the map; std::map references stay valid when later sections are
        // inserted. Reusing a name replaces that section's contents.
        cur = &(sc.sections[a[1]] = s);
      } else if (k == "song") {
        // Names before "|" go to the intro and names after it to the body. Without "|" the whole
        // list becomes the body and loops stays false. For example, "song a | b c" gives intro
        // {a}, body {b, c} and a looping song.
        bool after = false;
        for (size_t i = 1; i < a.size(); ++i) {
          if (a[i] == "|") {
            after = true;
            sc.loops = true;
            continue;
          }
          if (!sc.sections.count(a[i])) return fail("unknown section '" + a[i] + "'");
          (after ? sc.body : sc.intro).push_back(a[i]);
        }
        if (!sc.loops) {
          sc.body = sc.intro;
          sc.intro.clear();
        }
      } else if (!cur) return fail("'" + k + "' outside a section");
      else if (k == "like") {
        // Copies every setting of the named section, then restores the current section's own name
        // and bar count.
        auto it = sc.sections.find(a.at(1));
        if (it == sc.sections.end()) return fail("unknown section '" + a[1] + "'");
        const std::string name = cur->name;
        const int bars = cur->bars;
        *cur = it->second;
        cur->name = name;
        cur->bars = bars;
      } else if (k == "chords") {
        cur->chords.clear();
        for (size_t i = 1; i < a.size(); ++i) {
          if (a[i] == "|") continue;
          std::string sym = a[i];
          int len = 16;
          if (auto c = sym.find(':'); c != std::string::npos) {
            // ":n" gives a length in beats, at four sixteenths per beat, so "Am:2" lasts 8 steps.
            // A bare symbol lasts a whole bar.
            len = std::stoi(sym.substr(c + 1)) * 4;  // beats
            sym = sym.substr(0, c);
          }
          int root;
          std::vector<int> tones;
          // The symbol is validated here, so the ParseChord calls made during rendering only see
          // known symbols.
          if (!ParseChord(sym, root, tones)) return fail("bad chord '" + sym + "'");
          cur->chords.emplace_back(sym, len);
        }
      } else if (k == "bass") cur->bass = a.at(1);
      else if (k == "arp") cur->arp = a.at(1);
      else if (k == "pad") cur->pad = a.at(1) == "on";
      else if (k == "kick" || k == "snare" || k == "hat" || k == "ohat" || k == "crash" || k == "tom" || k == "clap")
        cur->drums[k] = a.at(1) == "off" ? "" : a.at(1);
      else if (k == "lead") {
        // lead lines add up and clear any generator seed, and gen clears the tokens, so whichever
        // came last decides the lead.
        if (a.size() > 1 && a[1] == "clear") cur->leadTokens.clear();
        else {
          cur->genSeed = 0;
          cur->leadTokens.insert(cur->leadTokens.end(), a.begin() + 1, a.end());
        }
      } else if (k == "gen") {
        cur->genSeed = std::stoi(a.at(1));
        cur->leadTokens.clear();
      } else if (k == "leadinst") cur->leadInst = a.at(1);
      else if (k == "transpose") cur->transpose = std::stoi(a.at(1));
      else return fail("unknown key '" + k + "'");
    } catch (const std::exception&) {
      return fail("missing or bad value");
    }
  }
  // Only the body is checked, because a song line without "|" moves everything into the body.
  if (sc.body.empty()) return error = "no song line", false;
  return true;
}

// ---------------------------------------------------------------- melody generator

struct ChordAt {
  int root;
  std::vector<int> tones;
};

// Chord in force at a 16th step of a section.
ChordAt ChordAtStep(const Section& s, int step) {
  ChordAt c{0, {0, 4, 7}};
  if (s.chords.empty()) return c;
  int total = 0;
  for (auto& ch : s.chords) total += ch.second;
  int pos = step % total;
  for (auto& ch : s.chords) {
    if (pos < ch.second) {
      ParseChord(ch.first, c.root, c.tones);
      return c;
    }
    pos -= ch.second;
  }
  return c;
}

// Degree 0 is the scale root above MIDI 60, and the octave is found by floor division so negative
// degrees work. With the default A minor, degree 0 is 69, and degree -1 gives oct -1 and idx 6, so
// 60 + 9 + 10 - 12 = 67.
int DegreeToMidi(const Score& sc, int deg) {
  const int n = static_cast<int>(sc.scale.size());
  const int oct = (deg >= 0 ? deg / n : (deg - n + 1) / n);
  const int idx = deg - oct * n;
  return 60 + sc.scaleRoot + sc.scale[idx] + 12 * oct;
}

bool IsChordTone(const Score& sc, int deg, const ChordAt& c) {
  const int pc = DegreeToMidi(sc, deg) % 12;
  for (int t : c.tones)
    if ((c.root + t) % 12 == pc) return true;
  return false;
}

// Searches outward for up to six degrees, trying the direction of bias first at each distance.
// Returns from unchanged when no chord tone is found.
int NearestChordDegree(const Score& sc, int from, const ChordAt& c, int bias) {
  for (int d = 0; d < 7; ++d) {
    const int up = from + d * (bias >= 0 ? 1 : -1), down = from - d * (bias >= 0 ? 1 : -1);
    if (IsChordTone(sc, up, c)) return up;
    if (IsChordTone(sc, down, c)) return down;
  }
  return from;
}

// A melody of two-bar phrases: the first and third share rhythm and contour, the last ends long
// on the chord's root.
std::vector<std::string> GenerateMelody(const Score& sc, const Section& s, int seed) {
  static const std::vector<std::vector<int>> rhythms = {
      {4, 2, 2, 4, 4, 6, 2, 8},       {2, 2, 2, 2, 4, 4, 4, 4, 8},   {6, 2, 4, 4, 6, 2, 8},
      {3, 3, 2, 4, 4, 3, 3, 2, 8},    {4, 4, 4, 2, 2, 12, 4},        {2, 2, 4, -4, 4, 2, 2, 4, 8},
      {-2, 2, 2, 2, 4, 4, 2, 2, 4, 8}, {4, 4, 2, 2, 4, 4, 4, 8}};
  // The multiplication spreads neighbouring seeds apart, and the + 1 avoids a zero state.
  Rng rng(static_cast<uint32_t>(seed) * 747796405u + 1);
  const int phrases = std::max(1, s.bars / 2);
  std::vector<std::string> out;
  // The melody starts on degree 2, 3 or 4.
  int deg = 2 + static_cast<int>(rng.Next() % 3);
  std::vector<int> motifRhythm, motifSteps;
  for (int p = 0; p < phrases; ++p) {
    // Phrase index mod 4 sets the role: 0 records the motif, 2 repeats it, and 3 (or the final
    // phrase) ends on a cadence.
    const bool reprise = (p % 4 == 2) && !motifRhythm.empty();
    const bool last = (p % 4 == 3) || p == phrases - 1;
    const std::vector<int>& rh = reprise ? motifRhythm : rhythms[rng.Next() % rhythms.size()];
    std::vector<int> steps;
    int step = p * 32;
    for (size_t i = 0; i < rh.size(); ++i) {
      const int len = std::abs(rh[i]);
      const ChordAt c = ChordAtStep(s, step);
      if (rh[i] < 0) {
        out.push_back("r:" + std::to_string(len));
        steps.push_back(0);
        step += len;
        continue;
      }
      int move;
      if (reprise && i < motifSteps.size()) move = motifSteps[i];
      else {
        const uint32_t r = rng.Next() % 10;
        // For r in 0..9, steps +1 and -1 each take 3/10, and +2, -2, 0 and +3 each take 1/10.
        move = r < 3 ? 1 : r < 6 ? -1 : r < 7 ? 2 : r < 8 ? -2 : r < 9 ? 0 : 3;
      }
      deg += move;
      // Keep within about an octave and a half above the key's root.
      if (deg > 9) deg -= 3;
      // For example, degree 10 drops to 7 and degree -2 rises to 1.
      if (deg < -1) deg += 3;
      // A note is strong when it falls on a half-bar boundary (every 8 sixteenths) or lasts 6 or
      // more steps; strong notes snap to a chord tone.
      const bool strong = step % 8 == 0 || len >= 6;
      if (strong) deg = NearestChordDegree(sc, deg, c, move);
      // Searches outward, downward first at each distance, for a degree whose pitch class is the
      // chord's root.
      if (last && i + 1 == rh.size()) {
        // Cadence: the chord's root nearest to the current degree.
        for (int d = 0; d < 7; ++d) {
          if (DegreeToMidi(sc, deg - d) % 12 == c.root) {
            deg -= d;
            break;
          }
          if (DegreeToMidi(sc, deg + d) % 12 == c.root) {
            deg += d;
            break;
          }
        }
      }
      steps.push_back(move);
      const int midi = DegreeToMidi(sc, deg);
      static const char* names[12] = {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b"};
      // Names use sharps only. midi/12 - 1 inverts ParseNoteName's octave, so 69 becomes "a4".
      out.push_back(std::string(names[midi % 12]) + std::to_string(midi / 12 - 1) + ":" + std::to_string(len));
      step += len;
    }
    // Every fourth phrase, starting with the first, becomes the motif that phrase p%4==2 repeats.
    if (p % 4 == 0) {
      motifRhythm = rh;
      motifSteps = steps;
    }
  }
  // An odd bar count leaves its last bar without melody.
  return out;
}

// ---------------------------------------------------------------- synthesis

struct Bus {
  std::vector<double> mono;
  const Instrument* inst = nullptr;
};

// MIDI 69 is 440 Hz, and each semitone multiplies by 2^(1/12).
double MidiFreq(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12.0); }

// Adds into buf rather than overwriting it. Each note's own seed makes its noise reproducible. Two
// oscillators, the second offset in phase, feed a state-variable low-pass that has its own
// decaying cutoff envelope. Samples past the end of buf are dropped.
void RenderNote(const Instrument& in, const Note& n, std::vector<double>& buf, uint32_t seed) {
  Rng rng(seed);
  Osc o1, o2;
  o2.phase = 0.37;
  Svf f;
  const double freq = MidiFreq(n.midi + 12 * in.octave);
  const size_t s0 = static_cast<size_t>(n.start * kRate);
  const double total = n.dur + in.release;
  const size_t len = static_cast<size_t>(total * kRate);
  const double det = std::pow(2.0, in.detune / 1200.0);
  for (size_t i = 0; i < len && s0 + i < buf.size(); ++i) {
    const double t = i / kRate;
    double env;
    // This is an ADSR envelope: a linear rise over the attack, a fall to sustain over the decay,
    // then a hold.
    if (t < in.attack) env = t / in.attack;
    else if (t < in.attack + in.decay) env = 1.0 - (1.0 - in.sustain) * (t - in.attack) / in.decay;
    else env = in.sustain;
    if (t > n.dur) {
      // Release from the level held at note-off.
      double held = n.dur < in.attack ? n.dur / in.attack
                    : n.dur < in.attack + in.decay ? 1.0 - (1.0 - in.sustain) * (n.dur - in.attack) / in.decay
                                                   : in.sustain;
      env = held * std::max(0.0, 1.0 - (t - n.dur) / std::max(in.release, 1e-3));
    }
    double fr = freq;
    // Vibrato starts after 0.18 s, so short notes stay steady.
    if (in.vibDepth > 0 && t > 0.18) fr *= SemitoneRatio(in.vibDepth * std::sin(2 * kPi * in.vibRate * (t - 0.18)));
    double s = o1.Tick(in.wave, fr, in.duty, rng);
    if (in.detune != 0) s = 0.5 * (s + o2.Tick(in.wave, fr * det, in.duty, rng));
    // The cutoff is base + envAmount·e^(-t/decay), with the time constant held to at least 10 ms.
    const double fenv = std::exp(-t / std::max(in.decay, 0.01));
    f.Tick(s, in.cutoff + in.envAmount * fenv, in.q);
    buf[s0 + i] += f.lp * env * n.vel;
  }
}

// Drum hits, rendered once per kit piece.
std::vector<double> DrumSample(const std::string& piece) {
  Rng rng(piece.size() * 977u + static_cast<uint32_t>(piece[0]));
  std::vector<double> v;
  auto make = [&](double secs) { v.assign(static_cast<size_t>(secs * kRate), 0.0); };
  Svf f;
  if (piece == "kick") {
    make(0.4);
    double ph = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const double t = i / kRate;
      // The pitch falls from 158 Hz toward 48 Hz, and a 4 ms burst of noise gives the click.
      ph += (48 + 110 * std::exp(-t * 28)) / kRate;
      v[i] = std::sin(2 * kPi * ph) * std::exp(-t * 7) + (t < 0.004 ? rng.Bipolar() * 0.4 * (1 - t / 0.004) : 0);
    }
  } else if (piece == "snare" || piece == "clap") {
    make(0.3);
    const bool clap = piece == "clap";
    double ph = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const double t = i / kRate;
      f.Tick(rng.Bipolar(), clap ? 1400 : 3500, clap ? 1.5 : 0.6);
      double noise = (clap ? f.bp : f.hp + 0.4 * f.bp) * std::exp(-t * (clap ? 14 : 16));
      // During the first 30 ms the clap alternates 5 ms at full level with 5 ms at 0.3, so it
      // sounds like several hands.
      if (clap) noise *= (t < 0.03 ? (std::fmod(t, 0.01) < 0.005 ? 1.0 : 0.3) : 1.0);
      ph += 185 / kRate;
      const double tone = clap ? 0 : std::sin(2 * kPi * ph) * std::exp(-t * 30) * 0.6;
      v[i] = noise * 0.9 + tone;
    }
  } else if (piece == "hat" || piece == "ohat" || piece == "crash") {
    // Hat lasts 0.06 s, open hat 0.3 s and crash 1.6 s, each with a matching decay rate.
    make(piece == "hat" ? 0.06 : piece == "ohat" ? 0.3 : 1.6);
    const double decay = piece == "hat" ? 70 : piece == "ohat" ? 11 : 2.6;
    for (size_t i = 0; i < v.size(); ++i) {
      const double t = i / kRate;
      f.Tick(rng.Bipolar(), piece == "crash" ? 5000 : 8000, 0.7);
      v[i] = f.hp * std::exp(-t * decay) * (piece == "crash" ? 0.6 : 0.45);
    }
  } else if (piece == "tom") {
    make(0.35);
    double ph = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      const double t = i / kRate;
      ph += (95 + 60 * std::exp(-t * 20)) / kRate;
      v[i] = std::sin(2 * kPi * ph) * std::exp(-t * 9) * 0.8;
    }
  }
  return v;
}

// A small stereo room: four combs and two all-passes per side.
class Reverb {
 public:
  // Comb lengths are scaled by 0.6 + 0.5·size, so size 0.8 keeps the listed lengths. The right
  // side's lines are 23 samples longer, which decorrelates the channels. Feedback is 0.7 +
  // 0.12·size, for example 0.796 at size 0.8.
  explicit Reverb(double size) {
    const int combL[4] = {1116, 1188, 1277, 1356}, ap[2] = {556, 441};
    for (int s = 0; s < 2; ++s) {
      for (int i = 0; i < 4; ++i) combs_[s][i].assign(static_cast<size_t>((combL[i] + 23 * s) * (0.6 + 0.5 * size)), 0.0);
      for (int i = 0; i < 2; ++i) aps_[s][i].assign(static_cast<size_t>(ap[i] + 23 * s), 0.0);
    }
    feedback_ = 0.7 + 0.12 * size;
  }
  // Adds the wet signal into outL and outR, which must be at least as long as in. Delay state
  // persists across calls.
  void Process(const std::vector<double>& in, std::vector<double>& outL, std::vector<double>& outR) {
    for (size_t n = 0; n < in.size(); ++n) {
      for (int s = 0; s < 2; ++s) {
        double acc = 0;
        for (int i = 0; i < 4; ++i) {
          auto& c = combs_[s][i];
          size_t& p = cp_[s][i];
          const double y = c[p];
          // A one-pole low-pass in each comb's feedback path damps high frequencies on every pass.
          lp_[s][i] = y * 0.6 + lp_[s][i] * 0.4;
          c[p] = in[n] + lp_[s][i] * feedback_;
          p = (p + 1) % c.size();
          acc += y;
        }
        for (int i = 0; i < 2; ++i) {
          auto& a = aps_[s][i];
          size_t& p = ap_[s][i];
          const double b = a[p];
          // An all-pass with gain 0.5 diffuses the summed comb output.
          a[p] = acc + b * 0.5;
          acc = b - acc * 0.5;
          p = (p + 1) % a.size();
        }
        (s == 0 ? outL : outR)[n] += acc * 0.25;
      }
    }
  }

 private:
  std::vector<double> combs_[2][4], aps_[2][2];
  size_t cp_[2][4] = {}, ap_[2][2] = {};
  double lp_[2][4] = {};
  double feedback_;
};

struct Timeline {
  std::vector<std::pair<const Section*, double>> parts;  // section, start time
};

// Lays notes of one section starting at time t0.
void SectionNotes(const Score& sc, const Section& s, double t0, std::map<std::string, std::vector<Note>>& notes,
                  std::map<std::string, std::vector<std::pair<double, double>>>& hits) {
  // A step is a sixteenth: 0.125 s at 120 bpm. Odd steps are delayed by swing × stepDur.
  const double stepDur = 60.0 / sc.tempo / 4.0;
  const int steps = s.bars * 16;
  auto at = [&](int step) { return t0 + step * stepDur + ((step & 1) ? sc.swing * stepDur : 0.0); };
  // Bass: digits are chord degrees (1 root, 3 third, 5 fifth, 7 seventh, 8 octave), '-' holds.
  auto pattern = [&](const std::string& pat, const std::string& instName, int baseOctave, bool arp) {
    // The pattern repeats through the section. '.' is silent, and '-' extends the preceding note,
    // found by looking ahead. For an arpeggio, a digit indexes the chord tones and wraps up by
    // octaves, so index 4 on a triad is tones[1] + 12.
    if (pat.empty()) return;
    const int plen = static_cast<int>(pat.size());
    for (int st = 0; st < steps; ++st) {
      const char ch = pat[st % plen];
      if (ch == '.' || ch == '-') continue;
      int hold = 1;
      while (st + hold < steps && pat[(st + hold) % plen] == '-') ++hold;
      const ChordAt c = ChordAtStep(s, st);
      int semis = 0;
      if (arp) {
        const int idx = ch - '0';
        const int nt = static_cast<int>(c.tones.size());
        semis = c.tones[idx % nt] + 12 * (idx / nt);
      } else {
        switch (ch) {
          case '1': semis = 0; break;
          case '3': semis = c.tones.size() > 1 ? c.tones[1] : 4; break;
          // Digits 5 and 7 are fixed intervals whatever the chord; only 3 follows the chord's
          // second tone.
          case '5': semis = 7; break;
          case '7': semis = 10; break;
          case '8': semis = 12; break;
          default: semis = 0;
        }
      }
      Note n;
      n.start = at(st);
      // Playing 92 % of the length leaves a gap, so repeated notes re-attack audibly.
      n.dur = hold * stepDur * 0.92;
      // Base octave 3 puts the bass root at 36 + root; the arpeggio's octave 5 puts it at 60 +
      // root.
      n.midi = 12 * baseOctave + c.root + semis + s.transpose;
      n.vel = (st % 4 == 0) ? 1.0 : 0.85;
      notes[instName].push_back(n);
    }
  };
  pattern(s.bass, "bass", 3, false);
  pattern(s.arp, "arp", 5, true);
  // Whole chords are laid from the start of the section, up to four tones each, and the
  // progression repeats until the section ends; the last chord is cut at the end.
  if (s.pad) {
    int st = 0;
    while (st < steps) {
      for (auto& ch : s.chords) {
        if (st >= steps) break;
        int root;
        std::vector<int> tones;
        ParseChord(ch.first, root, tones);
        for (size_t k = 0; k < tones.size() && k < 4; ++k) {
          Note n;
          n.start = at(st);
          n.dur = std::min(ch.second, steps - st) * stepDur;
          int m = 12 * 4 + root + tones[k] + s.transpose;
          // Tones above MIDI 67 drop an octave. For example, root 11 plus 10 gives 69, which drops
          // to 57.
          if (m > 12 * 5 + 7) m -= 12;  // keep the voicing around middle C
          n.midi = m;
          n.vel = 0.6;
          notes["pad"].push_back(n);
        }
        st += ch.second;
      }
    }
  }
  // Lead: explicit notes, or a generated melody.
  std::vector<std::string> tokens = s.leadTokens;
  if (s.genSeed != 0) tokens = GenerateMelody(sc, s, s.genSeed);
  // A token without ":n" reuses the previous length; the first default is 4, a quarter note.
  int st = 0, lastLen = 4;
  for (const std::string& tok : tokens) {
    if (tok == "|") continue;
    std::string name = tok;
    int len = lastLen;
    if (auto c = tok.find(':'); c != std::string::npos) {
      name = tok.substr(0, c);
      len = std::max(1, std::stoi(tok.substr(c + 1)));
    }
    lastLen = len;
    // Tokens past the end of the section are dropped.
    if (st >= steps) break;
    if (name == "-") {
      // "-" lengthens the previous lead note by len steps instead of starting a new one.
      if (!notes[s.leadInst].empty()) notes[s.leadInst].back().dur += len * stepDur;
    } else if (name != "r") {
      int midi;
      // A name that does not parse as a note adds nothing, but still advances time.
      if (ParseNoteName(name, midi)) {
        Note n;
        n.start = at(st);
        n.dur = len * stepDur * 0.9;
        n.midi = midi + s.transpose;
        n.vel = (st % 4 == 0) ? 1.0 : 0.88;
        notes[s.leadInst].push_back(n);
      }
    }
    st += len;
  }
  for (auto& [piece, pat] : s.drums) {
    if (pat.empty()) continue;
    const int plen = static_cast<int>(pat.size());
    for (int k = 0; k < steps; ++k) {
      const char ch = pat[k % plen];
      // 'X' plays at 1.0, 'x' at 0.75 and 'o' at 0.4; any other character is a rest.
      const double vel = ch == 'X' ? 1.0 : ch == 'x' ? 0.75 : ch == 'o' ? 0.4 : 0.0;
      if (vel > 0) hits[piece].push_back({at(k), vel});
    }
  }
}

}  // namespace

// Notes, drum hits and their times are laid out before any synthesis, because the buffer length
// depends on where the body ends. Samples land interleaved, left then right.
bool RenderSong(const std::string& text, RenderedSong& out, std::string& error) {
  Score sc;
  if (!ParseScore(text, sc, error)) return false;
  const double barDur = 60.0 / sc.tempo * 4.0;
  double t = 0;
  std::map<std::string, std::vector<Note>> notes;
  std::map<std::string, std::vector<std::pair<double, double>>> hits;
  // Each section starts where the previous one ended; t advances by bars × barDur.
  auto place = [&](const std::vector<std::string>& names) {
    for (const auto& n : names) {
      const Section& s = sc.sections.at(n);
      SectionNotes(sc, s, t, notes, hits);
      t += s.bars * barDur;
    }
  };
  place(sc.intro);
  const double loopStart = t;
  place(sc.body);
  const double loopEnd = t;
  // After a looping song, its start again, so tails and the jump sound seamless.
  double total = loopEnd + 3.0;
  if (sc.loops) place({sc.body.front()});
  const size_t frames = static_cast<size_t>(total * kRate);
  std::vector<double> L(frames, 0.0), R(frames, 0.0), send(frames, 0.0);
  // The seed increases with every note across all instruments, so each note has its own noise.
  uint32_t seed = 1;
  for (auto& [name, list] : notes) {
    auto it = sc.inst.find(name);
    // Notes for a name with no inst line are dropped; for example, bass notes need "inst bass".
    if (it == sc.inst.end()) continue;
    const Instrument& in = it->second;
    std::vector<double> bus(frames, 0.0);
    for (const Note& n : list) RenderNote(in, n, bus, ++seed);
    // Pulse waves carry a DC offset: a gentle high-pass removes it.
    double x1 = 0, y1 = 0;
    for (double& v : bus) {
      // A one-pole DC blocker: y = x − x1 + 0.9975·y1.
      const double y = v - x1 + 0.9975 * y1;
      x1 = v;
      y1 = y;
      v = y;
    }
    if (in.echoTime > 0) {
      const size_t d = static_cast<size_t>(in.echoTime * kRate);
      // The echo works forward in place, so each repeat is fed back again and scaled by
      // echoFeedback once more.
      for (size_t i = d; i < frames; ++i) bus[i] += bus[i - d] * in.echoFeedback;
    }
    // Equal-power pan: at pan 0 each side gets gain × 0.707, and at pan 1 the left gets nothing.
    const double gl = in.gain * std::sqrt(0.5 * (1 - in.pan)), gr = in.gain * std::sqrt(0.5 * (1 + in.pan));
    for (size_t i = 0; i < frames; ++i) {
      L[i] += bus[i] * gl;
      R[i] += bus[i] * gr;
      send[i] += bus[i] * in.gain * in.reverb;
    }
  }
  const auto dk = sc.inst.find("drums");
  // Without an "inst drums" line, drums play at gain 0.5 with no reverb.
  const double drumGain = dk != sc.inst.end() ? dk->second.gain : 0.5;
  const double drumRev = dk != sc.inst.end() ? dk->second.reverb : 0.0;
  for (auto& [piece, list] : hits) {
    const std::vector<double> smp = DrumSample(piece);
    const double pan = piece == "hat" || piece == "ohat" ? 0.25 : piece == "tom" ? -0.2 : 0.0;
    const double gl = drumGain * std::sqrt(0.5 * (1 - pan)), gr = drumGain * std::sqrt(0.5 * (1 + pan));
    for (auto [when, vel] : list) {
      const size_t s0 = static_cast<size_t>(when * kRate);
      for (size_t i = 0; i < smp.size() && s0 + i < frames; ++i) {
        L[s0 + i] += smp[i] * vel * gl;
        R[s0 + i] += smp[i] * vel * gr;
        // Only snare and clap feed the reverb send.
        if (piece == "snare" || piece == "clap") send[s0 + i] += smp[i] * vel * drumGain * drumRev;
      }
    }
  }
  Reverb rv(sc.reverbSize);
  // The reverb output is added on top of the dry left and right channels.
  rv.Process(send, L, R);
  // Every song at the same loudness (what is heard once it loops: the body), with its peaks
  // kept under 0.89 so the effects have room above it.
  double peak = 0;
  for (size_t i = 0; i < frames; ++i) peak = std::max({peak, std::fabs(L[i]), std::fabs(R[i])});
  const size_t bodyStart = static_cast<size_t>(loopStart * kRate), bodyEnd = std::min(frames, static_cast<size_t>(loopEnd * kRate));
  // The body is measured alone only when it lasts more than one second; otherwise the whole mix is
  // measured.
  const bool hasBody = sc.loops && bodyEnd > bodyStart + kRate;
  const double measured =
      hasBody ? IntegratedLoudness(std::vector<double>(L.begin() + bodyStart, L.begin() + bodyEnd),
                                   std::vector<double>(R.begin() + bodyStart, R.begin() + bodyEnd))
              : IntegratedLoudness(L, R);
  // The smaller of the peak scale and the loudness gain wins. With measured -12 and target -18 the
  // gain is 10^(-6/20) ≈ 0.501; with a peak of 1.5 the peak scale is 0.593, so 0.501 is used. A
  // silent mix gets scale 0.
  double scale = peak > 0 ? 0.89 / peak : 0;
  // The -150 threshold excludes the -200 silence marker.
  if (measured > -150) scale = std::min(scale, std::pow(10.0, (sc.loudness - measured) / 20.0));
  out.samples.resize(2 * frames);
  for (size_t i = 0; i < frames; ++i) {
    double l = L[i] * scale, r = R[i] * scale;
    // A song that does not loop fades out linearly over its last 4410 frames (100 ms).
    if (!sc.loops && i + 4410 > frames) {
      const double k = static_cast<double>(frames - i) / 4410.0;
      l *= k;
      r *= k;
    }
    out.samples[2 * i] = static_cast<int16_t>(std::lround(std::clamp(l, -1.0, 1.0) * 32767));
    out.samples[2 * i + 1] = static_cast<int16_t>(std::lround(std::clamp(r, -1.0, 1.0) * 32767));
  }
  out.loops = sc.loops;
  out.loopStart = loopStart;
  out.loopEnd = loopEnd;
  out.quality = sc.quality;
  return true;
}

}  // namespace vlsynth
