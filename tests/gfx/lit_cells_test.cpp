// Where a quad drawn from a small texture can change its target: every pixel whose sampled
// texels are not all zero must lie in a returned rectangle, and dark parts are left out.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gfx/LitCells.h"

using plat::gfx::RECT;
using Address = TLitCells::Address;

namespace {

// The quad the sprite pass builds for a Width x Height picture at (X, Y) showing texture
// coordinates U0..U1, V0..V1: top-left, top-right, bottom-left; top-right, bottom-left,
// bottom-right.
void Quad(TSpriteVertex* V, float X, float Y, float Width, float Height, float U0, float V0, float U1, float V1,
          uint32_t Colour) {
  const float x[6] = {X, X + Width, X, X + Width, X, X + Width};
  const float y[6] = {Y, Y, Y + Height, Y, Y + Height, Y + Height};
  const float u[6] = {U0, U1, U0, U1, U0, U1};
  const float v[6] = {V0, V0, V1, V0, V1, V1};
  for (int k = 0; k < 6; ++k) {
    V[k] = TSpriteVertex{};
    V[k].X = x[k];
    V[k].Y = y[k];
    V[k].U = u[k];
    V[k].V = v[k];
    V[k].Diffuse = Colour;
  }
}

int32_t Wrapped(int32_t I, int32_t N, Address A) {
  switch (A) {
    case Address::Wrap: return ((I % N) + N) % N;
    case Address::Clamp: return std::clamp(I, 0, N - 1);
    default: {  // mirror
      const int32_t period = ((I % (2 * N)) + 2 * N) % (2 * N);
      return period < N ? period : 2 * N - 1 - period;
    }
  }
}

bool Inside(const std::vector<RECT>& Rects, int32_t X, int32_t Y) {
  for (const RECT& r : Rects)
    if (X >= r.left && X < r.right && Y >= r.top && Y < r.bottom) return true;
  return false;
}

// Every pixel whose bilinear footprint (the two texels either side of its sample point on
// each axis) holds a lit texel lies in a rectangle. Answers the share of the target covered.
double CheckCovers(const std::vector<uint32_t>& Pixels, uint32_t W, uint32_t H, const TSpriteVertex* V, Address A,
                   uint32_t TargetW, uint32_t TargetH) {
  TLitCells cells;
  uint32_t colour = 0;
  for (int k = 0; k < 6; ++k) colour |= V[k].Diffuse;
  cells.Load(Pixels, W, H, colour);
  std::vector<RECT> rects;
  EXPECT_TRUE(cells.Rectangles(V, A, A, TargetW, TargetH, 32, rects));
  const double xa = V[0].X, xb = V[1].X, ya = V[0].Y, yb = V[2].Y;
  int missed = 0;
  double covered = 0;
  for (uint32_t py = 0; py < TargetH; ++py)
    for (uint32_t px = 0; px < TargetW; ++px) {
      if (Inside(rects, px, py)) ++covered;
      if (px < xa - 0.5 || px > xb - 0.5 || py < ya - 0.5 || py > yb - 0.5) continue;  // outside the quad
      const double u = V[0].U + (px - xa) * (V[1].U - V[0].U) / (xb - xa);
      const double v = V[0].V + (py - ya) * (V[2].V - V[0].V) / (yb - ya);
      const int32_t tx = static_cast<int32_t>(std::floor(u * W - 0.5)), ty = static_cast<int32_t>(std::floor(v * H - 0.5));
      bool lit = false;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const uint32_t p = Pixels[static_cast<size_t>(Wrapped(ty + dy, H, A)) * W + Wrapped(tx + dx, W, A)];
          lit = lit || (p & colour) != 0;
        }
      if (lit && !Inside(rects, px, py) && ++missed <= 3) ADD_FAILURE() << "pixel " << px << "," << py << " left out";
    }
  return covered / (TargetW * TargetH);
}

}  // namespace

