/*
 * Plain string helpers: a comma-field reader with backslash escapes, two millisecond formatters
 * and a 48-entry glyph table that GlyphChar, GlyphIndex and GlyphText read in both directions. The
 * machine identifier is passed through from the platform layer.
 */
#include "objects/GameText.h"

#include <cstdio>

#include "platform/sys/MachineId.h"

std::string GetField(std::string_view S, int32_t N) {
  std::string out;
  int32_t field = 0;
  bool escape = false;
  for (const char c : S) {
    // An unescaped comma moves to the next field before the check below, so the comma itself is
    // never copied. With "a,b\,c" and N 1, the escaped comma stays in field 1 and the result is
    // "b,c".
    if (!escape && c == ',') ++field;
    if (field > N) break;
    const bool lineBreak = c == '\r' || c == '\n';
    if (escape) {
      if (field == N && !lineBreak) out.push_back(c);
      escape = false;
    } else if (c != ' ' && c != ',' && c != '\\' && !lineBreak) {
      if (field == N) out.push_back(c);
    }
    if (!escape && c == '\\') escape = true;
  }
  return out;
}

std::string FormatSeconds(int32_t Ms) {
  // Stored times are never negative; a damaged one is shown with a sign rather than as
  // negative digits.
  int64_t m = Ms;
  std::string sign;
  // The value is widened to 64 bits first, so negating the lowest int32 does not overflow.
  if (m < 0) {
    sign = "-";
    m = -m;
  }
  const int64_t whole = m / 1000;
  const int64_t tenths = m / 100 - whole * 10;
  const int64_t hundredths = m / 10 - (m / 100) * 10;
  return sign + std::to_string(whole) + "." + std::to_string(tenths) + std::to_string(hundredths);
}

std::string FormatClock(int32_t T) {
  // 900000 ms is 15 minutes. T 897655 leaves 2345 ms, which prints as 00:02:34 (minutes, seconds,
  // hundredths).
  const int64_t m = T != 0 ? 900000LL - T : 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2lld:%.2lld:%.2lld", static_cast<long long>(m / 60000),
                static_cast<long long>((m / 1000) % 60), static_cast<long long>((m % 1000) / 10));
  return buf;
}

void GetMachineId(std::string& Id) { Id = plat::GetMachineId(); }

const char CharTable[kGlyphCount + 1] = "0123456789abcdefghijklmnopqrstuvwxyz.,:;\"+-*/!? ";

char GlyphChar(int32_t Index) {
  if (Index < 0 || Index >= kGlyphCount) return ' ';
  return CharTable[Index];
}

int32_t GlyphIndex(char C) {
  for (int32_t i = 0; i < kGlyphCount; ++i)
    if (CharTable[i] == C) return i;
  return -1;
}

std::string GlyphText(std::span<const int32_t> Indices) {
  std::string s;
  s.reserve(Indices.size());
  for (const int32_t i : Indices) s.push_back(GlyphChar(i));
  return s;
}
