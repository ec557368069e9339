#pragma once
// The mothership picture of the demos: the ship with its engine wake drifting left through the
// scene, trailing smoke and fire puffs from its stern every second frame.
#include <cstdint>

#include "effects/EffectBase.h"

// The mothership with its stern at the left, placed with its centre on (X, Y); it drifts 1 pixel
// left per frame and ends once it is wholly off the left edge.
class TMotherShip final : public TEffect {
 public:
  TMotherShip(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
};

// A 16-pixel puff from the mothership's stern drifting with the scenery (the scroll speed to the
// left) and growing: dark smoke or a flame. It ends left of x = -40, or once faded out or
// after 200 frames when the scenery does not carry it off.
class TShipPuff : public TEffect {
 public:
  TShipPuff(TOBJList& World, const char* Name, int32_t X, int32_t Y, uint8_t Blend, const effectcells::SheetRect& Cell,
            uint32_t Colour, int32_t Fade);
  void Move() override;
  int32_t Fade;
};
class TMotherShipSmoke final : public TShipPuff {
 public:
  TMotherShipSmoke(TOBJList& World, int32_t X, int32_t Y);
};
class TMotherShipFire final : public TShipPuff {
 public:
  TMotherShipFire(TOBJList& World, int32_t X, int32_t Y);
};
