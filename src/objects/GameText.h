#pragma once
// Small text helpers of the game files and screens: comma-field splitting, clock texts, the
// glyph table of the bitmap font and the machine identifier.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Field N (0-based) of a comma-separated line. Spaces outside an escape are dropped, "\"
// makes the next character literal; a missing field is empty. Line breaks are dropped.
std::string GetField(std::string_view S, int32_t N);
// Milliseconds as seconds with two truncated decimals: 12345 gives "12.34".
std::string FormatSeconds(int32_t Ms);
// A remaining time T shown as the time used out of 15 minutes, "mm:ss:hh"; 0 gives 00:00:00.
std::string FormatClock(int32_t T);

// This machine's identifier (up to 12 characters, possibly empty).
void GetMachineId(std::string& Id);

// The 48 glyphs of the bitmap font in glyph-index order; 47 is the space.
inline constexpr int32_t kGlyphCount = 48;
inline constexpr int32_t kGlyphSpace = 47;
extern const char CharTable[kGlyphCount + 1];
// Character of a glyph index; an index outside 0..47 (damaged file, network record) is a space.
char GlyphChar(int32_t Index);
// Glyph index of a character (first match in the table), or -1 when it has no glyph.
int32_t GlyphIndex(char C);
// A name or text made of glyph indices.
std::string GlyphText(std::span<const int32_t> Indices);
