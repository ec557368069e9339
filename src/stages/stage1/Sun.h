#pragma once
// The sun above the clouds and its lens flare. The sun rises with the climb, shines, fades
// behind the cloud bank and comes out again, and sets with the descent; every update it adds
// a fresh flare whose strength follows what the sun is doing.
#include <array>
#include <cstdint>

#include "stages/stage1/Scenery.h"

class TOBJList;

// One frame of lens flare: ten additive rings on the line from the sun through the screen
// centre, brighter with the strength (0..1); drawn once, then gone.
class TFlare final : public TSceneryObject {
 public:
  static constexpr int32_t kRings = 10;
  struct TRing {
    int32_t Size, Depth;
    bool SecondSheet;  // "Effects4.bmp"; otherwise "Effects5.bmp"
    TTexRect Rect;
    int32_t Red, Green, Blue;  // at full strength, before halving
    float Zoom;
    float Reach;  // how far along the sun's offset from the centre the ring sits
    bool Visible;
  };
  static const std::array<TRing, kRings> kRingTable;

  TFlare(TOBJList& World, float Strength, int32_t SunX, int32_t SunY);
  void Move() override;

  // Where ring R sits for a sun at (SunX, SunY).
  static void RingPlace(int32_t R, int32_t SunX, int32_t SunY, int32_t& AtX, int32_t& AtY);
  // Ring R's red, green and blue at Strength (clamped to 0..1).
  static std::array<int32_t, 3> RingColour(int32_t R, float Strength);

  float Strength;
};

// The sun: a disc with three additive halos. States: 0 rising with the climb, 1 shining,
// 2 behind the cloud bank, 3 out of the clouds, 4 setting with the descent.
class TSun2 final : public TSceneryObject {
 public:
  TSun2(TOBJList& World, int32_t SunX, int32_t SunY);
  void Move() override;
  void Kill() override;

  int32_t State = 0;
  int32_t Count = 0;
  ObjectHandle Rain;  // the rain filter it made and removes with itself

 private:
  void Flare(float Strength);
  void ShadeAll(int32_t Delta, int32_t Low, int32_t High);
};
