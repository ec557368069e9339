#pragma once
// TNameEntry2: the name entry. A grid of the name glyphs with three special keys ("^" next
// place, "~" rub out and step back, "|" done) edits the eight-glyph player name; from the
// title menu it returns to the title, from the network question it goes on to the tutorial.
#include <cstdint>
#include <memory>

#include "frontend/FrontInput.h"
#include "objects/Handle.h"
#include "objects/Object.h"

class TOBJList;
class TCursorList;

namespace front {
class TScreenCursor;
}

class TNameEntry2 final : public TOBJ {
 public:
  static constexpr int32_t kFromTitle = 0, kFromNetworkQuestion = 1;
  static constexpr int32_t kPositions = 50;  // glyphs 0..46 and the three special keys
  static constexpr int32_t kAdvanceKey = 47, kBackKey = 48, kEndKey = 49;
  static constexpr int32_t kNameLength = 8;
  static constexpr int32_t kCloseAfter = 90;

  TNameEntry2(TOBJList& World, int32_t Mode);
  ~TNameEntry2() override;
  void Move() override;
  void Destroy() override;

  // The glyph code the grid shows at character position P (0..49).
  static int32_t GlyphAt(int32_t P);
  // Where position P's key stands.
  static int32_t KeyX(int32_t P) { return 80 + 48 * (P % 10); }
  static int32_t KeyY(int32_t P) { return 184 + 48 * (P / 10); }
  // The character cursor's moves: up/down by rows, left/right within the row.
  static int32_t MoveVertical(int32_t P, int32_t Dir);
  static int32_t MoveHorizontal(int32_t P, int32_t Dir);

  // The decide button on character position P.
  void Press(int32_t P);

  int32_t Mode;
  int32_t NameCodes[kNameLength];
  int32_t CharPos = 0;  // the character cursor's position
  int32_t NamePos = 0;  // the place in the name being written
  bool Confirmed = false;
  ObjectHandle GlassCubes;  // the glass cubes behind the screen (with the screen filters)

 private:
  void Confirm();
  void ShowName(int32_t TextStyle);
  void PlaceCursors();
  void Finish();

  TOBJList& W;
  std::unique_ptr<TCursorList> grid_, frame_, name_;
  std::unique_ptr<front::TScreenCursor> charCursor_, nameCursor_;
  int32_t closeFrame_ = 0;
  front::THeldAxis vertical_, horizontal_;
};
