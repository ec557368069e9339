#pragma once
// Where every picture of the text and HUD sheets lies: the glyph cells of "font.bmp" and
// "font_gothic.bmp", the gauge, panel, warning, menu and title-logo cells of "gauge.bmp", and
// the menu-item pieces of "Effects9.bmp". The HUD and text objects cut their sprites from these
// rectangles and vl-art paints the sheets into the same rectangles, so the two cannot drift.
//
// A rectangle is given as the sprite code takes it: left, top, right, bottom in texels of the
// sheet (u = left / sheet width ... right / sheet width). Some pictures are read through two
// rectangles that differ by a texel (the glow, the lamp light and the connecting dot); both are
// listed under their own names.
#include <array>
#include <cstdint>

namespace hudcells {

struct SheetRect {
  int16_t left, top, right, bottom;
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
};

// The character tables: the position of a character is its glyph index.
// Standard table: glyphs 0..47 live in "font.bmp" (and, bright, in "font_gothic.bmp"); 48..52
// are the key symbols of "gauge.bmp". The space is glyph 47.
inline constexpr char kStandardChars[] = "0123456789abcdefghijklmnopqrstuvwxyz.,:;\"+-*/!? ^~|_{";
inline constexpr int kStandardCount = 53;
inline constexpr int kStandardSpace = 47;
// Orange table: digits, lower case, punctuation with the apostrophe, upper case and symbols.
inline constexpr char kOrangeChars[] =
    "0123456789abcdefghijklmnopqrstuvwxyz.,:;'+-*/!? ABCDEFGHIJKLMNOPQRSTUVWXYZ<>\"#$%&()=~\\@";
inline constexpr int kOrangeCount = 87;
inline constexpr int kOrangeSpace = 47;
static_assert(sizeof(kStandardChars) == kStandardCount + 1 && sizeof(kOrangeChars) == kOrangeCount + 1);

// ---- "font.bmp" (256 x 128): the standard glyphs, white, each in a 16 x 32 cell ----
inline constexpr int kFontSheetWidth = 256, kFontSheetHeight = 128;

// Top-left corner of the cell of standard glyph i (0..47).
constexpr std::array<int, 2> StandardCellOrigin(int i) {
  if (i < 10) return {16 * i, 0};
  if (i < 36) return {16 * ((i - 10) % 13), 32 + 32 * ((i - 10) / 13)};
  return {16 * (i - 36), 96};
}
// The rectangle drawn on a 16 x 32 sprite: the cell's first column is left out.
constexpr SheetRect StandardGlyph(int i) {
  const auto o = StandardCellOrigin(i);
  return {static_cast<int16_t>(o[0] + 1), static_cast<int16_t>(o[1]), static_cast<int16_t>(o[0] + 16),
          static_cast<int16_t>(o[1] + 32)};
}
// A texel that is always fully transparent, for sprites that must exist but show nothing.
inline constexpr SheetRect kFontClearTexel{255, 127, 256, 128};

// ---- "font_gothic.bmp" (512 x 512): large digits, suffixes, bright and orange glyphs ----
inline constexpr int kGothicSheetSize = 512;

// Large digit d (0..9), 80 x 64, white: pop-up multipliers, hit counts, counters, rankings.
constexpr SheetRect LargeDigit(int d) {
  const int x = 80 * (d % 5), y = 64 * (d / 5);
  return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 80), static_cast<int16_t>(y + 64)};
}
// The same digit as the countdown reads it, one texel in from the top-left.
constexpr SheetRect CountdownDigit(int d) {
  const SheetRect r = LargeDigit(d);
  return {static_cast<int16_t>(r.left + 1), static_cast<int16_t>(r.top + 1), r.right, r.bottom};
}
inline constexpr SheetRect kMultiplySign{401, 1, 448, 64};   // 48 x 64 sprite
inline constexpr SheetRect kHitCountLabel{401, 65, 464, 112};  // 64 x 48 sprite, the word "hits"

// Ordinal suffixes after a large digit, 96 x 48: 0 "st", 1 "nd", 2 "rd", 3 "th".
inline constexpr const char* kOrdinalSuffixText[4] = {"st", "nd", "rd", "th"};
constexpr SheetRect OrdinalSuffix(int k) {
  return {static_cast<int16_t>(96 * k), 128, static_cast<int16_t>(96 * k + 96), 176};
}

