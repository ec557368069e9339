#pragma once
// The popcorn drones of stage 1: a generator places spawn markers at the stage's table
// points (never right on top of the player), and each marker, after a short wind-up, turns
// into a drone that accelerates backwards along its heading.
#include <cstdint>

#include "enemies/EnemyBase.h"
#include "enemies/Generator.h"

class TOBJList;

class TZako04 final : public TEnemyBase {
 public:
  TZako04(TOBJList& World, int32_t X, int32_t Y, int32_t Heading, int32_t Speed, int32_t Pattern, bool Carrier);

 protected:
  void Fly() override;
  int32_t EscapePenalty() const override;
  void DeathEffect(int32_t AtX, int32_t AtY) override;

 private:
  void Flap();
  int32_t flap_ = 0;
};

// Spawn marker: shrinks and turns, then releases one drone where it stands.
class TZ04Warn final : public TOBJ {
 public:
  TZ04Warn(TOBJList& World, int32_t X, int32_t Y, bool Carrier);
  void Move() override;
  bool Carrier;
  int32_t Travel = 0;
  float Scale = 2.0f;

 private:
  TOBJList& W;
};

// Places Count markers, one every 100 travel, at the next points of the stage's position
// table. Pattern 1: the last marker's drone carries the bonus.
class TZ04Gene final : public TGeneratorBase {
 public:
  TZ04Gene(TOBJList& World, int32_t Count, int32_t Pattern);
  void Move() override;
  int32_t Count;

 private:
  int32_t tableIndex_ = 0;
};
