#pragma once
// The screens of a lost or ended stage:
// TGameOver(Cause): "game over" over the blurred, frozen game, with the cause (ship
// destroyed, mothership lost, time over); a press of shot after 60 updates leads to the
// ranking entry, the title, or back to the replay list.
// TDying: the last words when the stage 1 boss falls; the world stays frozen for 120 updates,
// or until shot is pressed once the episode has been cleared before (then the result opens).
#include <cstdint>

#include "objects/Handle.h"
#include "objects/Object.h"

class TOBJList;

class TGameOver final : public TOBJ {
 public:
  enum Cause : int32_t { kShipDestroyed = 0, kMothershipLost = 1, kTimeOver = 2 };
  static constexpr int32_t kBlurAt = 30;
  static constexpr int32_t kFreezeAfter = 30;
  static constexpr int32_t kExplainAt = 40;  // mothership lost: the explanation appears
  static constexpr int32_t kAnswerAfter = 60;

  TGameOver(TOBJList& World, int32_t Cause);
  void Move() override;
  void Destroy() override;

  int32_t Cause;
  bool Answered = false;
  bool Explaining = false;
  ObjectHandle Gauge;

 private:
  void DrawScreen();
  void ShowExplanation();
  void Answer();

  TOBJList& W;
};

class TDying final : public TOBJ {
 public:
  static constexpr int32_t kSkipAfter = 10;
  static constexpr int32_t kEndAfter = 120;

  explicit TDying(TOBJList& World);
  void Move() override;

 private:
  bool EpisodeClearedBefore() const;

  TOBJList& W;
};
