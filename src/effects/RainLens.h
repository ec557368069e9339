#pragma once
// The rain lens of the first episode's cloud bank: water drops running across the screen as if
// on the canopy glass, each drawn into the off-screen 3D picture, and one full-screen sprite
// that bends the screen behind through them. Only with the extra screen effects.
#include <cstdint>

#include "effects/LooksRandom.h"
#include "objects/Object.h"

class TOBJList;

// The full-screen lens over nearly everything; the drops in the 3D picture give it its shape.
// Made and removed by the sun.
class TRainFilter final : public TOBJ {
 public:
  static constexpr uint16_t kDepth = 249;
  explicit TRainFilter(TOBJList& World);
  void Move() override;
  void RestoreDeviceObjects() override;

 private:
  void BuildSprite();
  TOBJList& W;
};

// A short streak of drops: for 6 to 8 updates it leaves a drop where it is, large ones first,
// then smaller, while it runs left with the scroll and wanders a little down.
class TWaterControl final : public TOBJ {
 public:
  TWaterControl(TOBJList& World, int32_t X, int32_t Y);
  void Move() override;
  int32_t Lifetime;

 private:
  TOBJList& W;
  TLooksRandom random_;
};

// One drop on the lens: a round lens of Size pixels that trembles by half a pixel, drifts left
// and fades as its life (144 to 207 updates) runs out.
class TWaterDrop final : public TOBJ {
 public:
  TWaterDrop(TOBJList& World, int32_t X, int32_t Y, int32_t Size, uint32_t Seed);
  void Move() override;
  int32_t DrawScene() override;
  int32_t Life, Size;
  float DrawX, DrawY;

 private:
  TOBJList& W;
  TLooksRandom random_;
};