// Bright glyph i (standard table 0..47), 32 x 32, white with a dark rim: score pop-ups.
constexpr SheetRect BrightGlyph(int i) {
  int x, y;
  if (i < 10) {
    x = 32 * i, y = 176;
  } else if (i < 36) {
    x = 32 * ((i - 10) % 13), y = 208 + 32 * ((i - 10) / 13);
  } else {
    x = 32 * (i - 36), y = 272;
  }
  return {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + 32), static_cast<int16_t>(y + 32)};
}

// Top-left corner of the 32 x 32 cell of orange glyph i (orange table 0..86).
constexpr std::array<int, 2> OrangeCellOrigin(int i) {
  if (i < 10) return {32 * i, 304};
  if (i < 74) return {32 * ((i - 10) % 16), 336 + 32 * ((i - 10) / 16)};
  return {32 * (i - 74), 464};
}
// Orange glyph i as drawn (additive, with a grey copy behind it); 31 x 31 texels.
constexpr SheetRect OrangeGlyph(int i) {
  const auto o = OrangeCellOrigin(i);
  return {static_cast<int16_t>(o[0]), static_cast<int16_t>(o[1]), static_cast<int16_t>(o[0] + 31),
          static_cast<int16_t>(o[1] + 31)};
}
// Counter frames 0..11 (additive): 0..9 are the orange digits, 10 the separator, 11 blank.
inline constexpr int kCounterSeparator = 10, kCounterBlank = 11;
constexpr SheetRect CounterFrame(int i) {
  return {static_cast<int16_t>(32 * i), 304, static_cast<int16_t>(32 * i + 31), 335};
}
inline constexpr SheetRect kFrameRateCaption{384, 304, 431, 335};  // 48 x 32, additive
inline constexpr SheetRect kTimeCaption{432, 304, 495, 335};       // 64 x 32, additive

// ---- "gauge.bmp" (512 x 512): gauges, panels, warnings, menu plates and the title logo ----
inline constexpr int kGaugeSheetSize = 512;

// Shield gauges: a 224 x 32 frame whose bar window runs from x 24 to the right end in its
// top 16 rows; the fill and glow pivot 24 texels in, so the bar shrinks toward the window's
// left end, and the caption icon sits left of it.
inline constexpr SheetRect kShieldFrame{1, 1, 224, 32};
inline constexpr SheetRect kGaugeTrack{1, 33, 224, 48};       // dark bar bed behind the fill
inline constexpr SheetRect kEnemyGaugeTrack{25, 33, 203, 48};
inline constexpr SheetRect kGaugeFill{1, 49, 224, 64};        // white bar, tinted; empty left of x 25
inline constexpr SheetRect kEnemyGaugeFill{25, 49, 203, 64};
inline constexpr SheetRect kEnemyGaugeTick{33, 49, 34, 64};   // one solid column of the fill
inline constexpr SheetRect kShieldGaugeGlow{1, 65, 224, 96};  // soft light along the bar, tinted
inline constexpr SheetRect kGaugeGlow{1, 65, 224, 95};
inline constexpr int kGaugePivotX = 24;  // the fill and glow shrink toward this column
inline constexpr SheetRect kPlayerShieldCaption{1, 97, 96, 128};
inline constexpr SheetRect kMothershipCaption{1, 129, 144, 160};
inline constexpr SheetRect kMissileCaption{1, 161, 112, 192};
inline constexpr SheetRect kMissileLampBase{97, 97, 128, 128};
inline constexpr SheetRect kMissileLampHalo{129, 97, 160, 128};   // additive
inline constexpr SheetRect kMissileLampLight{161, 97, 192, 128};  // additive
inline constexpr SheetRect kConnectingDot{160, 96, 191, 127};     // additive; the lamp light again

// Plates on the band y 192..223: one continuous dark glass strip, cut several ways.
inline constexpr SheetRect kMenuPlateStyle6{1, 192, 111, 223};
inline constexpr SheetRect kMenuPlateStyle5{120, 192, 239, 223};
inline constexpr SheetRect kMenuPlateStyle7{1, 192, 231, 223};  // tutorial captions
inline constexpr SheetRect kScorePanel{1, 193, 112, 224};       // tinted black
inline constexpr SheetRect kFrameRatePanel{112, 192, 239, 223};  // tinted black
inline constexpr SheetRect kTimePanel{0, 224, 207, 255};         // tinted grey

