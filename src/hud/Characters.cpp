/*
 * Holds the glyph objects that can be made by name. Each constructor turns its index into a glyph,
 * using the table's space when the index is out of range. It cuts one cell from a font sheet with
 * AddCell and sets the cell's depth, tint, zoom and pivot from the object's kind. Move then
 * drifts, flashes or kills the object on each update. StandardGlyph and OrangeGlyph turn a
 * character into a glyph index by searching the hudcells tables.
 */
#include "hud/Characters.h"

#include <cstring>

#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

// The argument lists match each constructor's parameters after the world.
VL_REGISTER_OBJECT(TMoji, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TMoji_blight, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TMoji_orange, int32_t, int32_t, int32_t, int32_t);
VL_REGISTER_OBJECT(TMoji_gothic, int32_t, int32_t, int32_t, int32_t);

namespace {

// Linear search that stops at Count, so the table's terminating zero is never matched. The first
// match wins; for example 'A' is not in the standard table and gives Space, 47.
int32_t FindIn(const char* Table, int32_t Count, int32_t Space, char C) {
  for (int32_t i = 0; i < Count; ++i)
    if (Table[i] == C) return i;
  return Space;
}

// Returns false when the world has no list. Smoothing is on only for resolution indices 2 and up.
bool Smoothing(TWorldBase& W) {
  const TOBJList* w = WorldList(W);
  return w && w->Settings.ResolutionIndex > 1;
}

// Red on most updates, white on every fourth.
void Flash(TSpriteEX& S, int32_t Frame) {
  const uint8_t gb = Frame % 4 == 0 ? 255 : 0;
  SetRGB(S, 255, gb, gb);
}

}  // namespace

int32_t StandardGlyph(char C) {
  return FindIn(hudcells::kStandardChars, hudcells::kStandardCount, hudcells::kStandardSpace, C);
}

int32_t OrangeGlyph(char C) { return FindIn(hudcells::kOrangeChars, hudcells::kOrangeCount, hudcells::kOrangeSpace, C); }

// ---- TMoji ----

TMoji::TMoji(TWorldBase& W, int32_t Index, int32_t PX, int32_t PY, int32_t AnchorX, int32_t AnchorY, int32_t K)
    : TOBJ(W), Glyph(Index >= 0 && Index < hudcells::kStandardCount ? Index : hudcells::kStandardSpace), GlyphKind(K) {
  Name = "TMoji";
  // Kinds 1, 2 and 8 drift in Move, and they and kind 10 are Misc objects; every other kind is a
  // System object.
  const bool drifting = K == 1 || K == 2 || K == 8;
  Kind = drifting || K == 10 ? ObjKind::Misc : ObjKind::System;
  X = PX;
  Y = PY;
  // Later checks overwrite the default 100: drifting kinds get 500, kind 9 gets 180 and kind 10
  // gets 510.
  uint16_t depth = 100;
  if (drifting) depth = 500;
  if (K == 9) depth = 180;
  if (K == 10) depth = 510;
  // Key glyphs use a 32-wide cell from the gauge sheet; for example glyph 48 gives KeyGlyph texels
  // 112..143 at row 305.
  const bool key = Glyph >= 48;  // the key symbols are larger and live on the gauge sheet
  TJoint& j = key ? AddCell(W, *this, 0, 0, 0, 32, 32, depth, 1, kGaugeSheet, hudcells::KeyGlyph(Glyph))
                  : AddCell(W, *this, 0, 0, 0, 16, 32, depth, 1, kFontSheet, hudcells::StandardGlyph(Glyph));
  TSpriteEX& s = j.Sprite();
  // Kind 5 is always smoothed, since it is shrunk to 0.7 below.
  s.Smooth = Smoothing(W) || K == 5;
  // A key cell is 16 texels wider than a font cell, so its pivot moves 8 further right.
  s.MovePivot(static_cast<float>(AnchorX + (key ? 8 : 0)), static_cast<float>(AnchorY));
  // Kinds 2, 8 and 10 start red, and Flash later alternates their colour.
  if (K == 4 || K == 7 || K == 2 || K == 8 || K == 10) SetRGB(s, 255, 0, 0);
  if (K == 5) s.Zoom(0.7f, 0.7f);
  if (K == 6 || K == 7 || K == 8) s.Zoom(2.0f, 2.0f);
  // The cell was added at (0, 0), so this puts the pivot on (PX, PY).
  j.MoveTo(static_cast<float>(PX), static_cast<float>(PY));
}

