#pragma once
// The character objects: one glyph of the bitmap fonts each, living in the world like any
// object so that it drifts, blinks and dies with the frame loop. A sentence lays them out.
#include <cstdint>
#include <string_view>

#include "objects/Object.h"

class TWorldBase;

// Glyph index of C in the standard table (first match), or the space when it has none.
int32_t StandardGlyph(char C);
// Glyph index of C in the orange table (first match), or the space when it has none.
int32_t OrangeGlyph(char C);

// A glyph of the standard font. Its pivot lies (AnchorX, AnchorY) from the glyph's top-left
// corner and sits on (X, Y). The look and life follow GlyphKind: 1 drifts and dies at update
// 50; 2 and 8 drift, flash red and white and die at 50; 10 flashes and stays; 9 (sentences)
// stays; the world's one-line texts (0, 3 to 7) live for one update. An index outside the
// table draws a space.
class TMoji final : public TOBJ {
 public:
  TMoji(TWorldBase& World, int32_t Index, int32_t X, int32_t Y, int32_t AnchorX, int32_t AnchorY, int32_t GlyphKind);
  void Move() override;
  int32_t Glyph;
  int32_t GlyphKind;
};

// A bright glyph, 32 x 32 with its top-left corner at (X, Y). Variant 1 blinks red and white
// while a game is being played.
class TMoji_blight final : public TOBJ {
 public:
  TMoji_blight(TWorldBase& World, int32_t Index, int32_t X, int32_t Y, int32_t Variant);
  void Move() override;
  int32_t Glyph;
  int32_t Variant;
};

// An orange-table glyph: the glyph drawn additively at Depth with a grey copy behind it.
class TMoji_orange final : public TOBJ {
 public:
  TMoji_orange(TWorldBase& World, int32_t Index, int32_t X, int32_t Y, int32_t Depth);
  int32_t Glyph;
};

// A large digit (indices 0..9) at Depth, or for any other index the ordinal suffix its
// character starts ("s" st, "n" nd, "r" rd, anything else th), a little lower and right.
class TMoji_gothic final : public TOBJ {
 public:
  TMoji_gothic(TWorldBase& World, int32_t Index, int32_t X, int32_t Y, int32_t Depth);
  int32_t Glyph;
};
