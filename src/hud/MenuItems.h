#pragma once
// Menu items and the lists that lay them out: an item is a glass bar (or a frame, a strip, a
// plate, by style) carrying texts; it slides, fades, blinks and can end itself on arrival.
#include <cstdint>
#include <string>
#include <vector>

#include "hud/HudSheetCells.h"
#include "objects/Object.h"

class TOBJList;

// One menu item at (X, Y), BarWidth wide. Style 1 shows the glass bar; 2 a frame and a line; 3
// a strip; 4 the frame and line with an orange glow; 5 to 8 dark plates. Every piece and every
// text hangs on the bar's left cap, so the item moves as one.
class TMojiAndGlassCursor final : public TOBJ {
 public:
  TMojiAndGlassCursor(TOBJList& World, int32_t X, int32_t Y, int32_t BarWidth, int32_t Style);
  void Move() override;
  void Kill() override;
  // A line of text XOffset right of the item, coloured.
  void AddText(const std::string& Text, int32_t XOffset, int32_t Spacing, uint8_t Red, uint8_t Green, uint8_t Blue,
               int32_t TextStyle);
  // The same, ending at XOffset (measured with the text style's advance).
  void AddTextRight(const std::string& Text, int32_t XOffset, int32_t Spacing, uint8_t Red, uint8_t Green,
                    uint8_t Blue, int32_t TextStyle);
  // N mod 100 with its ordinal suffix, in large digits.
  void AddRank(int32_t N);
  // A small marker DX right of the item.
  void AddArrow(int32_t DX);
  // After Delay updates, glides to (X, Y): each update a divisor's share of the way, at
  // least a pixel.
  void SlideTo(int32_t X, int32_t Y, int32_t Delay);
  void SetDivisors(int32_t DX, int32_t DY);
  // After Delay updates, changes the alpha toward Alpha over Frames updates.
  void FadeTo(int32_t Alpha, int32_t Frames, int32_t Delay);
  void SetAlpha(int32_t Alpha);
  // Ends itself on arriving exactly at (X, Y).
  void SetDieAt(int32_t X, int32_t Y);
  void SetBlinking(bool On) { Blinking = On; }
  // The text ordinal for N ("s", "n", "r" or "t", by N mod 100).
  static char RankSuffix(int32_t N);
  // One axis of a glide step.
  static int32_t SlideStep(int32_t Current, int32_t Target, int32_t Divisor);

  int32_t BarWidth, Style;
  int32_t Alpha = 255;
  bool Blinking = false;
  std::vector<ObjectHandle> Texts;

 private:
  // A piece hung on the left cap, at (DX, DY) from the item; FullAlpha is its alpha at item alpha 255.
  TJoint& Piece(int32_t DX, int32_t DY, int32_t Width, int32_t Height, uint16_t Depth, uint8_t Blend, const char* Sheet,
                hudcells::SheetRect Rect, uint8_t FullAlpha, bool Smooth);
  // Left piece, middle piece stretched to the bar width, right piece.
  void Group(const hudcells::SheetRect (&Rects)[3], int32_t Height, uint16_t Depth, uint8_t Blend, uint8_t FullAlpha,
             bool Smooth, int32_t DY);
  void ApplyAlpha();
  TOBJList& W;
  uint8_t fullAlpha_[kMaxJoints] = {};
  int32_t slideX_ = 0, slideY_ = 0, slideAt_ = -1, divX_ = 3, divY_ = 3;
  int32_t fadeTo_ = 255, fadeStep_ = 0, fadeAt_ = -1;
  int32_t dieX_ = 0, dieY_ = 0;
  bool dieAt_ = false;
};

// A list of menu items placed with an offset.
class TCursorList {
 public:
  TCursorList(TOBJList& World, int32_t OffsetX = 0, int32_t OffsetY = 0);
  // Kills every item it still holds.
  ~TCursorList();
  TCursorList(const TCursorList&) = delete;
  TCursorList& operator=(const TCursorList&) = delete;
  // Alignment 0 puts the text one character in, 1 centres it on the screen, 2 ends it at the
  // bar's right end. A SlideDelay of 0 or more brings the item in from the offset: it glides
  // after 5 x delay updates and fades in after 7 x delay.
  TMojiAndGlassCursor* AddItem(const std::string& Text, int32_t X, int32_t Y, int32_t Spacing, int32_t BarWidth,
                               int32_t SlideDelay, int32_t TextStyle, int32_t Style, int32_t Alignment,
                               uint8_t Red = 255, uint8_t Green = 255, uint8_t Blue = 255);
  // Every item glides away by (DX, DY), fades out and ends; the list is emptied.
  void DismissAll(int32_t DX, int32_t DY);
  TMojiAndGlassCursor* Item(size_t I) const;
  size_t Count() const { return items_.size(); }
  void SetAlpha(int32_t Alpha);
  int32_t OffsetX, OffsetY;

 private:
  TOBJList& W;
  std::vector<ObjectHandle> items_;
};
