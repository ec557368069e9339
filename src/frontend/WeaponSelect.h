#pragma once
// TWeaponSelect, the weapon and stage select: left and right choose the ship (its portrait
// and name plate come in), up and down turn the stage carousel, skipping practice episodes
// not yet reached; a decide confirms and, two seconds later, starts the game. Cancel goes
// back to the difficulty select.
#include <cstdint>

#include "frontend/MenuInput.h"
#include "objects/Object.h"

class TOBJList;

class TWeaponSelect final : public TOBJ {
 public:
  static constexpr int32_t kStartDelay = 120;  // updates from the confirmation to the start

  explicit TWeaponSelect(TOBJList& World);
  void Move() override;
  void Kill() override;

  int32_t Weapon = 0;       // 0 rifle, 1 blade
  int32_t StageCursor = 5;  // 0..4 practice of episodes 1..5, 5 the Sequence game
  int32_t MaxStage = 5;
  int32_t ConfirmFrame = -1;

  // Whether stage entry Entry can be chosen now.
  bool EntryLocked(int32_t Entry) const;

 private:
  void ShowWeapon(int32_t Which);
  void MoveStage(int32_t Direction);
  void Confirm();
  void GlidePlates();
  TOBJList& W;
  ObjectHandle portraits_[2];
  ObjectHandle carousel_;
  TRepeatAxis horizontal_, vertical_;
};
