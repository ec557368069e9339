#pragma once
// Pictures around the bosses: the shadow a low boss casts on the sea, the charge glow on a
// part about to fire, the aura rings a core sends out, and the defeat picture laid over the
// whole screen while a boss dies.
#include <cstdint>

#include "effects/EffectBase.h"

// The boss's shadow on the water at height GroundY, following the boss across; it darkens
// from nothing (boss at TopY or higher) to full (boss at BottomY or lower). Ends with its
// boss.
class TBossShadow final : public TEffect {
 public:
  TBossShadow(TOBJList& World, ObjectHandle Owner, int32_t GroundY, int32_t TopY, int32_t BottomY);
  void Move() override;
  // The shadow's alpha for a boss at height BossY.
  static int32_t ShadowAlpha(int32_t BossY, int32_t TopY, int32_t BottomY);

  ObjectHandle Owner;
  int32_t GroundY, TopY, BottomY;
};

// The charge glow on joint Joint of its owner (the owner's position when it has no such
// joint): fades in by 8 to full and holds; once the world's beam flag is set or the owner is
// gone, fades out by 8 and ends.
class TBeamShotEffect final : public TEffect {
 public:
  TBeamShotEffect(TOBJList& World, ObjectHandle Owner, int32_t Joint);
  void Move() override;

  ObjectHandle Owner;
  int32_t Joint;
  bool Leaving = false;

 private:
  bool OwnerPoint(int32_t& PX, int32_t& PY) const;
};

// An aura ring sent out from (X, Y): turns, grows by 3 % and fades by 4 per frame.
class TAura final : public TEffect {
 public:
  TAura(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
};

// The defeat picture over everything for Frames updates (it keeps running while the world is
// frozen), fading in and out over its first and last 16.
class TBossDyingCutin final : public TEffect {
 public:
  static constexpr int32_t kFade = 16;

  TBossDyingCutin(TOBJList& World, int32_t Frames);
  void Move() override;
  // The picture's alpha at update F of a cut-in of Frames updates.
  static int32_t AlphaAt(int32_t F, int32_t Frames);

  int32_t Frames;
};
