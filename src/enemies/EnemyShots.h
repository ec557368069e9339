#pragma once
// Single enemy bullets: the general bullet and its older and boss variants, and the enemy
// missile. Positions are in screen pixels, headings in the game's 4096-step angles, speeds in
// pixels per update. Every bullet here is erased by the bullet-erase request.
#include <cstdint>

#include "enemies/EnemyFire.h"

class TOBJList;

// A bullet that flies along Heading at Speed with a sideways Drift, flickers, pays the graze
// bonus and dies on the ship's body, after Life updates (with a small flash) or beyond Bounds.
class TShotBase : public TEnemyFire {
 public:
  TShotBase(TOBJList& World, const char* Name, int32_t Damage, float X, float Y, int32_t Heading, float Speed,
            float Drift);
  void Move() override;

  int32_t Life = 240;                  // 0: no time limit
  int32_t HitDelay = 0;                // updates before the collision box comes on
  int32_t HiddenFrames = 0;            // updates before it is drawn
  float PulseLow = 0.6f;               // first zoom of the flicker's low phase
  float ScaleX = 1.0f, ScaleY = 1.0f;  // zoom outside the flicker
  bool TurnsWithHeading = true;        // the picture turns to Heading
  enemyfire::TBounds Bounds = enemyfire::kNarrow;

 protected:
  // The general bullet's 64 x 32 picture (body x 36..52, y 10..22), drawn 3x tall.
  void BuildLongShot(const shiprig::Rect& Cell);
  // A round bullet: the collision box of a 64 x 64 sprite's x 26..36, y 28..36 (or the 16 x 16
  // middle when Large), on a 32 x 32 picture.
  void BuildRoundShot(const shiprig::Rect& Cell, bool Large);
  // Called before the bullet flies each update (homing bullets turn here).
  virtual void Steer() {}
  virtual void OnFrame() {}
};

// Aimed once at the player's position at creation; speed 4, damage 250.
class TZ01Shot : public TShotBase {
 public:
  TZ01Shot(TOBJList& World, float X, float Y);
};

// Given heading, speed and drift (pixels per update added to X); damage 250. From frame 30 it
// is drawn 150 priorities nearer the front.
class TZ01Shot2 : public TShotBase {
 public:
  TZ01Shot2(TOBJList& World, float X, float Y, int32_t Heading, float Speed, float Drift);

 protected:
  TZ01Shot2(TOBJList& World, const char* Name, int32_t Damage, float X, float Y, int32_t Heading, float Speed,
            float Drift);
  void OnFrame() override;
};

// As TZ01Shot2 with a given damage and scale; hidden for its first 2 updates.
class TZ01Shot3 : public TZ01Shot2 {
 public:
  TZ01Shot3(TOBJList& World, float X, float Y, int32_t Heading, float Speed, int32_t Damage, float Drift,
            float Scale);
};

// The general bullet. Colour 0 picks the stage's cell (1 magenta, 2 orange, 3 red). Its
// collision box is off for its first three updates.
class TZ01Shot4 : public TShotBase {
 public:
  TZ01Shot4(TOBJList& World, float X, float Y, int32_t Heading, float Speed, float Drift, int32_t Colour,
            int32_t Damage);
};

// As TZ01Shot4 with a scale; Mode 1 steers toward the player for its first 40 updates by a
// sixteenth of the difference per update.
class TBoss3Shot : public TShotBase {
 public:
  static constexpr int32_t kSteerFrames = 40;
  static constexpr int32_t kSteerDivisor = 16;
  TBoss3Shot(TOBJList& World, float X, float Y, int32_t Heading, float Speed, int32_t Damage, float Scale,
             int32_t Mode);
  int32_t Mode;

 protected:
  void Steer() override;
};

// Straight bullet of the stage-1 boss: damage 500, removed only beyond its wide bounds.
class TBossShot0 : public TShotBase {
 public:
  TBossShot0(TOBJList& World, float X, float Y, int32_t Heading, float Speed);
};

// Slow large shot: flickers to 0.6 every 3rd update; dies after Life updates, beyond the
// older bounds, or when the stage is cleared.
class TSlowBeam : public TShotBase {
 public:
  TSlowBeam(TOBJList& World, float X, float Y, int32_t Heading, float Speed, float Scale, int32_t Life);

 protected:
  void OnFrame() override;
};

// Spread-beam shot: a needle flying straight (damage 500).
class TSpreadBeam : public TShotBase {
 public:
  TSpreadBeam(TOBJList& World, float X, float Y, int32_t Heading, float Speed);
};

// Emitter of spread-beam fans (kind 4): every 8, 6 or 4 updates (easy, normal and Episode
// mode, hard) a fan of three TSpreadBeam at Heading - 160, Heading, Heading + 160, speed 8,
// Volleys times; then it dies.
class TSpreadBeam2 : public TOBJ {
 public:
  static constexpr int32_t kFan[3] = {-160, 0, 160};
  static constexpr float kSpeed = 8.0f;
  TSpreadBeam2(TOBJList& World, float X, float Y, int32_t Heading, int32_t Volleys);
  void Move() override;
  int32_t Heading, Volleys, Fired = 0;

 private:
  TOBJList& W;
};

// Enemy missile (kind 6: it collides as an enemy, so rifle shots and the blade destroy it);
// LaunchIndex 0..7 picks the launch heading. Damage 300; grazeable; a smoke trail as the
// player's missiles leave.
class TZ05Missile : public TEnemyFire {
 public:
  static constexpr int16_t kLaunch[8] = {-100, 25, -75, 75, -25, 100, -50, 0};
  TZ05Missile(TOBJList& World, float X, float Y, int32_t LaunchIndex);
  void Move() override;
  void Hit(TOBJ& Other) override;
  void Kill() override;
  ObjectHandle Tail;

 private:
  void Trail();
  void Burst();
};

// One segment of a beam, 30 pixels per update along Heading; Solid: it has collision. It passes
// through the ship (only the graze is paid) and dies beyond X 710 / -70, Y 550 / -70.
class TZBeamPart : public TEnemyFire {
 public:
  TZBeamPart(TOBJList& World, float X, float Y, int32_t Heading, int32_t Width, bool Solid);
  void Move() override;
  int32_t Width;
  bool Solid;

 protected:
  TZBeamPart(TOBJList& World, const char* Name, float X, float Y, int32_t Heading, int32_t Width, bool Solid,
             float Drift);
};

// A beam segment with a constant drift along X.
class TZBeamPart2 : public TZBeamPart {
 public:
  TZBeamPart2(TOBJList& World, float X, float Y, int32_t Heading, int32_t Width, bool Solid, float Drift);
};
