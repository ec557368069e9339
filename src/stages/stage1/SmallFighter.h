#pragma once
// The small fighter of stage 1 and its wave generator.
#include <cstdint>

#include "enemies/EnemyBase.h"
#include "enemies/Generator.h"
#include "objects/Object.h"

class TOBJList;

// Patterns: 0 straight; 1 steers toward the player's height; 2 loops after a run (shoots on
// hard); 3 the mirrored loop; 4 and 5 circle either way (two shots); 7 straight from the
// left with the mirrored picture.
class TZako01 final : public TEnemyBase {
 public:
  TZako01(TOBJList& World, int32_t X, int32_t Y, int32_t Heading, int32_t Speed, int32_t Pattern, bool Carrier);

 protected:
  void Fly() override;
  bool Escaped() const override;
  void DeathEffect(int32_t AtX, int32_t AtY) override;

 private:
  void Steer();
  bool ShotDue() const;
  void Trail();
};

class TZ01Gene final : public TGeneratorBase {
 public:
  TZ01Gene(TOBJList& World, int32_t X, int32_t Y, int32_t Pattern, bool Carrier);
  void Move() override;
  bool Carrier;

 private:
  void Release();
  void ReleaseLoopPair();
  void NextHeight();
  TZako01* Fighter(int32_t AtX, int32_t AtY, int32_t Heading, int32_t Speed, int32_t Pattern, bool Carrier);
  int32_t heightIndex_ = 0;
  int32_t targetY_ = 0;
  int32_t holdLeft_ = 0;
};

// The fighters waiting above the clouds: made at the top of the climb, it holds while the view
// is still rising, then sends ten small fighters from the right edge, one every 20 updates,
// alternately high and low and closing in toward the middle, each turning toward the player's
// height; then it removes itself.
class TTransGene final : public TGeneratorBase {
 public:
  static constexpr int32_t kTotal = 10, kEvery = 20, kStartX = 680;
  explicit TTransGene(TOBJList& World);
  void Move() override;
  // Where fighter N (0..kTotal-1) starts.
  static int32_t ReleaseY(int32_t N);
  bool Waiting = true;
};
