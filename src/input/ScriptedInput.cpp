/*
 * Turns a text script into runs of stick direction and held buttons, then sets a scripted keyboard
 * for each update from the run that covers it. Parse fills `runs_` and resets the playback cursor
 * (`run_` and `runStart_`), so Apply always starts again from the first run after a new script.
 * Apply moves forward through the runs as the update number grows, and goes back to the first run
 * when it is asked for an earlier update.
 */
#include "input/ScriptedInput.h"

#include <charconv>
#include <sstream>

#include "platform/sys/Fs.h"

using plat::input::Key;

namespace {

// Finds the word in a table of direction names, where "-" and "n" both mean centre and a negative
// Y means up, as ApplyRun maps AxisY < 0 to the Up key. An unknown word leaves `r` unchanged and
// returns false.
bool ParseStick(const std::string& s, TInputRun& r) {
  struct Dir {
    const char* Name;
    int8_t X, Y;
  };
  static constexpr Dir kDirs[] = {{"-", 0, 0},  {"n", 0, 0},   {"u", 0, -1},  {"d", 0, 1},  {"l", -1, 0},
                                  {"r", 1, 0},  {"ul", -1, -1}, {"ur", 1, -1}, {"dl", -1, 1}, {"dr", 1, 1}};
  for (const Dir& d : kDirs)
    if (s == d.Name) {
      r.AxisX = d.X;
      r.AxisY = d.Y;
      return true;
    }
  return false;
}

bool ParseButton(const std::string& s, TInputRun& r) {
  // The assignment yields true, so each known name both sets its flag and reports success. A name
  // given twice on one line just sets the flag again.
  if (s == "shot" || s == "z") return r.Shot = true;
  if (s == "missile" || s == "x") return r.Missile = true;
  if (s == "boost" || s == "c") return r.Boost = true;
  if (s == "pause" || s == "a") return r.Pause = true;
  return false;
}

}  // namespace

void ApplyRun(const TInputRun& run, plat::input::ScriptedKeyboard& k) {
  // Everything is released first so that keys from the previous run do not carry over; a centred
  // stick then presses no arrow.
  k.ReleaseAll();
  k.Set(Key::Left, run.AxisX < 0);
  k.Set(Key::Right, run.AxisX > 0);
  k.Set(Key::Up, run.AxisY < 0);
  k.Set(Key::Down, run.AxisY > 0);
  k.Set(Key::Z, run.Shot);
  k.Set(Key::X, run.Missile);
  k.Set(Key::C, run.Boost);
  k.Set(Key::A, run.Pause);
}

bool TScriptedInput::Parse(const std::string& text, std::string& error) {
  runs_.clear();
  run_ = 0;
  runStart_ = 0;
  std::istringstream in(text);
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    // The line is cut at '#' before it is split into words, so "120 ur shot # fire" keeps three
    // words. A blank or comment-only line has no count word and is skipped.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string count, stick, word;
    if (!(words >> count)) continue;
    TInputRun r;
    // The whole word must parse as a positive number, so "12x", "0" and "-3" are all refused with
    // the line number.
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), r.Count);
    if (ec != std::errc() || end != count.data() + count.size() || r.Count <= 0) {
      error = "line " + std::to_string(lineNo) + ": bad update count \"" + count + "\"";
      return false;
    }
    if (!(words >> stick) || !ParseStick(stick, r)) {
      error = "line " + std::to_string(lineNo) + ": bad stick \"" + stick + "\"";
      return false;
    }
    while (words >> word)
      if (!ParseButton(word, r)) {
        error = "line " + std::to_string(lineNo) + ": unknown button \"" + word + "\"";
        return false;
      }
    runs_.push_back(r);
  }
  return true;
}

bool TScriptedInput::LoadFile(const std::string& path, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(plat::ResolvePath(path), bytes)) {
    error = "cannot read input script " + path;
    return false;
  }
  return Parse(std::string(bytes.begin(), bytes.end()), error);
}

void TScriptedInput::Apply(int64_t update, plat::input::ScriptedKeyboard& keyboard) {
  // `runStart_` is the first update of run `run_`.
  if (update < runStart_) {  // asked again from the start
    run_ = 0;
    runStart_ = 0;
  }
  while (run_ < runs_.size() && update >= runStart_ + runs_[run_].Count) runStart_ += runs_[run_++].Count;
  if (run_ < runs_.size())
    ApplyRun(runs_[run_], keyboard);
  else
    keyboard.ReleaseAll();
}
