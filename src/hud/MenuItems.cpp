/*
 * Builds menu items as joint trees rooted at joint 0, the left glass cap. The constructor adds the
 * three glass pieces and then the pieces for the style through Piece and Group. Texts are separate
 * TSprSentence objects: their first joint is hung on the cap and their handles are kept in Texts.
 * Each update, Move reads the position back from the cap, then steps a pending slide, fade and
 * blink, and kills the item when it reaches its SetDieAt point. TCursorList spawns items at its
 * offset, tracks them by handle and dismisses or kills them together.
 */
#include "hud/MenuItems.h"

#include <algorithm>
#include <string>

#include "gfx/Sprite.h"
#include "hud/HudSprites.h"
#include "hud/Sentence.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TMojiAndGlassCursor, int32_t, int32_t, int32_t, int32_t);

using namespace hudcells;

TMojiAndGlassCursor::TMojiAndGlassCursor(TOBJList& World, int32_t PX, int32_t PY, int32_t Width, int32_t S)
    : TOBJ(World), BarWidth(Width), Style(S), W(World) {
  Name = "TMojiAndGlassCursor";
  Kind = ObjKind::System;
  X = PX;
  Y = PY;
  // Zoom factor that brings the 16-pixel middle cell to the bar width; Width 160 gives 10.
  const float stretch = static_cast<float>(Width) / 16.0f;
  // Left cap at 0, middle at 16, and right cap just past the stretched middle.
  const int32_t dx[3] = {0, 16, Width + 16};
  for (int32_t i = 0; i < 3; ++i) {
    TJoint& j = AddCell(W, *this, i, PX + dx[i], PY, 16, 32, 200, 1, kMenuSheet, kGlassBar[i]);
    SetRGB(j.Sprite(), 0, 0, 0);
    fullAlpha_[i] = 128;
    // The glass is visible only in style 1, but its hidden joint 0 still carries every other piece
    // and text.
    j.Sprite().Visible = S == 1;
    if (i == 1) j.Sprite().Zoom(stretch, 1.0f);
    // Hanging pieces on joint 0 lets a move of the cap carry them along.
    if (i > 0) Joints[0]->AddChild(&j);
  }
  switch (S) {
    case 2: case 4:
      Group(kItemFrame, 48, 190, 1, 140, false, 0);
      Group(kItemLine, 16, 170, 1, 180, true, 0);
      if (S == 4) {
        Group(kItemGlow, 48, 189, 3, 255, true, -7);
        // The glow cells are the last three joints added, so they are tinted right after Group
        // returns.
        for (int32_t i = JointCount - 3; i < JointCount; ++i) SetRGB(Joints[static_cast<size_t>(i)]->Sprite(), 190, 90, 0);
      }
      break;
    case 3:
      Piece(0, 0, 16, 16, 200, 1, kMenuSheet, kItemStrip, 255, false).Sprite().Zoom(stretch, 1.0f);
      break;
    case 5: case 6: case 7: {
      const SheetRect r = S == 5 ? kMenuPlateStyle5 : S == 6 ? kMenuPlateStyle6 : kMenuPlateStyle7;
      Piece(0, 10, Width, 32, 200, 1, kGaugeSheet, r, 196, false);
      break;
    }
    case 8:
      Piece(0, 2, Width, 32, 200, 1, kGaugeSheet, kTitleMenuPlate, 196, true);
      break;
    default:
      break;
  }
  // Scales each piece's full alpha by Alpha; the glass pieces start at 128.
  ApplyAlpha();
}

TJoint& TMojiAndGlassCursor::Piece(int32_t DX, int32_t DY, int32_t Width, int32_t Height, uint16_t Depth,
                                   uint8_t Blend, const char* Sheet, SheetRect Rect, uint8_t FullAlpha, bool Smooth) {
  // Pieces take the next free slot; once the joints are full, every further piece goes to slot
  // kMaxJoints - 1.
  const int32_t slot = std::min(JointCount, kMaxJoints - 1);
  TJoint& j = AddCell(W, *this, slot, X + DX, Y + DY, Width, Height, Depth, Blend, Sheet, Rect, Smooth);
  fullAlpha_[slot] = FullAlpha;
  Joints[0]->AddChild(&j);
  return j;
}

void TMojiAndGlassCursor::Group(const SheetRect (&Rects)[3], int32_t Height, uint16_t Depth, uint8_t Blend,
                                uint8_t FullAlpha, bool Smooth, int32_t DY) {
  const int32_t dx[3] = {0, 16, BarWidth + 16};
  for (int32_t i = 0; i < 3; ++i) {
    TJoint& j = Piece(dx[i], DY, 16, Height, Depth, Blend, kMenuSheet, Rects[i], FullAlpha, Smooth);
    if (i == 1) j.Sprite().Zoom(static_cast<float>(BarWidth) / 16.0f, 1.0f);
  }
}

