/*
 * Turns scores, glyph-coded names, dates and millisecond times into display strings; each function
 * stands alone and keeps no state.
 */
#include "objects/TextFormat.h"

#include <cstdio>
#include <cstdlib>

#include "objects/GameText.h"

std::string FormatScore9(int32_t Value) {
  char buf[24];
  // Taking the magnitude as long long keeps INT32_MIN in range, and with ten digits it prints
  // whole, because 9 is only a minimum width.
  std::snprintf(buf, sizeof buf, "%s%09lld", Value < 0 ? "-" : "", std::llabs(static_cast<long long>(Value)));
  return buf;
}

std::string FormatName(std::span<const int32_t> Glyphs) { return GlyphText(Glyphs); }

std::string FormatDate(int32_t Year, int32_t Month, int32_t Day) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%d", Month, Day, Year);
  return buf;
}

std::string FormatHundredths(int32_t Ms) { return FormatSeconds(Ms); }

std::string FormatMillis(int32_t Ms) {
  const long long v = Ms;
  const char* sign = v < 0 ? "-" : "";
  const long long a = std::llabs(v);
  return sign + std::to_string(a / 1000) + "." + std::to_string(a % 1000);
}
