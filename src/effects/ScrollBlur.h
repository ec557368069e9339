#pragma once
// The tunnel blur of episode 2's opening: streaks of the tunnel texture racing across the
// screen while the fleet dashes through the underwater tunnel.
#include <cstdint>

#include "effects/EffectBase.h"

// Eight 160 x 480 strips side by side sliding right 64 pixels per update and wrapping round;
// they fade in or out by 16 per update. It lasts until the scene is cleared.
class TStage2ScrollBlur final : public TEffect {
 public:
  static constexpr int32_t kStrips = 8;
  explicit TStage2ScrollBlur(TOBJList& World);
  void Move() override;
  // In: the strips fade in (as when it is made); out: they fade away.
  void SetFadeDirection(bool In) { fadingIn_ = In; }
  bool FadingIn() const { return fadingIn_; }

 private:
  bool fadingIn_ = true;
  int32_t alpha_ = 0;
};
