/*
 * Shows the play clock and the frame rate as panels at the bottom of the screen, plus the big
 * count-down. Each panel is a plate cell and a caption cell, with digits that are separately
 * spawned counter objects. Their handles are kept so the panel can rewrite the digits on each
 * update and take them down in Kill. Both panels end on NoResult before rewriting anything.
 * TCountDown keeps three digit joints on one object; the two small ones are children of the large
 * one, so its shake carries them. It stays hidden until less than 10000 ms are left.
 */
#include "hud/TimeDisplays.h"

#include <cstdio>

#include "gfx/Sprite.h"
#include "hud/Counters.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TLimitTime, int32_t, int32_t);
VL_REGISTER_OBJECT(TCountDown, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TFPSIndicator, int32_t, int32_t);

using namespace hudcells;

namespace {

// Decimal text of TimeLeft / 10 (hundredths of a second); returns its length.
int TimeText(int32_t TimeLeftMs, char (&Text)[16]) {
  // TimeLeft is in milliseconds, so 12345 becomes "1234", that is 12.34 seconds, with the last
  // millisecond dropped.
  return std::snprintf(Text, sizeof Text, "%d", TimeLeftMs / 10);
}

}  // namespace

// ---- TLimitTime ----

TLimitTime::TLimitTime(TOBJList& World, int32_t PX, int32_t PY) : TOBJ(World), W(World) {
  Name = "TLimitTime";
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
  TSpriteEX& plate = AddCell(W, *this, 0, PX, PY, 208, 32, 502, 1, kGaugeSheet, kTimePanel).Sprite();
  SetRGB(plate, 196, 196, 196);
  SetAlpha(plate, 172);
  AddCell(W, *this, 1, PX + 22, PY - 7, 64, 32, 501, 3, kGothicSheet, kTimeCaption);
  // Counter i is drawn in column kPlace[i] at x = PX + 96 + 14 * column: counters 0 to 2 fill
  // columns 0 to 2, counters 3 and 4 fill columns 4 and 5, and counter 5 takes column 3, between
  // seconds and hundredths.
  static constexpr int32_t kPlace[6] = {0, 1, 2, 4, 5, 3};
  for (int32_t i = 0; i < 6; ++i) {
    auto* c = SpawnIn<TMoji_counter>(W, PX + 96 + 14 * kPlace[i], PY - 7, 501);
    Counters[i] = c->Handle();
  }
  // Counter 5 is set once to the separator; Show writes only counters 0 to 4.
  if (auto* sep = W.ResolveAs<TMoji_counter>(Counters[5])) sep->SetDigit(kCounterSeparator);
  Show();
}

int32_t TLimitTime::DigitOf(int32_t TimeLeftMs, int32_t I) {
  char text[16];
  const int len = TimeText(TimeLeftMs, text);
  // The text is right-aligned into five places, and the places in front of it show 0. For 12345 ms
  // the text is "1234" (len 4): place 0 shows 0, and places 1 to 4 take '1' to '4', which reads
  // 012 seconds and 34 hundredths.
  if (I < 5 - len) return 0;
  const int k = I + len - 5;
  // When the text is longer than five characters, only its last five are shown; a non-digit
  // character, such as a minus sign, shows as 0.
  return k >= 0 && k < len && text[k] >= '0' && text[k] <= '9' ? text[k] - '0' : 0;
}

void TLimitTime::Show() {
  for (int32_t i = 0; i < 5; ++i)
    if (auto* c = W.ResolveAs<TMoji_counter>(Counters[i])) c->SetDigit(DigitOf(W.TimeLeft, i));
}

void TLimitTime::Move() {
  TOBJ::Move();
  // The panel ends before Show, so its digits are not rewritten during an update in which it dies.
  if (W.NoResult) {
    Kill();
    return;
  }
  Show();
}

void TLimitTime::Kill() {
  if (Dead) return;
  TOBJ::Kill();
  for (ObjectHandle h : Counters)
    if (TOBJ* c = W.ResolveLive(h)) c->Kill();
}

// ---- TFPSIndicator ----

