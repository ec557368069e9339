#pragma once
// Enemy bullets the stage-1 enemies fire. Positions are in screen pixels, headings in the
// game's 4096-step angles, speeds in pixels per update.
#include <cstdint>

#include "world/OBJ.h"

class TOBJList;

// Aimed once at the player's position at creation; speed 4, damage 250.
class TZ01Shot : public TOBJ {
 public:
  TZ01Shot(TOBJList& World, float X, float Y);
  void Move() override;
};

// Given heading, speed and drift (pixels per update added to X); damage 250.
class TZ01Shot2 : public TOBJ {
 public:
  TZ01Shot2(TOBJList& World, float X, float Y, int32_t Heading, float Speed, float Drift);
  void Move() override;
};

// The general bullet. Colour 0 picks the stage's cell.
class TZ01Shot4 : public TOBJ {
 public:
  TZ01Shot4(TOBJList& World, float X, float Y, int32_t Heading, float Speed, float Drift, int32_t Colour,
            int32_t Damage);
  void Move() override;
};

// As TZ01Shot4 with a scale; Mode 1 steers toward the player.
class TBoss3Shot : public TOBJ {
 public:
  TBoss3Shot(TOBJList& World, float X, float Y, int32_t Heading, float Speed, int32_t Damage, float Scale,
             int32_t Mode);
  void Move() override;
};

// Enemy missile; LaunchIndex 0..7 picks the launch heading.
class TZ05Missile : public TOBJ {
 public:
  TZ05Missile(TOBJList& World, float X, float Y, int32_t LaunchIndex);
  void Move() override;
};

// One segment of a beam, 30 pixels per update along Heading; Solid: it has collision.
class TZBeamPart : public TOBJ {
 public:
  TZBeamPart(TOBJList& World, float X, float Y, int32_t Heading, int32_t Width, bool Solid);
  void Move() override;
};
