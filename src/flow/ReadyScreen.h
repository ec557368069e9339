#pragma once
// TReady: the ready countdown before a stage is played. It shows the episode title and
// "get ready" between black bands, then counts the given milliseconds down in steps of one
// update (17 ms) and starts play: a white flash, the playing state and the HUD.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

class TReady final : public TOBJ {
 public:
  static constexpr int32_t kBandDelay = 30;  // updates before the countdown runs
  static constexpr int32_t kStepMs = 17;

  TReady(TOBJList& World, int32_t Milliseconds);
  void Move() override;

  int32_t Milliseconds;

 private:
  void DrawTexts();
  void DrawCountdown();
  void Start();

  TOBJList& W;
};
