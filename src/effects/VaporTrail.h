#pragma once
// Vapour trails: chains of thin puffs stretched between the points a moving ship feeds them,
// one chain per trail, while the trails are on. The trails live until their owner kills them.
#include <array>
#include <cstdint>

#include "effects/EffectBase.h"

// What a ship says to its vapour trails ("TVaporControl", made by name).
class IVaporTrail {
 public:
  virtual ~IVaporTrail() = default;
  virtual void SetOn(bool On) = 0;
  // Adds the point of trail Index for this frame (ignored outside 0..Trails-1 or while off).
  virtual void Feed(int32_t Index, int32_t X, int32_t Y) = 0;
};

// One puff of a vapour chain, stretched from (FromX, FromY) to (X, Y), spreading and fading.
class TVapor2 final : public TEffect {
 public:
  TVapor2(TOBJList& World, int32_t X, int32_t Y, int32_t FromX, int32_t FromY);
  void Move() override;
};

// Trails chains of vapour, each fed a point per frame by its owner while on; switching off
// breaks the chains, so the next points start new ones.
class TVaporControl final : public TEffect, public IVaporTrail {
 public:
  static constexpr int32_t kMaxTrails = 16;
  TVaporControl(TOBJList& World, int32_t Trails);
  void Move() override;
  void SetOn(bool IsOn) override;
  void Feed(int32_t Index, int32_t X, int32_t Y) override;
  int32_t Trails;
  bool On = false;

 private:
  struct Point {
    int32_t X = 0, Y = 0;
    bool Valid = false;
  };
  std::array<Point, kMaxTrails> last_{};
};
