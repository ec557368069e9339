#pragma once
// The player ship's boost state: the ship sets it, the world's scroll speed follows it (through
// the ship-status service, whose default reads it here).
#include <cstdint>

enum : int32_t { kCruise = 1, kDash = 2, kBoost = 3, kBrake = 4 };

extern int32_t BoostState;
