#pragma once
// Lock-on marks: the player's lock-on mark that follows a locked target, and the ring on the
// point an enemy's homing core flies to.
#include <cstdint>

#include "effects/EffectBase.h"

// The lock-on mark of lock slot Slot: zooms in from four times its size while spinning and
// follows the slot's target position for as long as the slot is taken; a slot outside 0..63
// ends it at once.
class TMarker final : public TEffect {
 public:
  TMarker(TOBJList& World, int32_t Slot);
  void Move() override;
  int32_t Slot;
  float MarkZoom = 4.0f;
};

// The ring on the point (X, Y) an enemy's homing core flies to: it shrinks by 0.1 per frame from
// Scale + 2 to Scale while spinning 64 per frame. Its owner removes it.
class TEnemyLockMarker final : public TEffect {
 public:
  TEnemyLockMarker(TOBJList& World, int32_t X, int32_t Y, float Scale);
  void Move() override;
  float Target, Current;
  int32_t BaseX, BaseY;
};
