/*
 * Turns the runner's command line into an Args. ParseArgs looks up each word in the table that
 * Options builds once. When the row has a value hint, it takes the following word as the value and
 * hands it to the row's store function, which parses it into its Args field and reports whether it
 * was good. Conflicts checks the combination only after every word is stored, so the order of
 * options on the line never matters. Usage prints the same table, so the help text and the
 * accepted names come from one place.
 */
#include "HeadlessArgs.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>

namespace headless {
namespace {

// Accepts only a whole decimal int64 that is not negative. from_chars stops at the first
// non-digit, so the end check rejects trailing text such as "12x". A leading '+' or space, an
// empty string or a value past the int64 range fails with an error code.
bool ParseCount(const std::string& text, int64_t& out) {
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0) return false;
  out = v;
  return true;
}

// The bounds are inclusive and sit on top of ParseCount, so a negative value never reaches the
// range test; with lo 0 and hi 4, "4" gives 4 and "5" fails.
bool ParseRange(const std::string& text, int lo, int hi, int& out) {
  int64_t v = 0;
  if (!ParseCount(text, v) || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// "N,M,..." of update counts, each > 0; kept sorted.
bool ParseList(const std::string& text, std::vector<int64_t>& out) {
  out.clear();
  size_t start = 0;
  // The `<=` lets the part after the last comma be read; that part ends at the string's end
  // because find returns npos there. An empty part, as in "", "5," or "3,,7", fails the whole
  // list, and so does a zero.
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    int64_t v = 0;
    if (!ParseCount(text.substr(start, comma - start), v) || v == 0) return false;
    out.push_back(v);
    start = comma + 1;
  }
  // Sorted so that callers can read the earliest update from front(); "900,300" becomes {300,
  // 900}, and duplicates stay.
  std::sort(out.begin(), out.end());
  return !out.empty();
}

// "WxH", one of the game's display modes.
bool ParseResolution(const std::string& text, int& w, int& h) {
  // Splits at the first 'x' and parses both sides with ParseCount, so "640x480" gives 640 and 480
  // while "640x480x" or "640X480" fails. Only an exact match with one of the four listed pairs is
  // stored; otherwise w and h are left as they were.
  const size_t x = text.find('x');
  int64_t pw = 0, ph = 0;
  if (x == std::string::npos || !ParseCount(text.substr(0, x), pw) || !ParseCount(text.substr(x + 1), ph)) return false;
  for (const auto& m : {std::pair{320, 240}, std::pair{640, 480}, std::pair{1024, 768}, std::pair{1280, 960}}) {
    if (pw == m.first && ph == m.second) {
      w = m.first;
      h = m.second;
      return true;
    }
  }
  return false;
}

// The value is stored even when empty, but an empty value makes the option fail.
bool NotEmpty(const std::string& v, std::string& out) {
  out = v;
  return !v.empty();
}

// One row of the option table; store parses the value into its Args field and returns false for a
// bad value, which ParseArgs reports together with the option's name.
struct Option {
  const char* name;
  const char* valueHint;  // null when the option takes no value
  const char* help;
  // Options without a value hint are called with an empty string.
  std::function<bool(const std::string& value, Args&)> store;
};

const std::vector<Option>& Options() {
  // Built on the first call as a function-local static, so ParseArgs and Usage share one table for
  // the program's life; Usage prints the rows in this order.
  static const std::vector<Option> options = {
      {"--updates", "N", "run N world updates (default 600; a replay: until its end), then print the state line",
       [](const std::string& v, Args& a) { return a.updatesGiven = ParseCount(v, a.updates); }},
      {"--input", "FILE", "play the keys of a script (lines \"COUNT STICK [BUTTONS...]\")",
       [](const std::string& v, Args& a) { return NotEmpty(v, a.inputFile); }},
      {"--bot", "SEED", "a seeded random player presses the keys",
       [](const std::string& v, Args& a) {
         int64_t s = 0;
         // The seed must fit uint32_t before the cast, so a larger number is rejected instead of
         // wrapped.
         if (!ParseCount(v, s) || s > UINT32_MAX) return false;
         a.bot = true;
         a.botSeed = static_cast<uint32_t>(s);
         return true;
       }},
      {"--aim-bot", nullptr, "a player that flies to the nearest enemy's height and fires (lasts whole stages)",
       [](const std::string&, Args& a) { return a.aimBot = true; }},
      {"--gl", nullptr, "draw with OpenGL on a surfaceless context (else the null device)",
       [](const std::string&, Args& a) { return a.gl = true; }},
      {"--resolution", "WxH",
       "draw at 320x240, 640x480, 1024x768 or 1280x960 (default: the configuration file's size)",
       [](const std::string& v, Args& a) { return ParseResolution(v, a.width, a.height); }},
      {"--screenshot-at", "N,M,...", "save Screenshots/VLnnnnnn.BMP after these updates (needs --gl)",
       [](const std::string& v, Args& a) { return ParseList(v, a.screenshotAt); }},
      {"--sprite-lab", nullptr, "run the sprite lab scene for N updates and save its last frame",
       [](const std::string&, Args& a) { return a.spriteLab = true; }},
      {"--record", "FILE",
       "save the game played as a replay file, in the form the game saves, with a check file FILE.check beside it; "
       "the run stops when the game ends (needs --stage)",
       [](const std::string& v, Args& a) { return NotEmpty(v, a.recordFile); }},
      {"--replay", "FILE",
       "play a replay file back with its own difficulty, ship, boost type and practice flag, to where it ends (its "
       "check file's end, else the game's end); fails when any recorded field or checkpoint differs",
       [](const std::string& v, Args& a) { return NotEmpty(v, a.replayFile); }},
      {"--stage", "S", "start stage S (0..4) directly instead of the title",
       [](const std::string& v, Args& a) { return ParseRange(v, 0, 4, a.stage); }},
      {"--difficulty", "D", "difficulty 0..3 of a game started with --stage (with --replay: must be the file's)",
       [](const std::string& v, Args& a) { return ParseRange(v, 0, 3, a.difficulty); }},
      {"--ship", "rifle|blade", "ship of a game started with --stage",
       [](const std::string& v, Args& a) {
         // Any word other than the two names stores -1, which makes the row fail.
         a.ship = v == "rifle" ? 0 : v == "blade" ? 1 : -1;
         return a.ship >= 0;
       }},
      {"--boost", "alternate|momentary", "boost type of a game started with --stage",
       [](const std::string& v, Args& a) {
         a.boost = v == "alternate" ? 0 : v == "momentary" ? 1 : -1;
         return a.boost >= 0;
       }},
      {"--opening", nullptr,
       "play the episode's opening scene of a game started with --stage or --replay (by default it is skipped at "
       "once, as the shot button skips it; so is episode 2's sprite demo)",
       [](const std::string&, Args& a) { return a.opening = true; }},
      {"--practice", nullptr, "the game started with --stage is a practice game (difficulty 0..2)",
       [](const std::string&, Args& a) { return a.practice = true; }},
      {"--invincible", nullptr, "endless ship shield and mothership (the debug switches; for long bot runs)",
       [](const std::string&, Args& a) { return a.invincible = true; }},
      {"--no-draw", nullptr, "run the updates without drawing (the world still counts its frames)",
       [](const std::string&, Args& a) { return a.noDraw = true; }},
      {"--draw-from", "N", "draw frames only from update N on (the updates before run as with --no-draw)",
       [](const std::string& v, Args& a) { return ParseCount(v, a.drawFrom); }},
      {"--frame-cost", "MS",
       "each frame takes MS milliseconds of the fake clock, as on a slow machine: the main loop runs several updates "
       "per frame and skips drawing the others (at most 1000)",
       [](const std::string& v, Args& a) { return ParseCount(v, a.frameCost) && a.frameCost <= 1000; }},
      {"--clear-at", "N", "count the stage as cleared at update N (the result screen follows 180 updates later)",
       [](const std::string& v, Args& a) { return ParseCount(v, a.clearAt); }},
      {"--stats", nullptr, "report the most objects alive at once, stage 1's boss fight timed, and the mothership's course and the longest stretch without an enemy on screen, on standard error",
       [](const std::string&, Args& a) { return a.stats = true; }},
      {"--profile", nullptr,
       "time every drawn frame (waiting for the drawing to finish) and report the times, the device work and "
       "the CPU time of each thread per frame on standard error",
       [](const std::string&, Args& a) { return a.profile = true; }},
      {"--sound", nullptr,
       "play the game's sound through the sound card, one update per 1/60 s of real time (with "
       "SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE=FILE it is written to FILE as 44100 Hz 16-bit stereo)",
       [](const std::string&, Args& a) { return a.sound = true; }},
      {"--help", nullptr, "show this text", [](const std::string&, Args& a) { return a.help = true; }},
      {"--version", nullptr, "show the version", [](const std::string&, Args& a) { return a.version = true; }},
  };
  return options;
}

// Options that make no sense together, as the error to show; empty when the set is fine.
std::string Conflicts(const Args& a) {
  // Each of the four player sources counts once; the total also tells the --sprite-lab test below
  // whether any player was chosen.
  const int players =
      (a.bot ? 1 : 0) + (a.aimBot ? 1 : 0) + (a.inputFile.empty() ? 0 : 1) + (a.replayFile.empty() ? 0 : 1);
  if (players > 1) return "--input, --bot, --aim-bot and --replay each choose the player; give only one";
  if (!a.recordFile.empty() && !a.replayFile.empty()) return "--record and --replay cannot go together";
  const bool replay = !a.replayFile.empty();
  if ((a.difficulty >= 0 || a.ship >= 0 || a.boost >= 0 || a.practice) && a.stage < 0 && !replay)
    return "--difficulty, --ship, --boost and --practice need --stage";
  if (!a.recordFile.empty()) {
    if (a.stage < 0) return "--record needs --stage";
    // Checked only when recording: --record --stage 2 --practice --difficulty 3 fails here, and
    // --stage 2 --difficulty 1 without --practice fails on the next test.
    if (a.practice && a.difficulty == 3) return "--practice is a game of difficulty 0..2; Episode mode has none";
    if (a.stage > 0 && !a.practice && a.difficulty != 3)
      return "a Sequence game starts at stage 0: record a later stage with --practice or --difficulty 3";
    if (a.invincible) return "--invincible games are never saved as replays (the game keeps no replay of them)";
  }
  if (a.opening && a.stage < 0 && !replay) return "--opening needs --stage or --replay";
  if (!a.screenshotAt.empty() && !a.gl) return "--screenshot-at needs --gl (the null device has no picture)";
  if (!a.screenshotAt.empty() && a.noDraw) return "--screenshot-at needs drawn frames; drop --no-draw";
  if (a.profile && a.noDraw) return "--profile times drawn frames; drop --no-draw";
  if (a.drawFrom > 0 && a.noDraw) return "--draw-from and --no-draw cannot go together";
  // screenshotAt is sorted, so front() is its earliest update: --draw-from 500 --screenshot-at
  // 300,900 fails because update 300 is never drawn.
  if (!a.screenshotAt.empty() && a.screenshotAt.front() < a.drawFrom) return "--screenshot-at before --draw-from has no frame to save";
  if (a.invincible && replay) return "--invincible changes the game; a replay plays it as recorded";
  if (a.clearAt >= 0 && replay) return "--clear-at changes the game; a replay plays it as recorded";
  // players already counts --replay, --input and both bots, so the lab accepts no player of any
  // kind.
  if (a.spriteLab && (players > 0 || !a.recordFile.empty() || a.stage >= 0 || !a.screenshotAt.empty()))
    return "--sprite-lab takes only --updates";
  return "";
}

}  // namespace

// Each row is the name and value hint padded with spaces to 30 columns, then its help; a longer
// left part gets a single space so the help never touches it.
std::string Usage() {
  std::string u = "usage: vesperlance-headless [options]\n";
  for (const Option& o : Options()) {
    std::string left = std::string("  ") + o.name + (o.valueHint ? std::string(" ") + o.valueHint : "");
    left.resize(left.size() < 30 ? 30 : left.size() + 1, ' ');
    u += left + o.help + "\n";
  }
  return u;
}

// Fields of out are written as the options are met and are not reset first. A repeated option
// leaves its last value; a list option is cleared and filled again. On a false return, out may
// already hold some of the values.
bool ParseArgs(const std::vector<std::string>& argv, Args& out, std::string& error) {
  for (size_t i = 0; i < argv.size(); ++i) {
    const Option* found = nullptr;
    for (const Option& o : Options()) {
      // Names are matched exactly, so there is no abbreviation and no "--name=value" form.
      if (argv[i] == o.name) found = &o;
    }
    if (!found) {
      error = "unknown option: " + argv[i];
      return false;
    }
    std::string value;
    if (found->valueHint) {
      if (i + 1 >= argv.size()) {
        error = std::string(found->name) + " needs a value";
        return false;
      }
      // The next word is taken as the value whatever it looks like, so "--stage --gl" fails as a
      // bad value for --stage, not as a missing one.
      value = argv[++i];
    }
    if (!found->store(value, out)) {
      error = std::string("bad value for ") + found->name + ": " + value;
      return false;
    }
  }
  // Runs only after the whole line is read; an empty string means the combination is allowed.
  error = Conflicts(out);
  return error.empty();
}

}  // namespace headless
