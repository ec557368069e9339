#pragma once
// Warnings on the play screen: the gauge that marks a threat coming in from a screen edge (a
// face, an arrow to the edge and a ring of segments that fills while the threat nears), the
// sign that an enemy got past to the mothership, the danger column a boss raises, and the
// bracket marker the stage script puts round a point.
#include <cstdint>
#include <vector>

#include "objects/Object.h"

class TOBJList;

// Marks a threat arriving from side Side (0 right, 1 bottom, 2 left, 3 top) in Duration
// scroll units; the ring fills twice round in 25 segments and the gauge ends when the time is up.
class TWarningGauge2 final : public TOBJ {
 public:
  TWarningGauge2(TOBJList& World, int32_t X, int32_t Y, int32_t Duration, int32_t Side);
  void Move() override;
  int32_t Remaining, Duration, Segments = 0;

 private:
  TOBJList& W;
};

// One segment of the warning ring; fades out with the scroll.
class TWarningGaugePart final : public TOBJ {
 public:
  TWarningGaugePart(TOBJList& World, int32_t X, int32_t Y, bool SecondRound);
  void Move() override;
  int32_t FadeStep = 0, Alpha = 255;

 private:
  TOBJList& W;
};

// A ring that closes in on the warning gauge, drawn over everything.
class TWarningGaugeCircle final : public TOBJ {
 public:
  TWarningGaugeCircle(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
};

// The sign that an enemy got past to the mothership: it glides in at the screen edge nearest
// the enemy at (X, Y), shakes and goes after 120 updates. Signs never pile up: when a sign
// already stands where the new one would (on the same edge, the two overlapping), that sign
// glides to the new place and starts its 120 updates again, and the new one goes at once.
class TMotherShipDamaged final : public TOBJ {
 public:
  TMotherShipDamaged(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
  int32_t Side;
  int32_t TargetX = 0, TargetY = 0;
  int32_t ShownSince = 0;  // the update count at which it last came in

 private:
  // Takes over a new damage aimed at (X, Y) on its edge.
  void Renew(int32_t X, int32_t Y);
};

// A column of four danger signs right of X that a boss can set blinking.
class TDangerAlarm final : public TOBJ {
 public:
  TDangerAlarm(TOBJList& World, int32_t X);
  void Move() override;
  void SetAlarmX(int32_t X);
  void SetAlarmBlink(bool On) { Blinking = On; }
  bool Blinking = false;
};

// Brackets closing in on (X, Y), BracketWidth wide; four of them, one every five updates,
// blinking green and cyan; all go after Lifetime updates.
class TAttractionCursor final : public TOBJ {
 public:
  TAttractionCursor(TOBJList& World, int32_t X, int32_t Y, int32_t BracketWidth, int32_t Lifetime);
  void Move() override;
  void Destroy() override;
  int32_t BracketWidth, Lifetime;
  std::vector<ObjectHandle> Brackets;

 private:
  TOBJList& W;
};

// One bracket: left cap, stretched middle and right cap, starting 16 times too large and
// shrinking onto its point while it fades in.
class TAttractionCursorPart final : public TOBJ {
 public:
  TAttractionCursorPart(TOBJList& World, int32_t X, int32_t Y, int32_t BracketWidth);
  void Move() override;
  bool Closed() const;
  void Recolour(uint8_t Red, uint8_t Green, uint8_t Blue);
};
