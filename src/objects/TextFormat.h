#pragma once
// Text forms of the ranking and replay screens: scores, names, dates and times.
#include <cstdint>
#include <span>
#include <string>

// At least nine digits, zero-padded on the left ("000012345"); a minus sign goes first.
std::string FormatScore9(int32_t Value);
// The name of glyph codes (a code outside the table shows as a space).
std::string FormatName(std::span<const int32_t> Glyphs);
// Month "/" day "/" year, month and day zero-padded to two digits: "03/07/2026".
std::string FormatDate(int32_t Year, int32_t Month, int32_t Day);
// Seconds "." tenths and hundredths: 12345 ms gives "12.34".
std::string FormatHundredths(int32_t Ms);
// Seconds "." milliseconds without padding: 12345 gives "12.345", 12005 gives "12.5".
std::string FormatMillis(int32_t Ms);
