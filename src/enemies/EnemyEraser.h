#pragma once
// The eraser: the final weapon a boss fires when the time runs out. Its core descends, shows a
// column of lights and sends a stream of parts left across the screen; every part that gets
// past the left edge takes 5000 from the mothership.
#include <cstdint>

#include "enemies/EnemyFire.h"

class TOBJList;

// Eraser core (kind 10): descends by 15 - frame pixels per update for 15 updates, adds a sonic
// ring every 40 updates and a TEraserPart every 4 updates; it lives until the game ends.
class TEraserCore : public TEnemyFire {
 public:
  TEraserCore(TOBJList& World, float X, float Y);
  void Move() override;
};

// Eraser part (damage 100000): flies left 40 pixels per update and grows; past X -70 it dies
// and takes 5000 from the mothership (with the mothership damage popup). It passes through
// the ship.
class TEraserPart : public TEnemyFire {
 public:
  static constexpr int32_t kMothershipPenalty = 5000;
  TEraserPart(TOBJList& World, float X, float Y);
  void Move() override;
  float Scale = 1.0f;
};
