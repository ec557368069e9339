#pragma once
// The interceptor of stage 1: it darts in from the right, brakes to a stop and flies back
// out (patterns 0, 1, 4), or sweeps across from the top or bottom edge (patterns 2, 3),
// firing aimed shots but never at a player within 120 pixels.
#include <cstdint>

#include "enemies/EnemyBase.h"
#include "enemies/Generator.h"

class TOBJList;

class TZako03 final : public TEnemyBase {
 public:
  TZako03(TOBJList& World, int32_t X, int32_t Y, int32_t Heading, int32_t Speed, int32_t Pattern, bool Carrier);

 protected:
  void Fly() override;
  bool Escaped() const override { return X > 704 || Y > 544 || Y < -64; }
  void DeathEffect(int32_t AtX, int32_t AtY) override;

 private:
  bool ShotDue();
  void ShowSpeed();
  void AfterImage();
  bool reversedShot_ = false;
};

// Patterns 0..4 release interceptors from X 672 by distance; 5 and 6 release pairs from the
// top and bottom edges by time, with the origin scrolling along.
class TZ03Gene final : public TGeneratorBase {
 public:
  TZ03Gene(TOBJList& World, int32_t X, int32_t Y, int32_t Pattern);
  void Move() override;

 private:
  void ReleaseByDistance();
  void ReleaseEdgePairs();
  void Interceptor(int32_t AtX, int32_t AtY, int32_t Heading, int32_t Speed, int32_t Pattern, bool Carrier);
};
