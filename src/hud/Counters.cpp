/*
 * Two digit displays. TMoji_counter is one sprite holding all twelve counter frames, and SetDigit
 * picks one of them. TGothic_counter is a row of sprites, each holding ten large-digit frames.
 * SetValue prints the value and picks the frame and visibility of each sprite, right-aligned.
 */
#include "hud/Counters.h"

#include <algorithm>
#include <cstdio>

#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TMoji_counter, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TGothic_counter, int32_t, int32_t, int32_t, int32_t, bool);

TMoji_counter::TMoji_counter(TWorldBase& W, int32_t PX, int32_t PY, int32_t Depth) : TOBJ(W) {
  Name = "TMoji_counter";
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
  TJoint& j = AddCell(W, *this, 0, PX, PY, 32, 32, static_cast<uint16_t>(Depth), 3, kGothicSheet,
                      hudcells::CounterFrame(0));
  // Frame 0 came with the cell, so frame numbers equal CounterFrame indices.
  for (int32_t i = 1; i < 12; ++i) AddFrame(W, j.Sprite(), kGothicSheet, hudcells::CounterFrame(i));
}

void TMoji_counter::SetDigit(int32_t F) {
  // Out-of-range frames show blank, 11.
  if (F < 0 || F > 11) F = hudcells::kCounterBlank;
  Shown = F;
  if (Joints[0]) ShowFrame(Joints[0]->Sprite(), F);
}

TGothic_counter::TGothic_counter(TWorldBase& W, int32_t PX, int32_t PY, int32_t Depth, int32_t N, bool Pad)
    : TOBJ(W), Digits(std::clamp(N, 0, 10)), ZeroPadding(Pad) {
  Name = "TGothic_counter";
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
  for (int32_t i = 0; i < Digits; ++i) {
    TJoint& j = AddCell(W, *this, i, PX + 56 * i, PY, 80, 64, static_cast<uint16_t>(Depth + i), 1, kGothicSheet,
                        hudcells::LargeDigit(0));
    for (int32_t d = 1; d < 10; ++d) AddFrame(W, j.Sprite(), kGothicSheet, hudcells::LargeDigit(d));
  }
  SetValue(0);
}

void TGothic_counter::SetValue(int32_t Value) {
  char text[16];
  // Negative values show as 0.
  const int len = std::snprintf(text, sizeof text, "%d", std::max(Value, 0));
  for (int32_t i = 0; i < Digits; ++i) {
    TSpriteEX& s = Joints[static_cast<size_t>(i)]->Sprite();
    // For example, with 4 digits and the value 57: len is 2, so k runs from -2 to 1, and places 2
    // and 3 show '5' and '7'. If the value has more characters than there are digits, k starts
    // above 0 and the leading characters are dropped.
    const int32_t k = i - (Digits - len);  // place in the text, negative for leading places
    s.Visible = k >= 0 || ZeroPadding;
    ShowFrame(s, k >= 0 ? text[k] - '0' : 0);
  }
}
