#pragma once
// The cloud bank of the first episode: once the climb has settled above the clouds, a wall of
// cloud cells scrolls in from the right, hides the sun while the ship flies through it (with
// rain streaking past and huge wisps rushing by in front), and ends with a white flash when
// the ship comes out on the other side.
#include <array>
#include <cstdint>

#include "stages/stage1/Scenery.h"

class TOBJList;

// The bank's builder: lays the wall out column by column in two layers (64-pixel cells in
// eight rows, and 128-pixel cells in four rows behind them, moving twice as fast), the
// leading edge first, then the middle picture repeated until the stage has flown far enough,
// then the closing edge. Also adds the wisps, the rain and, with the extra screen effects,
// the drops on the lens.
class TCloudMaker2 final : public TSceneryObject {
 public:
  static constexpr int32_t kLayers = 2;
  static constexpr int32_t kSpeed[kLayers] = {10, 20};
  static constexpr int32_t kSpacing[kLayers] = {64, 128};
  static constexpr int32_t kStartAlpha[kLayers] = {0, 0};
  static constexpr int32_t kColumns = 20;  // 0..3 leading edge, 4..7 middle, 16..19 closing edge
  static constexpr int32_t kCells = 96;
  static constexpr int32_t kFirstColumnX = 704;
  // The closing edge comes once the stage has flown this far (farther on hard).
  static constexpr int32_t kEndScroll = 42300, kEndScrollHard = 47300;

  explicit TCloudMaker2(TOBJList& World);
  void Move() override;

  // The cell table: 16 cells of each of the four pictures, then the two mirrored pictures.
  static const std::array<TTexRect, kCells>& CellTable();
  // The cell of row Row (from the top) of column Column in Layer.
  static int32_t CellIndex(int32_t Layer, int32_t Column, int32_t Row);
  // Rows of a column: eight in layer 0 (two pictures stacked), four in layer 1.
  static int32_t Rows(int32_t Layer) { return Layer == 0 ? 8 : 4; }

  int32_t Column[kLayers] = {1, 1};
  int32_t Distance[kLayers] = {};
  int32_t Fade = 0;
  int32_t EndScroll;
  TSceneryRandom Random;

 private:
  void AddColumn(int32_t Layer, int32_t Index, int32_t ColumnX);
};

// One cell of the bank, lit from the sun's side and dimmed with the sun's depth shading;
// it fades in as it comes and drifts left at its layer's speed.
class TCloud2 final : public TSceneryObject {
 public:
  static constexpr int32_t kSpeed[3] = {10, 20, 10};
  static constexpr int32_t kAlphaCap[3] = {160, 240, 144};
  static constexpr uint16_t kDepth[3] = {25000, 25100, 25200};

  TCloud2(TOBJList& World, TTexRect Rect, int32_t StartAlpha, int32_t Layer, int32_t CellY, int32_t CellX);
  void Move() override;

  int32_t Layer;
  int32_t Alpha;
};

// A huge thin wisp rushing past in front of the play while the ship is inside the bank,
// turning slowly as it goes.
class TCloudFast final : public TSceneryObject {
 public:
  TCloudFast(TOBJList& World, int32_t StartX, int32_t StartY, TSceneryRandom& Random);
  void Move() override;

  int32_t Angle;
  int32_t Spin;
  float Stretch;
};
