#pragma once
// TPause2: the pause menu over the blurred picture of the game. Three items: continue
// (fades the blur out, then play resumes), restart (the episode, or the whole Sequence from
// episode 1) and title (or back to the replay list while watching a replay). The pause input
// continues as well.
#include <cstdint>

#include "objects/Handle.h"
#include "objects/Object.h"

class TOBJList;

class TPause2 final : public TOBJ {
 public:
  static constexpr int32_t kItemCount = 3;
  static constexpr int32_t kItemY[kItemCount] = {160, 200, 240};
  static constexpr int32_t kInputDelay = 4;     // updates before input is handled
  static constexpr int32_t kRepeatDelay = 30;   // updates of holding before the cursor repeats
  static constexpr int32_t kRepeatEvery = 5;
  static constexpr int32_t kBarWidth = 160;

  explicit TPause2(TOBJList& World);
  void Move() override;
  void Destroy() override;

  int32_t Cursor = 0;
  int32_t HoldCount = 0;  // updates the vertical axis has been held
  ObjectHandle Blur, GlassCursor;

 private:
  void DrawScreen();
  void HandleInput();
  void MoveCursor(int32_t Axis);
  void PlaceGlassCursor();
  void Choose(int32_t Item);
  void Continue();
  void Restart();
  void LeaveToMenu();

  TOBJList& W;
};
