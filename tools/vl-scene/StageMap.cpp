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
    if (!Done() && words_[at_] == word) return ++at_, true;
    return false;
  }
  void Expect(const std::string& word) {
    if (!Take(word)) Fail("expected '" + word + "'");
  }
  double Float() {
    const std::string w = Next();
    double v = 0;
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) Fail("'" + w + "' is not a number");
    return v;
  }
  long long Int() {
    const std::string w = Next();
    long long v = 0;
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

std::string CompileStageMap(const std::string& source) {
  std::vector<std::string> out;  // one value per entry
  auto put = [&](const std::string& v) { out.push_back(v); };
  double fov = 90;
  std::vector<double> light;
  std::map<long long, std::vector<double>> materials;
  std::vector<std::string> elements, keys;
  int elementCount = 0, keyCount = 0;
  double lastKey = -1e300;

  std::istringstream in(source);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    Words w(line, n);
    if (w.Done()) continue;
    const std::string what = w.Next();
    if (what == "fov") {
      fov = w.Float();
    } else if (what == "light") {
      light.clear();
      for (int i = 0; i < 12; ++i) light.push_back(w.Float());
    } else if (what == "material") {
      const long long type = w.Int();
      if (type < 0 || type > 255) w.Fail("materials belong to mesh types 0..255");
      std::vector<double> rec;
      for (int i = 0; i < 7; ++i) rec.push_back(w.Float());
      if (!materials.emplace(type, rec).second) w.Fail("mesh type " + std::to_string(type) + " has a material already");
    } else if (what == "element") {
      const long long type = w.Int(), spawn = w.Int(), despawn = w.Int(), hide = w.Int();
      const bool camera = w.Take("camera");
      std::vector<std::string> rec = {std::to_string(type), std::to_string(spawn), std::to_string(despawn),
                                      std::to_string(hide), camera ? "1" : "0"};
      w.Expect("at");
      for (int i = 0; i < 3; ++i) rec.push_back(Num(w.Float()));
      w.Expect("turn");
      for (int i = 0; i < 3; ++i) rec.push_back(std::to_string(w.Int()));
      w.Expect("scale");
      for (int i = 0; i < 3; ++i) rec.push_back(Num(w.Float()));
      std::vector<std::string> params;
      if (w.Take("params"))
        while (!w.Done()) params.push_back(Num(w.Float()));
      rec.push_back(std::to_string(params.size()));
      rec.insert(rec.end(), params.begin(), params.end());
      elements.insert(elements.end(), rec.begin(), rec.end());
      ++elementCount;
    } else if (what == "key") {
      const double time = w.Float();
      if (time < lastKey) w.Fail("camera keys must come in time order");
      if (keyCount == 0 && time > 1) w.Fail("the first camera key must be at time 1 or before");
      lastKey = time;
      std::vector<std::string> rec = {Num(time)};
      w.Expect("at");
      for (int i = 0; i < 3; ++i) rec.push_back(Num(w.Float()));
      w.Expect("turn");
      for (int i = 0; i < 3; ++i) rec.push_back(std::to_string(w.Int()));
      w.Expect("speed");
      rec.push_back(Num(w.Float()));
      rec.push_back(w.Take("smooth") ? "1" : "0");
      keys.insert(keys.end(), rec.begin(), rec.end());
      ++keyCount;
    } else {
      w.Fail("unknown record '" + what + "'");
    }
    if (!w.Done()) w.Fail("unexpected '" + w.Next() + "'");
  }
  if (light.empty()) throw std::runtime_error("the map has no light line");
  if (keyCount == 0) throw std::runtime_error("the map has no camera key");

  put("0");
  put(Num(fov));
  for (double v : light) put(Num(v));
  const long long records = materials.empty() ? 0 : materials.rbegin()->first + 1;
  put(std::to_string(records));
  for (long long k = 0; k < records; ++k) {
    auto it = materials.find(k);
    const std::vector<double> rec = it != materials.end() ? it->second : std::vector<double>{1, 1, 1, 0, 10, 0, 0};
    for (double v : rec) put(Num(v));
  }
  put(std::to_string(elementCount));
  out.insert(out.end(), elements.begin(), elements.end());
  put(std::to_string(keyCount));
  out.insert(out.end(), keys.begin(), keys.end());

  std::string text;
  for (const auto& v : out) text += v + "\r\n";
  return text;
}

}  // namespace vlscene