inline constexpr SheetRect kMothershipDamagedSign{289, 225, 400, 304};

// Warning gauge: the 80 x 80 pieces turn about (43, 36) of their cell.
inline constexpr SheetRect kWarningFace{1, 257, 80, 336};
inline constexpr SheetRect kWarningFaceGlow{1, 337, 80, 416};  // additive
inline constexpr int kWarningPivotX = 43, kWarningPivotY = 36;
inline constexpr SheetRect kWarningArrow{81, 257, 128, 304};   // points right (+x) at angle 0
inline constexpr SheetRect kWarningBlink{129, 257, 176, 304};  // additive
inline constexpr SheetRect kWarningRingFirst{209, 257, 244, 288};
inline constexpr SheetRect kWarningRingSecond{177, 257, 208, 288};
inline constexpr SheetRect kWarningLabel{241, 257, 288, 288};  // additive; shares columns 241..243
inline constexpr SheetRect kWarningCircle{1, 417, 80, 496};    // shrinking ring

// Key symbols, standard glyphs 48..52 ('^' right, '~' left, '|' end, '_' down, '{' up), 32 x 32.
constexpr SheetRect KeyGlyph(int i) {
  const int x = 32 * i - 1424;
  return {static_cast<int16_t>(x), 305, static_cast<int16_t>(x + 31), 336};
}

// Attraction bracket: left cap, middle (stretched) and right cap, 16 x 64 sprites, additive.
inline constexpr SheetRect kBracketLeft{80, 336, 95, 383};
inline constexpr SheetRect kBracketMiddle{96, 336, 111, 383};
inline constexpr SheetRect kBracketRight{112, 336, 127, 383};

inline constexpr SheetRect kTitleLogoLeft{129, 337, 368, 368};   // 240 x 32
inline constexpr SheetRect kTitleLogoRight{129, 369, 351, 400};  // 224 x 32, continues the left part
inline constexpr SheetRect kDangerSign{80, 416, 159, 495};
inline constexpr SheetRect kTitleCursorBar{161, 417, 320, 448};
inline constexpr SheetRect kTitleMenuPlate{161, 449, 336, 480};

// Pictures whose place on the sheet is ours to choose.
inline constexpr SheetRect kGuideArrow{256, 0, 288, 32};       // 32 x 32, additive, points right
inline constexpr SheetRect kEnemyLockRing{384, 320, 512, 448};  // 128 x 128, additive
// The mothership seen from the side, bow to the right (204 x 128), and the long engine wake
// drawn in front of its stern (255 x 30, fading out to the left): the demos' set piece and the
// game-over picture.
inline constexpr SheetRect kMothership{300, 0, 504, 128};
inline constexpr SheetRect kMothershipWake{256, 136, 511, 166};

// ---- "Effects9.bmp": the menu-item pieces (left cap, middle, right cap) ----
inline constexpr SheetRect kGlassBar[3] = {{0, 48, 16, 80}, {16, 48, 32, 80}, {32, 48, 48, 80}};   // tinted black
inline constexpr SheetRect kItemFrame[3] = {{0, 1, 16, 48}, {16, 1, 32, 48}, {32, 1, 48, 48}};
inline constexpr SheetRect kItemGlow[3] = {{48, 1, 64, 48}, {64, 1, 80, 48}, {80, 1, 96, 48}};  // additive
inline constexpr SheetRect kItemLine[3] = {{0, 81, 16, 96}, {16, 81, 32, 96}, {32, 81, 48, 96}};
inline constexpr SheetRect kItemStrip{1, 97, 16, 112};
inline constexpr SheetRect kItemArrow{112, 96, 128, 112};  // 16 x 16 marker, points right

// ---- "Effects10.bmp" (256 x 256), upper half: the ship's hit-area marker ----
inline constexpr SheetRect kHitAreaRing{1, 65, 64, 128};   // 64 x 64 ring round the damage box
inline constexpr SheetRect kHitAreaFlare{1, 1, 256, 64};  // 256 x 64 horizontal flare, additive

}  // namespace hudcells
