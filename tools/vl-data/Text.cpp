/*
 * Splits raw bytes into lines and lines into comma fields, and parses whole strings as numbers,
 * for the game's line-based text formats.
 */
#include "Text.h"

#include <cerrno>
#include <cstdlib>

namespace vldata {

std::vector<std::string> SplitLines(std::span<const uint8_t> bytes) {
  std::vector<std::string> lines;
  std::string cur;
  for (uint8_t b : bytes) {
    if (b == '\n') {
      // A CR is removed only right before an LF or at the very end, so a CR inside a line stays.
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(b));
    }
  }
  if (!cur.empty()) {
    if (cur.back() == '\r') cur.pop_back();
    lines.push_back(cur);
  }
  return lines;
}

std::vector<std::string> CommaFields(const std::string& line) {
  // Starting with one field means an empty line yields one empty field and "a,b," yields three
  // fields.
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // An escaped comma or space is kept as a character; a backslash at the end of the line is kept
    // as itself.
    if (c == '\\' && i + 1 < line.size()) {
      fields.back().push_back(line[++i]);
    } else if (c == ',') {
      fields.emplace_back();
    } else if (c != ' ' && c != '\t') {
      fields.back().push_back(c);
    }
  }
  return fields;
}

bool IsComment(const std::string& line) { return line.size() >= 2 && line[0] == '/' && line[1] == '/'; }

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

std::optional<long long> ParseInt(const std::string& raw) {
  const std::string s = Trim(raw);
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  // Trailing characters or an out-of-range value give nullopt, so "12x" fails while " 12 " passes
  // after trimming.
  if (errno || *end) return std::nullopt;
  return v;
}

std::optional<double> ParseFloat(const std::string& raw) {
  const std::string s = Trim(raw);
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  if (errno || *end) return std::nullopt;
  return v;
}

}  // namespace vldata
