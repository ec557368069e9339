#pragma once
// The high score and the score at the top right of the play screen: the words "hiscore" and
// "score" and two nine-digit numbers over the dark panels. Its glyph sprites are made once and
// only change their digit frames, shown while a game is played, no demo runs and the ship is
// not up by the display.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

class TScoreDisplay final : public TOBJ {
 public:
  explicit TScoreDisplay(TOBJList& World);
  void Move() override;
  // Digit e (8 = the leftmost) of Value as the display shows it: 0..9, or -1 for none (the
  // leading place of a value of a billion or more, or a negative one).
  static int32_t DigitAt(int32_t Value, int32_t E);
  // Joint slots: the two words, then the nine high-score digits, then the nine score digits.
  static constexpr int32_t kHiDigits = 12, kScoreDigits = 21, kSlots = 30;

 private:
  void Refresh();
  void ShowNumber(int32_t FirstSlot, int32_t Value, bool Visible);
  TOBJList& W;
};
