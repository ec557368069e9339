/*
 * Builds a line of text from one character object per input character: each is added to the world,
 * its handle is kept, and its first joint is hung under this object's invisible root joint. The
 * constructor lays the characters out from local (0, 0) at steps of Advance(Style) + Spacing, then
 * shifts the whole line to (X, Y) through MoveBy. MoveBy also copies the rounded sprite pivots
 * back into X and Y of the line and of each character. Kill, SetAlpha, SetRGB and SetDepth walk
 * the kept handles and skip any that no longer resolve or have no joint.
 */
#include "hud/Sentence.h"

#include <memory>

#include "gfx/Sprite.h"
#include "hud/Characters.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TSprSentence, std::string, int32_t, int32_t, int32_t, int32_t);

int32_t TSprSentence::Advance(int32_t S) {
  switch (S) {
    // Any style not listed here, including 0 and 5, falls to the default advance of 16.
    case 1: case 3: case 4: return 18;
    case 2: return 48;
    default: return 16;
  }
}

TSprSentence::TSprSentence(TWorldBase& W, std::string Text, int32_t PX, int32_t PY, int32_t Spacing, int32_t S)
    : TOBJ(W), Style(S) {
  Name = "TSprSentence";
  Kind = ObjKind::System;
  AddJoint(0, 0, 0, 16, 32, 10000, 1);
  TJoint& root = *Joints[0];
  root.Sprite().Visible = false;
  Characters.reserve(Text.size());
  // For example, style 1 with Spacing 2 gives a step of 20, so the fourth character (k = 3) sits
  // at cx = 60.
  const int32_t step = Advance(S) + Spacing;
  for (size_t i = 0; i < Text.size(); ++i) {
    const auto k = static_cast<int32_t>(i);
    const int32_t cx = k * step;
    const char c = Text[i];
    std::unique_ptr<TOBJ> o;
    switch (S) {
      // Style 3 differs from style 1 only in the last argument passed, 1 instead of 0; style 2
      // gives each character its own value, 141 + k.
      case 1: case 3: o = std::make_unique<TMoji_blight>(W, StandardGlyph(c), cx, 0, S == 3 ? 1 : 0); break;
      case 2: o = std::make_unique<TMoji_gothic>(W, StandardGlyph(c), cx, 0, 140 + k + 1); break;
      case 4: o = std::make_unique<TMoji_orange>(W, OrangeGlyph(c), cx, 0, 141); break;
      case 5: o = std::make_unique<TMoji>(W, StandardGlyph(c), cx, 0, 0, 0, 10); break;
      default: o = std::make_unique<TMoji>(W, StandardGlyph(c), cx, 0, 0, 0, 9); break;
    }
    TOBJ* added = W.Add(std::move(o));
    // A character the world does not take is skipped, but later ones keep their k * step position,
    // so a gap is left where it would have been.
    if (!added) continue;
    Characters.push_back(added->Handle());
    // Only characters hung under the root are carried when the root moves.
    if (added->Joints[0]) root.AddChild(added->Joints[0].get());
  }
  // The characters were built around (0, 0); moving the root by (PX, PY) carries them all to the
  // requested place.
  MoveBy(static_cast<float>(PX), static_cast<float>(PY));
}

void TSprSentence::MoveBy(float Dx, float Dy) {
  if (!Joints[0]) return;
  Joints[0]->MoveBy(Dx, Dy);
  // X and Y are read back from the rounded pivot rather than added to, so they cannot drift from
  // where the sprite really is.
  X = RoundNearest(Joints[0]->Sprite().PivotX);
  Y = RoundNearest(Joints[0]->Sprite().PivotY);
  for (ObjectHandle h : Characters)
    if (TOBJ* o = World.Resolve(h); o && o->Joints[0]) {
      o->X = RoundNearest(o->Joints[0]->Sprite().PivotX);
      o->Y = RoundNearest(o->Joints[0]->Sprite().PivotY);
    }
}

void TSprSentence::Kill() {
  if (Dead) return;
  // The Dead guard above keeps a second Kill from walking the characters again; ResolveLive leaves
  // out characters that are already dead.
  TOBJ::Kill();
  for (ObjectHandle h : Characters)
    if (TOBJ* o = World.ResolveLive(h)) o->Kill();
}

void TSprSentence::SetAlpha(uint8_t A) {
  for (ObjectHandle h : Characters)
    if (TOBJ* o = World.Resolve(h); o && o->Joints[0]) o->Joints[0]->Sprite().SetColorComponent(A, 0);
}

void TSprSentence::SetRGB(uint8_t R, uint8_t G, uint8_t B) {
  for (ObjectHandle h : Characters)
    if (TOBJ* o = World.Resolve(h); o && o->Joints[0]) {
      TSpriteEX& s = o->Joints[0]->Sprite();
      s.SetColorComponent(R, 1);
      s.SetColorComponent(G, 2);
      s.SetColorComponent(B, 3);
    }
}

void TSprSentence::SetDepth(uint16_t D) {
  for (ObjectHandle h : Characters)
    if (TOBJ* o = World.Resolve(h); o && o->Joints[0]) o->Joints[0]->Sprite().Depth = D;
}
