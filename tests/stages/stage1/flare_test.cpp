// The sun's lens flare: where its rings sit and how bright they are.
#include <gtest/gtest.h>

#include <array>

#include "stages/stage1/Sun.h"

namespace {

TEST(Flare, RingsLieOnTheLineThroughTheScreenCentre) {
  struct Case { int32_t ring, sunX, sunY, x, y; };
  const Case cases[] = {
      {0, 540, -220, 540, -220},  // the glare sits on the sun
      {4, 540, -220, 364, 148},
      {8, 540, -220, 100, 700},   // mirrored through the centre
      {9, 540, -220, -120, 1160},
      {7, 320, 240, 320, 240},    // a centred sun gathers every ring
      {1, 320, 240, 320, 240},
      {8, 0, 0, 640, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ring " << c.ring << " sun " << c.sunX << "," << c.sunY);
    int32_t x = 0, y = 0;
    TFlare::RingPlace(c.ring, c.sunX, c.sunY, x, y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

TEST(Flare, RingColoursFollowTheStrengthClampedToOne) {
  struct Case { int32_t ring; float strength; std::array<int32_t, 3> rgb; };
  const Case cases[] = {
      {1, 1.0f, {64, 24, 24}},
      {1, 2.0f, {64, 24, 24}},  // beyond full strength: as full
      {1, 0.5f, {32, 12, 12}},
      {9, 1.0f, {64, 64, 98}},
      {7, 0.0f, {0, 0, 0}},     // black, invisible under additive blending
      {3, -1.0f, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ring " << c.ring << " strength " << c.strength);
    EXPECT_EQ(TFlare::RingColour(c.ring, c.strength), c.rgb);
  }
}

}  // namespace
