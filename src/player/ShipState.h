#pragma once
// State the player ships share with the ally ship and the world: the boost state and the
// three button latches (shot, missile, boost). A latch is set when its button's action has
// been taken and cleared when the button is seen released, which turns the missile and the
// alternate boost into press-edge actions.
#include <cstdint>

#include "world/Services.h"

enum : int32_t { kCruise = 1, kDash = 2, kBoost = 3, kBrake = 4 };

extern int32_t BoostState;

enum : int { kLatchShot = 0, kLatchMissile = 1, kLatchBoost = 2 };
extern bool ButtonLatch[3];

// Clears the three latches and the first eight input latches.
void ClearShipLatches();

// Lets the world read the boost state (the scroll speed follows it).
class TShipStatus final : public IShipStatus {
 public:
  int32_t BoostState() const override { return ::BoostState; }
};