void TMojiAndGlassCursor::AddText(const std::string& Text, int32_t XOffset, int32_t Spacing, uint8_t R, uint8_t G,
                                  uint8_t B, int32_t TextStyle) {
  auto* s = SpawnIn<TSprSentence>(W, Text, X + XOffset, Y, Spacing, TextStyle);
  s->SetRGB(R, G, B);
  // The text starts at the item's current alpha, clamped into a byte.
  s->SetAlpha(static_cast<uint8_t>(std::clamp(Alpha, 0, 255)));
  // Hanging the text on the cap makes it follow slides, and the kept handle lets later alpha,
  // blink and kill calls reach it.
  if (s->Joints[0]) Joints[0]->AddChild(s->Joints[0].get());
  Texts.push_back(s->Handle());
}

void TMojiAndGlassCursor::AddTextRight(const std::string& Text, int32_t XOffset, int32_t Spacing, uint8_t R,
                                       uint8_t G, uint8_t B, int32_t TextStyle) {
  // Measured with the style's own advance, so that wider glyphs end at the offset too.
  const auto len = static_cast<int32_t>(Text.size());
  // Example: four characters with advance 16 and spacing 2 start at XOffset - 64 - 6, so they end
  // at XOffset.
  AddText(Text, XOffset - TSprSentence::Advance(TextStyle) * len - Spacing * (len - 1), Spacing, R, G, B, TextStyle);
}

char TMojiAndGlassCursor::RankSuffix(int32_t N) {
  // Reduces N to 0..99 even when N is negative; -7 gives 93.
  const int32_t n = ((N % 100) + 100) % 100;
  // 11 to 13 take 't', so 11 gives 't' while 21 gives 's'.
  if (n >= 11 && n <= 13) return 't';
  switch (n % 10) {
    case 1: return 's';
    case 2: return 'n';
    case 3: return 'r';
    default: return 't';
  }
}

void TMojiAndGlassCursor::AddRank(int32_t N) {
  const int32_t n = ((N % 100) + 100) % 100;
  // Example: AddRank(112) writes "12t" at the item's left edge in text style 2.
  AddText(std::to_string(n) + RankSuffix(N), 0, 0, 255, 255, 255, 2);
}

void TMojiAndGlassCursor::AddArrow(int32_t DX) {
  TJoint& j = Piece(DX, 0, 16, 16, 169, 1, kMenuSheet, kItemArrow, 180, false);
  j.Sprite().Rotate(1024);
  j.Sprite().Zoom(1.0f, 1.3f);
  // Run again so the new marker's 180 is scaled by the current item alpha.
  ApplyAlpha();
}

int32_t TMojiAndGlassCursor::SlideStep(int32_t Current, int32_t Target, int32_t Divisor) {
  const int32_t diff = Target - Current;
  // Integer division truncates toward zero, and a divisor below 1 counts as 1. Example: from 100
  // toward 112 with divisor 5 the step is 2; from 110 the share is 0, so the step is 1.
  const int32_t step = diff / std::max(Divisor, 1);
  if (step != 0) return step;
  return diff > 0 ? 1 : diff < 0 ? -1 : 0;
}

void TMojiAndGlassCursor::SlideTo(int32_t TX, int32_t TY, int32_t Delay) {
  slideX_ = TX;
  slideY_ = TY;
  // Move slides only on updates after slideAt_; its starting value of -1 means no slide is
  // pending.
  slideAt_ = FrameCount + std::max(Delay, 0);
}

void TMojiAndGlassCursor::SetDivisors(int32_t DX, int32_t DY) {
  divX_ = DX;
  divY_ = DY;
}

void TMojiAndGlassCursor::FadeTo(int32_t A, int32_t Frames, int32_t Delay) {
  fadeTo_ = std::clamp(A, 0, 255);
  const int32_t diff = fadeTo_ - Alpha;
  // The step is taken from the current Alpha. Example: from 0 to 255 over 10 frames the step is
  // 25, and Move clamps the last step so the alpha lands on 255.
  fadeStep_ = diff / std::max(Frames, 1);
  if (fadeStep_ == 0) fadeStep_ = diff > 0 ? 1 : diff < 0 ? -1 : 0;
  fadeAt_ = FrameCount + std::max(Delay, 0);
}

void TMojiAndGlassCursor::SetAlpha(int32_t A) {
  Alpha = std::clamp(A, 0, 255);
  ApplyAlpha();
}

void TMojiAndGlassCursor::ApplyAlpha() {
  for (int32_t i = 0; i < JointCount; ++i)
    ::SetAlpha(Joints[static_cast<size_t>(i)]->Sprite(), static_cast<uint8_t>(Alpha * fullAlpha_[i] / 255));
  for (ObjectHandle h : Texts)
    if (auto* s = W.ResolveAs<TSprSentence>(h)) s->SetAlpha(static_cast<uint8_t>(Alpha));
}

void TMojiAndGlassCursor::SetDieAt(int32_t DX, int32_t DY) {
  dieX_ = DX;
  dieY_ = DY;
  dieAt_ = true;
}

