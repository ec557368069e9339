#pragma once
// The rain lens of the first episode's cloud bank: water drops running across the screen as if
// on the canopy glass, each drawn into the off-screen 3D picture, and one full-screen sprite
// that bends the screen behind through them. Only with the extra screen effects.
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/LooksRandom.h"
#include "objects/Object.h"

class TOBJList;

// The full-screen lens over nearly everything; the drops in the 3D picture give it its shape.
// Made and removed by the sun. Away from the drops the picture is clear and the lens changes
// nothing, so it is drawn only in the cells of a 40-pixel grid that a drop reaches.
class TRainFilter final : public TOBJ {
 public:
  static constexpr uint16_t kDepth = 249;
  static constexpr int32_t kCell = 40, kColumns = 640 / kCell, kRows = 480 / kCell;
  explicit TRainFilter(TOBJList& World);
  void Move() override;
  // The cells a drop reaches (the whole lens while the 3D picture holds anything else).
  int32_t Draw() override;
  void RestoreDeviceObjects() override;

 private:
  void BuildSprite();
  bool MarkDropCells();
  TOBJList& W;
  // The lens cut into the grid's cells, each showing its part of the picture the same way.
  std::vector<std::unique_ptr<TSpriteEX>> cells_;
  std::vector<uint8_t> reached_;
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
