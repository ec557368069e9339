#pragma once
// The clock and the frame rate of the play screen, and the big count-down of the last ten
// seconds.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

// The time left, three digits of seconds and two of hundredths, on a grey plate at the bottom.
// It ends (with its digits) when the stage gives no result.
class TLimitTime final : public TOBJ {
 public:
  TLimitTime(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
  void Kill() override;
  // The counter frame of place I (0..4: three of seconds, two of hundredths) for a time left.
  static int32_t DigitOf(int32_t TimeLeftMs, int32_t I);
  ObjectHandle Counters[6];

 private:
  void Show();
  TOBJList& W;
};

// The frames drawn in the last second, on a dark plate at the bottom left. It ends (with its
// digits) when the stage gives no result.
class TFPSIndicator final : public TOBJ {
 public:
  TFPSIndicator(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
  void Kill() override;
  ObjectHandle Counters[3];

 private:
  void Show();
  TOBJList& W;
};

// One of three shaking layers of the big count-down shown while less than ten seconds are
// left: seconds at seven times size, tenths and hundredths at three times. It ends at time 0
// or when the stage is cleared.
class TCountDown final : public TOBJ {
 public:
  TCountDown(TOBJList& World, int32_t X, int32_t Y, int32_t Layer);
  void Move() override;
  int32_t Phase;
  int32_t Layer;

 private:
  TOBJList& W;
};
