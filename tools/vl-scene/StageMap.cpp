/*
 * Compiles a stage map from readable lines into one value per line. Compiler::Source splits the
 * text into lines and hands each to Line, which dispatches on its first word, stores fov, light,
 * materials, elements and keys, and recurses into included text up to 8 deep. CompileStageMap then
 * writes everything in a fixed order with CR LF after each value. Words::Fail gives the line
 * number, Source prefixes the chain of include names, and Located stops outer sources from
 * prefixing again.
 */
#include "StageMap.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vlscene {
namespace {

// The words of one source line, read left to right.
class Words {
 public:
  // Splits the line at whitespace; at_ is the cursor into the words.
  Words(const std::string& line, int number) : number_(number) {
    std::istringstream in(line);
    for (std::string w; in >> w;) words_.push_back(w);
  }
  bool Done() const { return at_ >= words_.size(); }
  std::string Next() {
    if (Done()) Fail("the line ends too soon");
    return words_[at_++];
  }
  bool Take(const std::string& word) {
    // Consumes the word only when it matches, so optional keywords cost nothing when absent.
    if (!Done() && words_[at_] == word) return ++at_, true;
    return false;
  }
  void Expect(const std::string& word) {
    if (!Take(word)) Fail("expected '" + word + "'");
  }
  double Float() {
    const std::string w = Next();
    double v = 0;
    // from_chars must use the whole word, so "1.5x" is refused, and non-finite results are refused
    // too.
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) Fail("'" + w + "' is not a number");
    return v;
  }
  long long Int() {
    const std::string w = Next();
    long long v = 0;
    // A word such as "3.0" stops early and is refused as a whole number.
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size()) Fail("'" + w + "' is not a whole number");
    return v;
  }
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::runtime_error("line " + std::to_string(number_) + ": " + why);
  }

 private:
  std::vector<std::string> words_;
  size_t at_ = 0;
  int number_;
};

std::string Num(double v) {
  char buf[32];
  // Plain decimals (no exponent): the shortest that reads back as the same single.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v), std::chars_format::fixed);
  if (ec != std::errc()) throw std::runtime_error("number too long: " + std::to_string(v));
  return std::string(buf, end);
}

}  // namespace

namespace {

// One element as written, kept apart so that a repeat line can copy and shift it.
struct Element {
  // Negative despawn and hide values mean never and are left alone when repeated.
  long long type = 0, spawn = 0, despawn = -1, hide = -1;
  bool camera = false;
  double pos[3] = {0, 0, 0};
  long long turn[3] = {0, 0, 0};
  double scale[3] = {1, 1, 1};
  std::vector<double> params;
};

struct Key {
  double time = 0, pos[3] = {0, 0, 0}, speed = 0;
  long long turn[3] = {0, 0, 0};
  bool smooth = false;
};

// An error that already says where it happened (an included file's lines say which file).
class Located : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A time moved along with a repeated element; the "never" values (below 0) stay.
long long Shift(long long time, long long by) { return time < 0 ? time : time + by; }

struct Compiler {
  explicit Compiler(const IncludeReader& reader) : include(reader) {}
  const IncludeReader& include;
  // How many includes are open now; materials is ordered by type, so its last entry is the
  // highest.
  int depth = 0;
  double fov = 90;
  std::vector<double> light;
  std::map<long long, std::vector<double>> materials;
  std::vector<Element> elements;
  std::vector<Key> keys;

  void Source(const std::string& source, const std::string& where);
  void Line(Words& w, const std::string& where);
  void ElementLine(Words& w);
  void RepeatLine(Words& w);
  void KeyLine(Words& w);
};

void Compiler::Source(const std::string& source, const std::string& where) {
  std::istringstream in(source);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    // Everything from '#' on is dropped; lines count from 1 within each source, and empty lines
    // are skipped.
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    Words w(line, n);
    if (w.Done()) continue;
    try {
      Line(w, where);
      // Words left after a full record are an error, so a record cannot carry stray values.
      if (!w.Done()) w.Fail("unexpected '" + w.Next() + "'");
    } catch (const Located&) {
      // Already located in an included source; prefixing again would repeat the names.
      throw;
    } catch (const std::exception& e) {
      // The top source has an empty where, so its errors read just "line N: ..."; an include
      // nested in another reads "a > b: line N: ...".
      throw Located(where.empty() ? e.what() : where + ": " + e.what());
    }
  }
}

void Compiler::Line(Words& w, const std::string& where) {
  const std::string what = w.Next();
  if (what == "fov") {
    // A later fov or light line replaces the earlier one.
    fov = w.Float();
  } else if (what == "light") {
    light.clear();
    for (int i = 0; i < 12; ++i) light.push_back(w.Float());
  } else if (what == "material") {
    const long long type = w.Int();
    if (type < 0 || type > 255) w.Fail("materials belong to mesh types 0..255");
    std::vector<double> rec;
    for (int i = 0; i < 7; ++i) rec.push_back(w.Float());
    // A second material for the same type is refused rather than replacing the first.
    if (!materials.emplace(type, rec).second) w.Fail("mesh type " + std::to_string(type) + " has a material already");
  } else if (what == "element") {
    ElementLine(w);
  } else if (what == "repeat") {
    RepeatLine(w);
  } else if (what == "key") {
    KeyLine(w);
  } else if (what == "include") {
    const std::string name = w.Next();
    if (!include) w.Fail("nothing can be included here");
    if (depth >= 8) w.Fail("includes nest too deep");
    ++depth;
    // A reader failure is thrown from this line, so it is located at the include line in the outer
    // source.
    Source(include(name), where.empty() ? name : where + " > " + name);
    --depth;
  } else {
    w.Fail("unknown record '" + what + "'");
  }
}

