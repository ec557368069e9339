#pragma once
// TTitle2, the title screen: the logo between two black panels; the first decide opens the
// seven-item menu (the panels part, a backdrop unfolds behind the menu and a light bar grows
// under the chosen item), and a decide on an item opens its screen.
#include <cstdint>
#include <memory>

#include "frontend/MenuInput.h"
#include "objects/Object.h"

class TOBJList;
class TCursorList;

class TTitle2 final : public TOBJ {
 public:
  enum class TState : uint8_t { Waiting = 0, Menu = 1, Leaving = 2 };
  static constexpr int32_t kItemCount = 7;
  static constexpr int32_t kLeaveUpdates = 30;

  explicit TTitle2(TOBJList& World);
  ~TTitle2() override;
  void Move() override;
  void Destroy() override;

  // The screen the item opens, by class name (null for Quit). Screens made by other parts of
  // the game plug in by their names; an item whose screen does not exist does nothing.
  static const char* ItemScreen(int32_t Item, const TOBJList& World);
  // The eight glyphs of a name never entered (all blank) add up to this.
  static constexpr int32_t kBlankNameSum = 376;
  static bool NameEntered(const TOBJList& World);

  int32_t Cursor = 0;
  TState State = TState::Waiting;
  int32_t LeaveCount = 0;
  float BackdropScale = 0.01f;
  float BarScale = 0.01f;

 private:
  void OpenMenu();
  void MenuStep();
  void MoveCursor(int32_t Delta);
  void Decide();
  void Leave();
  void GlidePanels();
  TOBJList& W;
  std::unique_ptr<TCursorList> menu_;
  TRepeatAxis vertical_;
};
