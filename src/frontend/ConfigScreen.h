#pragma once
// TConfig2: the configuration screen. A top menu opens four pages (the joypad buttons and
// boost type, graphics, sound, network); left and right change a row's value, a page's values
// are stored when it is left, the display changes at once, and closing the screen writes the
// configuration file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/FrontInput.h"
#include "objects/Handle.h"
#include "objects/Object.h"

class TOBJList;
class TCursorList;
class TMojiAndGlassCursor;

namespace front {
class TScreenCursor;
}

class TConfig2 final : public TOBJ {
 public:
  enum Page : int32_t { kTopMenu = 0, kKeyAssign = 2, kGraphics = 3, kSound = 4, kNetwork = 5 };
  static constexpr int32_t kCloseAfter = 60;
  static constexpr int32_t kButtons = 16;

  // One row of a page: a label, and for most rows a value chosen from a list.
  struct TRow {
    std::string Label;
    int32_t Y = 0;
    std::vector<std::string> Choices;  // empty: a row without a value ("exit", menu rows)
    int32_t Index = 0;
    ObjectHandle ValueText;
  };

  explicit TConfig2(TOBJList& World);
  ~TConfig2() override;
  void Move() override;
  void Kill() override;
  void Destroy() override;

  // Opens a page (the top menu again when Page is kTopMenu).
  void ShowPage(int32_t Page);
  // Changes the current row's value by Dir (wrapping).
  void ChangeValue(int32_t Dir);
  // The current row's value (its choice index).
  int32_t Value(int32_t Row) const;
  // Stores the values of the page shown (the key assign page's buttons, the graphics, ...).
  void ApplyPage();
  void Close();

  int32_t CurrentPage = kTopMenu;
  int32_t CurrentRow = 0;
  std::vector<TRow> Rows;
  int32_t Buttons[4] = {};
  bool ExEffectsChoice = true;
  bool AlreadyPressed[kButtons] = {};
  int32_t CloseFrame = 0;  // 0 while open
  ObjectHandle GlassCubes;  // the glass cubes behind the screen (with the screen filters)

 private:
  void ScanButtons();
  void ShowValue(TRow& Row, int32_t SlideFrom);
  void ShowArrows();
  void MoveRow(int32_t Dir);
  void Decide();
  void Cancel();
  bool OnExitRow() const;

  TOBJList& W;
  std::unique_ptr<TCursorList> texts_, values_;
  std::unique_ptr<front::TScreenCursor> cursor_;
  ObjectHandle arrows_[2];
  front::THeldAxis vertical_;
  front::TPressAxis horizontal_;
  bool firstPage_ = true;
};
