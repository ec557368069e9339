#pragma once
// Hit-point bars that follow an enemy or a boss: made by name with the owner's handle and the
// bar's offset from it, shown and hidden by the owner, ended by it (or when it is gone).
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

// What a large enemy says to its hit-point gauge.
class IEnemyGauge {
 public:
  virtual ~IEnemyGauge() = default;
  virtual void ShowGauge() = 0;
  virtual void HideGauge() = 0;
};

// What a boss gauge reads from its owner besides hit points: the threshold step, which marks
// the hit points 240 - 8 x step on the bar.
class IBossGaugeOwner {
 public:
  virtual ~IBossGaugeOwner() = default;
  virtual int32_t ThresholdStep() const = 0;
};

// The bar of an enemy or a boss: a tinted fill (the root), its glow, a dark bed and tick marks,
// all hidden until the owner shows them. Green above half, yellow below, flashing red near the
// end; empty for an owner without hit points to lose.
class THealthGauge : public TOBJ, public IEnemyGauge {
 public:
  void Move() override;
  void ShowGauge() override { SetShown(true); }
  void HideGauge() override { SetShown(false); }
  ObjectHandle Owner;
  int32_t OffsetX, OffsetY;
  int32_t MaxHP0;  // the owner's maximum at creation
  bool Shown = false;

 protected:
  THealthGauge(TOBJList& World, const char* Name, ObjectHandle Owner, int32_t OffsetX, int32_t OffsetY);
  // Builds the sprites: a fill and bed BarWidth wide, a glow GlowWidth wide.
  void Build(int32_t BarWidth, int32_t GlowWidth);
  void AddTick(float DX);
  void SetShown(bool On);
  // The hit points at or below which the bar flashes red.
  virtual int32_t RedBelow(const TOBJ& Owner) const = 0;
  TOBJList& W;
  int32_t OwnerX0, OwnerY0;
};

// A large enemy's bar, 180 pixels, a tick every 30 hit points.
class TEnemyGauge2 final : public THealthGauge {
 public:
  TEnemyGauge2(TOBJList& World, ObjectHandle Owner, int32_t OffsetX, int32_t OffsetY);

 private:
  int32_t RedBelow(const TOBJ&) const override { return 30; }
};

// A boss's bar, 240 pixels, one tick at the hit points of the owner's threshold step.
class TBossGauge2 final : public THealthGauge {
 public:
  TBossGauge2(TOBJList& World, ObjectHandle Owner, int32_t OffsetX, int32_t OffsetY);

 private:
  int32_t RedBelow(const TOBJ& Owner) const override;
};
