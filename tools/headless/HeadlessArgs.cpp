#include "HeadlessArgs.h"

#include <charconv>
#include <functional>

namespace headless {
namespace {

bool ParseCount(const std::string& text, int64_t& out) {
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0) return false;
  out = v;
  return true;
}

struct Option {
  const char* name;
  const char* valueHint;  // null when the option takes no value
  const char* help;
  std::function<bool(const std::string& value, Args&)> store;
};

const std::vector<Option>& Options() {
  static const std::vector<Option> options = {
      {"--updates", "N", "run N world updates (default 600), then print the state line",
       [](const std::string& v, Args& a) { return ParseCount(v, a.updates); }},
      {"--help", nullptr, "show this text", [](const std::string&, Args& a) { return a.help = true; }},
  };
  return options;
}

}  // namespace

std::string Usage() {
  std::string u = "usage: vesperlance-headless [options]\n";
  for (const Option& o : Options()) {
    std::string left = std::string("  ") + o.name + (o.valueHint ? std::string(" ") + o.valueHint : "");
    left.resize(left.size() < 18 ? 18 : left.size() + 1, ' ');
    u += left + o.help + "\n";
  }
  return u;
}

bool ParseArgs(const std::vector<std::string>& argv, Args& out, std::string& error) {
  for (size_t i = 0; i < argv.size(); ++i) {
    const Option* found = nullptr;
    for (const Option& o : Options()) {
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
      value = argv[++i];
    }
    if (!found->store(value, out)) {
      error = std::string("bad value for ") + found->name + ": " + value;
      return false;
    }
  }
  return true;
}

}  // namespace headless
