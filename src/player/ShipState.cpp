/*
 * Holds the three ship button latches and clears them together with the first eight input latches.
 */
#include "player/ShipState.h"

#include "input/Inputs.h"

bool ButtonLatch[3] = {};

void ClearShipLatches() {
  for (bool& l : ButtonLatch) l = false;
  for (int i = 0; i < 8; ++i) InputLatch[i] = false;
}
