#pragma once
// The hit-area marker: follows the ship and shows where its damage box is for 180 updates
// after something last came near. Stand-in: keeps the timing but draws nothing yet.
#include <cstdint>

#include "objects/Object.h"

class TJikiHitArea final : public TOBJ {
 public:
  static constexpr int32_t kShowFrames = 180;
  TJikiHitArea(TWorldBase& World, int32_t X, int32_t Y);
  void Move() override;
  // Something touched the ship's proximity square this update.
  void Show();
  void Follow(int32_t X, int32_t Y);
  bool Showing() const { return showing_; }

 private:
  int32_t shownAt_ = 0;
  bool showing_ = false;
};
