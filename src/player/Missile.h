#pragma once
// The player's weapons: rifle shots, the missile salvo launcher, the homing missiles with
// their smoke trails, and the ribbon that follows the blade through a slash.
#include <cstdint>
#include <memory>
#include <vector>

#include "objects/Object.h"

class TOBJList;
class TSpriteEX;

// Rifle shot: 50 pixels per update along its angle. A scale below 1 makes a harmless
// look-alike (an effect without collision).
class TShot final : public TOBJ {
 public:
  TShot(TWorldBase& World, int32_t X, int32_t Y, int32_t Angle, float Scale);
  void Move() override;
  void Hit(TOBJ& Other) override;
};

// Launches one salvo: two missiles every Interval updates, four times, then takes one
// missile from the stock.
class TMakeMissile2 final : public TOBJ {
 public:
  TMakeMissile2(TOBJList& World, int32_t Salvo);
  void Move() override;
  int32_t Salvo;
  int32_t Interval = 8;
  int32_t MissileIndex = 0;

 private:
  TOBJList& W;
};

// A homing missile of lock slot Salvo * 8 + Number; it touches only its slot's target.
class TMissile final : public TOBJ {
 public:
  static constexpr int8_t kDrift[8] = {2, -2, 1, -1, 0, -2, 2, -1};
  static constexpr int16_t kLaunchHeading[8] = {-200, 50, -150, 150, -50, 200, -100, 0};
  static constexpr int8_t kWobble[16] = {2, 4, -2, 6, -6, -8, 0, 8, 5, -1, -3, 1, 7, -5, 0, 3};

  TMissile(TOBJList& World, int32_t X, int32_t Y, int32_t Salvo, int32_t Number);
  void Move() override;
  void Hit(TOBJ& Other) override;
  void Kill() override;

  int32_t Drift;
  int32_t Heading;
  int32_t Salvo;
  int32_t PrevHeading;
  ObjectHandle Tail;

 private:
  void Trail();
  TOBJList& W;
};

// One puff of a missile's smoke trail, stretched toward the previous puff.
class TSmoke final : public TOBJ {
 public:
  TSmoke(TOBJList& World, int32_t X, int32_t Y, int32_t Angle, ObjectHandle Older, uint32_t Seed);
  void Move() override;
  void Kill() override;

  int32_t Width = 13;
  float Stretch;
  int32_t Spin;
  int32_t SpinStep;
  ObjectHandle Older, Newer;
  bool Fading = false;
  int32_t ScrollAtBirth;
  int32_t PuffAngle;

 private:
  int32_t NextRandom(int32_t n);  // 0..n-1 from the puff's own generator (looks only)
  uint32_t seed_;
  TOBJList& W;
};

// The ribbon that follows a joint of its owner (the blade) through a slash. Segments sprites
// at draw priorities 15100 + i, drawn by the trace itself.
class TBladeTrace final : public TOBJ {
 public:
  TBladeTrace(TOBJList& World, int32_t AngleOffset, int32_t Segments, int32_t Length, ObjectHandle Owner,
              int32_t Joint);
  ~TBladeTrace() override;
  void Move() override;
  int32_t Draw() override;

  int32_t Segments;
  int32_t Substeps = 16;
  int32_t Length;
  int32_t AngleOffset;
  ObjectHandle Owner;
  int32_t FollowJoint;
  int32_t LastAngle = 0;

 private:
  bool Follow(float& x, float& y, int32_t& angle) const;
  void Place();
  TOBJList& W;
  std::vector<std::unique_ptr<TSpriteEX>> sprites_;
  std::vector<float> innerX_, innerY_, outerX_, outerY_;
};
