#pragma once
// Water splashes: the column of water thrown up where something hits the sea, and the
// generator that throws several in a row. Both drift with the scrolling sea.
#include <cstdint>

#include "effects/EffectBase.h"

// A water column standing on (X, Y): it widens by 2 % per frame while its height rises and
// falls along a sine; it ends when the height would go below zero.
class TSplashBasic final : public TEffect {
 public:
  TSplashBasic(TOBJList& World, int32_t X, int32_t Y, float Height);
  void Move() override;
  float Height, Width = 1.0f;
};

// Adds a water column every third frame round (X, Y); ends after frame 14.
class TSplash final : public TEffect {
 public:
  TSplash(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
};