// Kinds 1, 2 and 8 move half a pixel left each update and die once FrameCount reaches 50. Kind 10
// flashes forever, kind 9 stays still, and every other kind dies on its first update.
void TMoji::Move() {
  TOBJ::Move();
  TJoint* j = Joints[0].get();
  switch (GlyphKind) {
    case 1: case 2: case 8:
      if (j) j->MoveBy(-0.5f, 0.0f);
      if (j && GlyphKind != 1) Flash(j->Sprite(), FrameCount);
      if (FrameCount >= 50) Kill();
      break;
    case 10:
      if (j) Flash(j->Sprite(), FrameCount);
      break;
    case 9:
      break;
    default:  // a line of the world's text helpers, laid out again every update
      Kill();
  }
}

// ---- TMoji_blight ----

TMoji_blight::TMoji_blight(TWorldBase& W, int32_t Index, int32_t PX, int32_t PY, int32_t V)
    : TOBJ(W), Glyph(Index >= 0 && Index < 48 ? Index : hudcells::kStandardSpace), Variant(V) {
  Name = "TMoji_blight";
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
  // The bright rows hold only glyphs 0..47, which is why the constructor treats 48 and above as a
  // space.
  AddCell(W, *this, 0, PX, PY, 32, 32, 100, 1, kGothicSheet, hudcells::BrightGlyph(Glyph), true);
}

void TMoji_blight::Move() {
  TOBJ::Move();
  const TOBJList* w = WorldList(World);
  // Only variant 1 blinks, and only while the state is Playing. It turns white on every third
  // update and is red otherwise.
  if (Variant != 1 || !w || w->State != TPlayState::Playing || !Joints[0]) return;
  const uint8_t gb = FrameCount % 3 == 0 ? 255 : 0;
  SetRGB(Joints[0]->Sprite(), 255, gb, gb);
}

// ---- TMoji_orange ----

TMoji_orange::TMoji_orange(TWorldBase& W, int32_t Index, int32_t PX, int32_t PY, int32_t Depth)
    : TOBJ(W), Glyph(Index >= 0 && Index < hudcells::kOrangeCount ? Index : hudcells::kOrangeSpace) {
  Name = "TMoji_orange";
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
  // The shade sits one depth level past the glyph; a Depth above 65534 wraps when cast.
  const auto d = static_cast<uint16_t>(Depth);
  // The glyph is drawn with render mode 3 and the shade with mode 1, both from the same orange
  // cell.
  TJoint& glyph = AddCell(W, *this, 0, PX, PY, 32, 32, d, 3, kGothicSheet, hudcells::OrangeGlyph(Glyph));
  TJoint& shade = AddCell(W, *this, 1, PX, PY, 32, 32, static_cast<uint16_t>(d + 1), 1, kGothicSheet,
                          hudcells::OrangeGlyph(Glyph));
  SetRGB(shade.Sprite(), 96, 96, 96);
  SetAlpha(shade.Sprite(), 160);
  // As a child, the shade follows any later move of the glyph.
  glyph.AddChild(&shade);
}

// ---- TMoji_gothic ----

TMoji_gothic::TMoji_gothic(TWorldBase& W, int32_t Index, int32_t PX, int32_t PY, int32_t Depth)
    : TOBJ(W), Glyph(Index) {
  Name = "TMoji_gothic";
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
  // Indices 0..9 draw a large digit at Depth; other indices fall through to the suffix.
  if (Index >= 0 && Index <= 9) {
    AddCell(W, *this, 0, PX, PY, 80, 64, static_cast<uint16_t>(Depth), 1, kGothicSheet, hudcells::LargeDigit(Index));
    return;
  }
  const char c = Index >= 0 && Index < hudcells::kStandardCount ? hudcells::kStandardChars[Index] : ' ';
  // For example index 28 ('s') gives suffix 0, "st". Any index outside the table reads as a space
  // and gives "th".
  const int32_t suffix = c == 's' ? 0 : c == 'n' ? 1 : c == 'r' ? 2 : 3;
  // The suffix is offset by (8, 16) and drawn at depth 141 whatever Depth is.
  AddCell(W, *this, 0, PX + 8, PY + 16, 96, 48, 141, 1, kGothicSheet, hudcells::OrdinalSuffix(suffix));
}
