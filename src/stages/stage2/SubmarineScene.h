#pragma once
// The scene after episode 2 is cleared: the ship climbs away out of the top of the screen
// while the sea keeps scrolling, and a submarine surfaces below, lies a while and dives again;
// the screen fades and the stage ends.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

// TSubmarineDemo runs the scene; it ends the stage the way the stage's end would.
class TSubmarineDemo final : public TOBJ {
 public:
  static constexpr int32_t kSoundAt = 170, kSubmarineAt = 180, kFadeAt = 390, kEndAt = 510;
  explicit TSubmarineDemo(TOBJList& World);
  void Move() override;
  void Kill() override;

 private:
  TOBJList& W;
};

// TSubmarine, the submarine of that scene: scenery that surfaces, lies and dives; it takes no
// part in the play.
class TSubmarine final : public TOBJ {
 public:
  explicit TSubmarine(TOBJList& World);
  void Move() override;

 private:
  TOBJList& W;
  float y_;
};
