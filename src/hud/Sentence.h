#pragma once
// A line of text made of character objects: an invisible root joint carries every character's
// joint, so moving the root moves the line; colour, alpha, depth and death are passed on.
#include <cstdint>
#include <string>
#include <vector>

#include "objects/Object.h"

class TWorldBase;

// Style: 0 standard glyphs 16 apart; 1 bright glyphs 18 apart; 2 large digits and suffixes 48
// apart; 3 bright glyphs that blink in play; 4 orange glyphs 18 apart; 5 red flashing standard
// glyphs 16 apart. Spacing adds to the advance; the first character's top-left is at (X, Y).
class TSprSentence final : public TOBJ {
 public:
  TSprSentence(TWorldBase& World, std::string Text, int32_t X, int32_t Y, int32_t Spacing, int32_t Style);
  void Kill() override;
  void SetAlpha(uint8_t Alpha);
  void SetRGB(uint8_t Red, uint8_t Green, uint8_t Blue);
  void SetDepth(uint16_t Depth);
  // Moves the whole line.
  void MoveBy(float Dx, float Dy);
  // The character advance of a style, before spacing.
  static int32_t Advance(int32_t Style);
  std::vector<ObjectHandle> Characters;
  int32_t Style;
};