TFPSIndicator::TFPSIndicator(TOBJList& World, int32_t PX, int32_t PY) : TOBJ(World), W(World) {
  Name = "TFPSIndicator";
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
  TSpriteEX& plate = AddCell(W, *this, 0, PX, PY, 112, 32, 502, 1, kGaugeSheet, kFrameRatePanel).Sprite();
  SetRGB(plate, 0, 0, 0);
  SetAlpha(plate, 196);
  AddCell(W, *this, 1, PX, PY - 10, 48, 32, 501, 3, kGothicSheet, kFrameRateCaption);
  for (int32_t i = 0; i < 3; ++i) Counters[i] = SpawnIn<TMoji_counter>(W, PX + 40 + 14 * i, PY - 10, 501)->Handle();
  Show();
}

void TFPSIndicator::Show() {
  char text[16];
  // The digits are left-aligned: 60 fps fills the places with 6, 0 and a blank. Only the first
  // three characters are shown, and a minus sign shows as a blank.
  const int len = std::snprintf(text, sizeof text, "%d", W.Fps);
  for (int32_t i = 0; i < 3; ++i)
    if (auto* c = W.ResolveAs<TMoji_counter>(Counters[i]))
      c->SetDigit(i < len && text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : kCounterBlank);
}

void TFPSIndicator::Move() {
  TOBJ::Move();
  if (W.NoResult) {
    Kill();
    return;
  }
  Show();
}

void TFPSIndicator::Kill() {
  if (Dead) return;
  TOBJ::Kill();
  for (ObjectHandle h : Counters)
    if (TOBJ* c = W.ResolveLive(h)) c->Kill();
}

// ---- TCountDown ----

TCountDown::TCountDown(TOBJList& World, int32_t PX, int32_t PY, int32_t L)
    : TOBJ(World), Phase(L), Layer(L), W(World) {
  Name = "TCountDown";
  Kind = ObjKind::Misc;
  X = PX;
  Y = PY;
  // Each layer's depth is 2200 + Layer, and Phase starts at Layer, so the layers are stacked in
  // order and shake out of step with one another.
  const auto depth = static_cast<uint16_t>(2200 + L);
  for (int32_t i = 0; i < 3; ++i) {
    TJoint& j = AddCell(W, *this, i, PX, PY, 80, 64, depth, 1, kGothicSheet, CountdownDigit(0));
    // Each joint holds ten frames, one per digit, so ShowFrame(d) displays digit d.
    for (int32_t d = 1; d < 10; ++d) AddFrame(W, j.Sprite(), kGothicSheet, CountdownDigit(d));
    SetAlpha(j.Sprite(), 64);
    j.Sprite().Visible = false;
  }
  Joints[0]->Zoom(7.0f, 7.0f);  // about its top-left corner, where the pivot is
  for (int32_t i = 1; i < 3; ++i) {
    Joints[static_cast<size_t>(i)]->Zoom(3.0f, 3.0f);
    // The tenths and hundredths joints are scaled by 3, offset by (432, 200) and (608, 200), and
    // then hung under the seconds joint.
    Joints[static_cast<size_t>(i)]->MoveBy(i == 1 ? 432.0f : 608.0f, 200.0f);
    Joints[0]->AddChild(Joints[static_cast<size_t>(i)].get());
  }
}

void TCountDown::Move() {
  TOBJ::Move();
  // At 10000 ms or more, the layer stays hidden and still; the first update below that makes all
  // three joints visible.
  if (W.TimeLeft >= 10000) return;
  if (!Joints[0]->Sprite().Visible)
    for (int32_t i = 0; i < 3; ++i) Joints[static_cast<size_t>(i)]->Sprite().Visible = true;
  char text[16];
  const int len = TimeText(W.TimeLeft, text);
  for (int32_t i = 0; i < 3; ++i) {
    // The last three characters of the hundredths text are right-aligned: 9876 ms gives "987",
    // that is 9 seconds, 8 tenths and 7 hundredths, while 50 ms gives "5", shown as 0, 0, 5.
    const int k = i + len - 3;
    const int32_t d = i < 3 - len || k < 0 || text[k] < '0' || text[k] > '9' ? 0 : text[k] - '0';
    ShowFrame(Joints[static_cast<size_t>(i)]->Sprite(), d);
  }
  static constexpr float kShake[4][2] = {{8, 0}, {0, 8}, {-8, 0}, {0, -8}};
  // Phase indexes kShake and is kept in 0..3 by the mask; the four moves add up to zero, so the
  // seconds joint returns to its place every four updates.
  Joints[0]->MoveBy(kShake[Phase][0], kShake[Phase][1]);
  Phase = (Phase + 1) & 3;
  // The frame is shown before the check, so 0 is drawn once when the time runs out.
  if (W.TimeLeft < 1 || W.StageCleared) Kill();
}
