#pragma once
// State the player ships share with the ally ship and the world: the boost state and the
// three button latches (shot, missile, boost). A latch is set when its button's action has
// been taken and cleared when the button is seen released, which turns the missile and the
// alternate boost into press-edge actions.
#include <cstdint>

#include "world/BoostState.h"

enum : int { kLatchShot = 0, kLatchMissile = 1, kLatchBoost = 2 };
extern bool ButtonLatch[3];

// Clears the three latches and the first eight input latches.
void ClearShipLatches();