TEST(LitCells, EveryPixelAGlowingTexelReachesIsKeptAndDarkOnesAreLeftOut) {
  constexpr uint32_t kW = 128, kH = 128;
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> lit;  // texels
    Address address;
    double mostCovered;
  };
  const Case cases[] = {
      {"one texel in the middle", {{64, 64}}, Address::Wrap, 0.03},
      {"texels on every edge, wrapping", {{0, 40}, {127, 90}, {60, 0}, {20, 127}}, Address::Wrap, 0.25},
      {"the same, clamped", {{0, 40}, {127, 90}, {60, 0}, {20, 127}}, Address::Clamp, 0.25},
      {"the same, mirrored", {{0, 40}, {127, 90}, {60, 0}, {20, 127}}, Address::Mirror, 0.25},
      {"a corner", {{0, 0}}, Address::Wrap, 0.05},
      {"nothing lit", {}, Address::Wrap, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32_t> pixels(kW * kH, 0xFF000000u);  // dark, opaque (the glow's own alpha)
    for (auto [x, y] : c.lit) pixels[y * kW + x] = 0xFF302010u;
    TSpriteVertex v[6];
    // As the glow is shown: over the whole 640 x 480 screen, colour without alpha.
    Quad(v, -0.5f, -0.5f, 640.0f, 480.0f, 1.0f / kW, 1.0f / kH, 1.0f, 1.0f, 0x00FFFFFFu);
    const double covered = CheckCovers(pixels, kW, kH, v, c.address, 640, 480);
    EXPECT_LE(covered, c.mostCovered);
  }
}

TEST(LitCells, TheQuadsColourDecidesWhichChannelsCount) {
  std::vector<uint32_t> pixels(64 * 64, 0xFF000000u);  // only alpha, everywhere
  TSpriteVertex v[6];
  std::vector<RECT> rects;
  TLitCells cells;
  // Without alpha in the colour, an alpha-only texture adds nothing anywhere.
  Quad(v, -0.5f, -0.5f, 640.0f, 480.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0x00FFFFFFu);
  cells.Load(pixels, 64, 64, 0x00FFFFFFu);
  ASSERT_TRUE(cells.Rectangles(v, Address::Wrap, Address::Wrap, 640, 480, 32, rects));
  EXPECT_TRUE(rects.empty());
  // With alpha it changes the whole screen (one rectangle).
  Quad(v, -0.5f, -0.5f, 640.0f, 480.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0x01000000u);
  cells.Load(pixels, 64, 64, 0x01000000u);
  ASSERT_TRUE(cells.Rectangles(v, Address::Wrap, Address::Wrap, 640, 480, 32, rects));
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, 0);
  EXPECT_EQ(rects[0].right, 640);
  EXPECT_EQ(rects[0].bottom, 480);
}

TEST(LitCells, QuadsThatAreNotAxisAlignedAreDrawnWhole) {
  std::vector<uint32_t> pixels(16 * 16, 0);
  TLitCells cells;
  cells.Load(pixels, 16, 16, 0xFFFFFFFFu);
  std::vector<RECT> rects;
  TSpriteVertex v[6];
  Quad(v, 10.0f, 10.0f, 100.0f, 100.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
  v[1].X += 3.0f;  // a slanted edge
  EXPECT_FALSE(cells.Rectangles(v, Address::Wrap, Address::Wrap, 640, 480, 32, rects));
  Quad(v, 10.0f, 10.0f, 100.0f, 100.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
  v[5].U = 0.5f;  // texture not mapped as a rectangle
  EXPECT_FALSE(cells.Rectangles(v, Address::Wrap, Address::Wrap, 640, 480, 32, rects));
  Quad(v, 10.0f, 10.0f, 100.0f, 100.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFFu);
  EXPECT_TRUE(cells.Rectangles(v, Address::Wrap, Address::Wrap, 640, 480, 32, rects));
  EXPECT_TRUE(rects.empty());  // nothing lit
}