void Compiler::ElementLine(Words& w) {
  Element e;
  e.type = w.Int();
  e.spawn = w.Int();
  e.despawn = w.Int();
  e.hide = w.Int();
  e.camera = w.Take("camera");
  w.Expect("at");
  for (double& v : e.pos) v = w.Float();
  w.Expect("turn");
  for (long long& v : e.turn) v = w.Int();
  w.Expect("scale");
  for (double& v : e.scale) v = w.Float();
  // Params take every remaining word, so nothing can follow them on the line.
  if (w.Take("params"))
    while (!w.Done()) e.params.push_back(w.Float());
  elements.push_back(e);
}

// repeat COUNT step DX DY DZ [time DT]: COUNT more copies of the element above, each moved by
// (DX, DY, DZ) and its times by DT from the one before.
void Compiler::RepeatLine(Words& w) {
  if (elements.empty()) w.Fail("there is no element above to repeat");
  const long long count = w.Int();
  if (count < 1 || count > 10000) w.Fail("a repeat makes 1 to 10000 copies");
  w.Expect("step");
  double step[3];
  for (double& v : step) v = w.Float();
  long long dt = 0;
  if (w.Take("time")) dt = w.Int();
  for (long long i = 0; i < count; ++i) {
    // Each copy starts from the last element, the previous copy, so steps add up: an element at x
    // = 0, spawn 100 with "repeat 2 step 10 0 0 time 30" adds copies at x = 10, spawn 130 and x =
    // 20, spawn 160. Turn and scale are copied unchanged.
    Element e = elements.back();
    for (int k = 0; k < 3; ++k) e.pos[k] += step[k];
    e.spawn = Shift(e.spawn, dt);
    e.despawn = Shift(e.despawn, dt);
    e.hide = Shift(e.hide, dt);
    elements.push_back(e);
  }
}

// A key's speed may be "auto": the speed at which the camera reaches this key from the one
// before exactly at its time (the path blends the two keys' speeds over the stretch).
void Compiler::KeyLine(Words& w) {
  Key k;
  k.time = w.Float();
  // Equal times pass this check.
  if (!keys.empty() && k.time < keys.back().time) w.Fail("camera keys must come in time order");
  if (keys.empty() && k.time > 1) w.Fail("the first camera key must be at time 1 or before");
  w.Expect("at");
  for (double& v : k.pos) v = w.Float();
  w.Expect("turn");
  for (long long& v : k.turn) v = w.Int();
  w.Expect("speed");
  if (w.Take("auto")) {
    if (keys.empty()) w.Fail("the first camera key needs a speed of its own");
    const Key& a = keys.back();
    if (k.time <= a.time) w.Fail("an automatic speed needs time to pass since the key above");
    double d2 = 0;
    for (int i = 0; i < 3; ++i) d2 += (k.pos[i] - a.pos[i]) * (k.pos[i] - a.pos[i]);
    // A gap of 30 over 6 time units after a key at speed 4 gives 2 * 5 * 30 / 6 - 4 = 46; with a
    // previous speed of 60 the result is -10 and is refused.
    k.speed = 2 * 5 * std::sqrt(d2) / (k.time - a.time) - a.speed;
    if (k.speed < 0) w.Fail("the key above is too fast to stop here in time");
  } else {
    k.speed = w.Float();
  }
  k.smooth = w.Take("smooth");
  keys.push_back(k);
}

}  // namespace

std::string CompileStageMap(const std::string& source, const IncludeReader& include) {
  Compiler c(include);
  c.Source(source, "");
  // The output needs light values and at least one key; zero elements is allowed.
  if (c.light.empty()) throw std::runtime_error("the map has no light line");
  if (c.keys.empty()) throw std::runtime_error("the map has no camera key");

  std::vector<std::string> out;  // one value per entry
  auto put = [&](const std::string& v) { out.push_back(v); };
  put("0");
  put(Num(c.fov));
  for (double v : c.light) put(Num(v));
  // Records run from type 0 to the highest type given: materials for types 0 and 3 give 4 records,
  // types 1 and 2 taking the default.
  const long long records = c.materials.empty() ? 0 : c.materials.rbegin()->first + 1;
  put(std::to_string(records));
  for (long long k = 0; k < records; ++k) {
    auto it = c.materials.find(k);
    const std::vector<double> rec = it != c.materials.end() ? it->second : std::vector<double>{1, 1, 1, 0, 10, 0, 0};
    for (double v : rec) put(Num(v));
  }
  put(std::to_string(c.elements.size()));
  for (const Element& e : c.elements) {
    for (long long v : {e.type, e.spawn, e.despawn, e.hide}) put(std::to_string(v));
    put(e.camera ? "1" : "0");
    for (double v : e.pos) put(Num(v));
    for (long long v : e.turn) put(std::to_string(v));
    for (double v : e.scale) put(Num(v));
    put(std::to_string(e.params.size()));
    for (double v : e.params) put(Num(v));
  }
  put(std::to_string(c.keys.size()));
  for (const Key& k : c.keys) {
    put(Num(k.time));
    for (double v : k.pos) put(Num(v));
    for (long long v : k.turn) put(std::to_string(v));
    put(Num(k.speed));
    put(k.smooth ? "1" : "0");
  }

  std::string text;
  // Every value ends with CR LF, the last one too.
  for (const auto& v : out) text += v + "\r\n";
  return text;
}

}  // namespace vlscene
