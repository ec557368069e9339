#pragma once
// Small text helpers for the game's line-based formats.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vldata {

// Lines split at LF with any CR dropped; a final empty line after the last LF is not a line.
std::vector<std::string> SplitLines(std::span<const uint8_t> bytes);
// Comma fields as the game reads them: spaces dropped, "\" escapes the next character.
std::vector<std::string> CommaFields(const std::string& line);
bool IsComment(const std::string& line);  // starts with "//"
std::optional<long long> ParseInt(const std::string& s);
std::optional<double> ParseFloat(const std::string& s);
std::string Trim(const std::string& s);

}  // namespace vldata