void TMojiAndGlassCursor::Move() {
  TOBJ::Move();
  TJoint& bar = *Joints[0];
  // Position is re-read from the cap's pivot each update, so any movement from TOBJ::Move counts
  // before the slide compares against its target.
  X = RoundNearest(bar.Sprite().PivotX);
  Y = RoundNearest(bar.Sprite().PivotY);
  if (slideAt_ >= 0 && FrameCount > slideAt_ && (X != slideX_ || Y != slideY_)) {
    const int32_t sx = SlideStep(X, slideX_, divX_), sy = SlideStep(Y, slideY_, divY_);
    bar.MoveBy(static_cast<float>(sx), static_cast<float>(sy));
    X += sx;
    Y += sy;
  }
  if (fadeAt_ >= 0 && FrameCount > fadeAt_ && Alpha != fadeTo_) {
    const int32_t next = Alpha + fadeStep_;
    // The min or max, chosen by the sign of the step, keeps the last step from overshooting
    // fadeTo_.
    SetAlpha(fadeStep_ > 0 ? std::min(next, fadeTo_) : std::max(next, fadeTo_));
  }
  if (Blinking) {
    // Texts turn white every fourth update and pure red otherwise; turning Blinking off leaves
    // whichever colour they last had.
    const uint8_t gb = FrameCount % 4 == 0 ? 255 : 0;
    for (ObjectHandle h : Texts)
      if (auto* s = W.ResolveAs<TSprSentence>(h)) s->SetRGB(255, gb, gb);
  }
  // DismissAll makes the die point equal to the slide target, which the one-pixel minimum step
  // reaches exactly.
  if (dieAt_ && X == dieX_ && Y == dieY_) Kill();
}

void TMojiAndGlassCursor::Kill() {
  // The Dead check makes a repeated Kill return before it reaches the texts again.
  if (Dead) return;
  TOBJ::Kill();
  for (ObjectHandle h : Texts)
    if (TOBJ* s = W.ResolveLive(h)) s->Kill();
}

// ---- TCursorList ----

TCursorList::TCursorList(TOBJList& World, int32_t DX, int32_t DY) : OffsetX(DX), OffsetY(DY), W(World) {}

// Handles that no longer resolve to a live object are skipped.
TCursorList::~TCursorList() {
  for (ObjectHandle h : items_)
    if (TOBJ* o = W.ResolveLive(h)) o->Kill();
}

TMojiAndGlassCursor* TCursorList::AddItem(const std::string& Text, int32_t PX, int32_t PY, int32_t Spacing,
                                          int32_t BarWidth, int32_t SlideDelay, int32_t TextStyle, int32_t Style,
                                          int32_t Alignment, uint8_t R, uint8_t G, uint8_t B) {
  auto* item = SpawnIn<TMojiAndGlassCursor>(W, PX + OffsetX, PY + OffsetY, BarWidth, Style);
  items_.push_back(item->Handle());
  if (!Text.empty()) {
    const int32_t advance = TSprSentence::Advance(TextStyle);
    const auto len = static_cast<int32_t>(Text.size());
    switch (Alignment) {
      // Centres on a 640-wide screen; PX is subtracted because AddText offsets from the item.
      // Example: 10 characters with advance 16 and spacing 2 are 178 wide, giving an offset of 320
      // - 89 - PX.
      case 1: item->AddText(Text, 320 - (advance * len + Spacing * (len - 1)) / 2 - PX, Spacing, R, G, B, TextStyle); break;
      case 2: item->AddTextRight(Text, BarWidth, Spacing, R, G, B, TextStyle); break;
      // Starts the text one character advance in from the item.
      default: item->AddText(Text, advance, Spacing, R, G, B, TextStyle); break;
    }
  }
  // The item spawns at the offset, invisible, then glides to (PX, PY). Example: SlideDelay 2 holds
  // the glide for 10 updates and the fade for 14.
  if (SlideDelay >= 0) {
    item->SetAlpha(0);
    item->SetDivisors(5, 5);
    item->SlideTo(PX, PY, 5 * SlideDelay);
    item->FadeTo(255, 10, 7 * SlideDelay);
  }
  return item;
}

void TCursorList::DismissAll(int32_t DX, int32_t DY) {
  for (ObjectHandle h : items_)
    if (auto* item = W.ResolveAs<TMojiAndGlassCursor>(h); item && !item->Dead) {
      item->SetDivisors(5, 5);
      // Both the target and the die point come from the same pre-slide X and Y, so Move ends the
      // item exactly on arrival.
      item->SlideTo(item->X + DX, item->Y + DY, 0);
      item->FadeTo(0, 15, 0);
      item->SetDieAt(item->X + DX, item->Y + DY);
    }
  // Clearing the list keeps the destructor from killing these items; they end themselves on
  // arrival.
  items_.clear();
}

TMojiAndGlassCursor* TCursorList::Item(size_t I) const {
  // An index out of range or a handle that no longer resolves gives null.
  return I < items_.size() ? W.ResolveAs<TMojiAndGlassCursor>(items_[I]) : nullptr;
}

void TCursorList::SetAlpha(int32_t A) {
  for (ObjectHandle h : items_)
    if (auto* item = W.ResolveAs<TMojiAndGlassCursor>(h)) item->SetAlpha(A);
}
