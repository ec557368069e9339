/*
 * Every glyph joint is built once in the constructor: the letters of both words, then nine digit
 * joints per number, leftmost first, each holding frames 0 to 9. Each update, Refresh recomputes
 * visibility from world state, and ShowNumber picks each place's frame through DigitAt. The slot
 * numbering follows build order, and kHiDigits and kScoreDigits depend on it.
 */
#include "hud/ScoreDisplay.h"

#include "gfx/Sprite.h"
#include "hud/Characters.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TScoreDisplay);

namespace {

constexpr int32_t kNumberX = 488, kHiY = 8, kScoreY = 32;

}  // namespace

TScoreDisplay::TScoreDisplay(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TScoreDisplay";
  Kind = ObjKind::System;
  X = kNumberX;
  Y = kHiY;
  const bool smooth = W.Settings.ResolutionIndex > 1;
  int32_t slot = 0;
  auto word = [&](const char* text, int32_t x, int32_t y) {
    // slot runs on across the words and numbers: "hiscore" takes 0..6 and "score" 7..11, so the
    // digits start at 12 and 21.
    for (int32_t k = 0; text[k]; ++k)
      AddCell(W, *this, slot++, x + 16 * k, y, 16, 32, 100, 1, kFontSheet,
              hudcells::StandardGlyph(StandardGlyph(text[k])), smooth);
  };
  word("hiscore", 360, kHiY);
  word("score", 392, kScoreY);
  for (int32_t y : {kHiY, kScoreY})
    for (int32_t e = 8; e >= 0; --e) {
      // Place e = 8 sits at kNumberX and e = 0 at kNumberX + 128.
      TJoint& j = AddCell(W, *this, slot++, kNumberX + 128 - 16 * e, y, 16, 32, 100, 1, kFontSheet,
                          hudcells::StandardGlyph(0), smooth);
      for (int32_t d = 1; d < 10; ++d) AddFrame(W, j.Sprite(), kFontSheet, hudcells::StandardGlyph(d));
    }
  Refresh();
}

int32_t TScoreDisplay::DigitAt(int32_t Value, int32_t E) {
  int32_t power = 100000000;
  // Takes the quotient at each power of ten from 10^8 down and subtracts it off. Example: 1234 at
  // E = 3 gives 1, and higher places give 0, so leading zeros are shown.
  for (int32_t e = 8; e >= 0; --e, power /= 10) {
    const int32_t d = Value / power;
    if (e == E) return d >= 0 && d <= 9 ? d : -1;
    // The product is formed in unsigned arithmetic and subtracted with WrapSub.
    Value = WrapSub(Value, static_cast<int32_t>(static_cast<uint32_t>(d) * static_cast<uint32_t>(power)));
  }
  return -1;
}

void TScoreDisplay::ShowNumber(int32_t First, int32_t Value, bool Visible) {
  for (int32_t e = 8; e >= 0; --e) {
    TSpriteEX& s = Joints[static_cast<size_t>(First + 8 - e)]->Sprite();
    const int32_t d = DigitAt(Value, e);
    // A place of -1 is hidden but keeps its last frame.
    s.Visible = Visible && d >= 0;
    if (d >= 0) ShowFrame(s, d);
  }
}

void TScoreDisplay::Move() {
  TOBJ::Move();
  Refresh();
}

void TScoreDisplay::Refresh() {
  const bool shown = W.State == TPlayState::Playing && !W.DemoRunning && !W.ScoreHidden;
  // Only the word glyphs, the slots below kHiDigits, are set here; ShowNumber sets the digits.
  for (int32_t i = 0; i < kHiDigits; ++i) Joints[static_cast<size_t>(i)]->Sprite().Visible = shown;
  ShowNumber(kHiDigits, W.HiScore, shown);
  ShowNumber(kScoreDigits, W.GameScore, shown);
}
