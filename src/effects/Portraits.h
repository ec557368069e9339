#pragma once
// The weapon portraits of the weapon select: a large picture of the rifle or blade ship that
// slides in from the right and fades in while shown, and slides back out fading while hidden.
// With the extra screen effects on, a second copy ripples the picture behind it, the ripple
// growing while it is shown.
#include <cstdint>

#include "effects/EffectBase.h"

// The portrait of weapon Weapon (0 rifle, 1 blade); hidden at first. Its owner shows and hides
// it and removes it.
class TBustShot final : public TEffect {
 public:
  TBustShot(TOBJList& World, int32_t Weapon);
  void Move() override;
  void Show(bool On);
  bool Shown() const { return shown_; }
  // Where the shown portrait comes to rest (it flies there from where it is).
  void SetShownX(int32_t X) { shownX_ = X; }
  static constexpr int32_t kShownX = 400, kHiddenX = 880, kCentreY = 240;

 private:
  bool shown_ = false;
  int32_t shownX_ = kShownX;
  float x_ = kHiddenX;
  int32_t alpha_ = 0;
  float ripple_ = 0.0f;
};
