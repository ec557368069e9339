#pragma once
// Marks on the screen: the player's lock-on mark that follows a locked target, the ring on the
// point an enemy's homing core flies to, the mark on a boss's weak point and the blinking
// guidance arrow.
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

// The mark on a boss's weak point (joint Joint of Owner): a dark pointer bobbing above it and,
// every 20 frames, three bright pointers at 120-degree steps closing in on it. It ends with its
// owner or after frame 270.
class TWeakPoint2 final : public TEffect {
 public:
  TWeakPoint2(TOBJList& World, ObjectHandle Owner, int32_t Joint);
  void Move() override;
  ObjectHandle Owner;
  int32_t Joint;

 private:
  bool OwnerPoint(int32_t& PX, int32_t& PY) const;
};

// A bright pointer at Angle closing in on (X, Y) over 20 frames; ends after frame 20.
class TWeakPointPart final : public TEffect {
 public:
  TWeakPointPart(TOBJList& World, int32_t X, int32_t Y, int32_t Angle);
  void Move() override;
  int32_t Angle;

 private:
  void Place(float Offset);
};

// A blinking guidance arrow at (X, Y) pointing along Angle; its owner removes it.
class TArrow final : public TEffect {
 public:
  TArrow(TOBJList& World, int32_t X, int32_t Y, int32_t Angle);
  void Move() override;
};
