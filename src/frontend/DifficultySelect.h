#pragma once
// TDifficultySelect: easy, normal and, once normal has been cleared, hard, each with a medal
// for the ships it has been cleared with. A decide opens the weapon and stage select; cancel
// goes back to the title.
#include <cstdint>
#include <memory>

#include "frontend/MenuInput.h"
#include "objects/Object.h"

class TOBJList;
class TCursorList;
struct TRankings;

class TDifficultySelect final : public TOBJ {
 public:
  static constexpr int32_t kInputDelay = 30;  // updates before input is read

  explicit TDifficultySelect(TOBJList& World);
  ~TDifficultySelect() override;
  void Move() override;
  void Destroy() override;
  int32_t Choice() const;
  int32_t ChoiceCount() const { return hard_ ? 3 : 2; }

  // Hard is offered once normal has been cleared with either ship.
  static bool HardOpen(const TRankings& Rankings);

 private:
  TOBJList& W;
  std::unique_ptr<TCursorList> texts_;
  ObjectHandle cursor_;
  TPressAxis vertical_;
  bool hard_ = false;
  int32_t medals_ = 0;
};
