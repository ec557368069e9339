// Shared math and text helpers: rounding, angles, distance, field splitting, clock texts,
// glyphs and draw-priority counters.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "objects/GameMath.h"
#include "objects/GameText.h"
#include "objects/DrawPriority.h"

namespace {

// Besides rounding halves away from zero, values past int32 keep their low 32 bits. For example,
// 1e12 = 232 × 2^32 + 3567587328, and 3567587328 - 2^32 = -727379968. NaN, infinities and 1e30
// give 0.
TEST(RoundNearest, HalvesGoAwayFromZeroAndOutOfRangeIsDefined) {
  struct Case {
    long double In;
    int32_t Out;
  };
  const long double inf = std::numeric_limits<long double>::infinity();
  const Case cases[] = {
      {0.5L, 1},
      {-0.5L, -1},
      {1.4999L, 1},
      {2.5L, 3},
      {-2.5L, -3},
      {0.49999999999999994L, 0},
      {-1.5L, -2},
      {2147483647.4L, 2147483647},
      {-2147483648.4L, std::numeric_limits<int32_t>::min()},
      {1e12L, -727379968},  // low 32 bits of 1000000000000
      {-1e12L, 727379968},
      {1e30L, 0},
      {std::nanl(""), 0},
      {inf, 0},
      {-inf, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundNearest(c.In), c.Out) << static_cast<double>(c.In);
}

TEST(AngleOf, QuadrantsAxesAndOrigin) {
  struct Case {
    float X2, Y2;
    int32_t Out;
  };
  const Case cases[] = {
      {1, 0, 0},      {0, 1, 1024},  {-1, 0, 2048},  {0, -1, -1024}, {1, 1, 512},
      {-1, 1, 1536},  {-1, -1, -1536}, {1, -1, -512}, {0, 0, 0},
      {3, 4, 605},  // 604.50 rounds up
  };
  // A full turn is 4096 units, and y grows toward 1024. For (3, 4), atan2(4, 3) = 0.9273 rad ×
  // 4096 / 2π ≈ 604.5.
  for (const Case& c : cases) EXPECT_EQ(AngleOf(0, 0, c.X2, c.Y2), c.Out) << c.X2 << "," << c.Y2;
  // Only the difference of the points counts.
  EXPECT_EQ(AngleOf(100, 200, 101, 201), 512);
}

// The result lies in -2048..2047 and is B - A wrapped. For example, 100 - 4000 = -3900, plus 4096
// gives 196. A half turn gives -2048 whichever way it is asked.
TEST(AngleDiff, SignedShortestTurnWithWrap) {
  struct Case {
    int32_t A, B, Out;
  };
  const Case cases[] = {
      {4000, 100, 196}, {100, 4000, -196}, {0, 2048, -2048}, {2048, 0, -2048}, {0, 2047, 2047},
      {0, 0, 0},        {-1, 1, 2},        {4096, 0, 0},     {10, 4106, 0},    {0, -1, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(AngleDiff(c.A, c.B), c.Out) << c.A << "->" << c.B;
}

// Angles repeat every 4096, so -1024 and 3072 agree, and 1024 + 4096 equals 1024.
TEST(RotatePoint, FullTurnIsIdentityAndQuarterTurnIsClockwise) {
  struct Case {
    int32_t Angle;
    float OutX, OutY;  // (CX + 10, CY) turned about (CX, CY)
  };
  const float cx = 37.25f, cy = -12.5f;
  const Case cases[] = {
      {1024, cx, cy + 10}, {-1024, cx, cy - 10}, {3072, cx, cy - 10}, {2048, cx - 10, cy}, {1024 + 4096, cx, cy + 10},
  };
  for (const Case& c : cases) {
    float x = cx + 10, y = cy;
    RotatePoint(x, y, c.Angle, cx, cy);
    EXPECT_NEAR(x, c.OutX, 1e-4) << c.Angle;
    EXPECT_NEAR(y, c.OutY, 1e-4) << c.Angle;
  }
  // Angles 0 and 4096 leave the point bit for bit untouched, whatever it is.
  for (const int32_t a : {0, 4096, -4096}) {
    float x = 0.1f, y = 1e-30f;
    RotatePoint(x, y, a, 1e9f, -3.0f);
    EXPECT_EQ(x, 0.1f);
    EXPECT_EQ(y, 1e-30f);
  }
}

// The point (3, 4) lies at distance 5 from the origin: inside at radius 5, outside at 4. A
// negative radius is not squared into a positive one. The squares at 30000, 40000 and 50000 exceed
// int32, so that case would catch an overflow.
TEST(InRadius, BoundaryCountsAsInside) {
  struct Case {
    int32_t X1, Y1, X2, Y2, R;
    bool In;
  };
  const Case cases[] = {
      {0, 0, 3, 4, 5, true}, {0, 0, 3, 4, 4, false}, {3, 4, 0, 0, 5, true}, {7, 7, 7, 7, 0, true},
      {0, 0, 0, 1, -1, false}, {-3, -4, 0, 0, 5, true}, {0, 0, 30000, 40000, 50000, true},
  };
  for (const Case& c : cases) EXPECT_EQ(InRadius(c.X1, c.Y1, c.X2, c.Y2, c.R), c.In) << c.X2 << "," << c.Y2 << " r" << c.R;
}

TEST(EdgeNormal, UnitNormalOfTheFacedEdgeAndZeroSafe) {
  const TVec2 square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  TVec2 n;
  // For the square and the point (20, 5), the expected normal is (0, 1).
  EdgeNormal(TVec2{20, 5}, square, n);
  EXPECT_NEAR(n.X, 0.0f, 1e-6);
  EXPECT_NEAR(n.Y, 1.0f, 1e-6);
  EXPECT_NEAR(std::hypot(n.X, n.Y), 1.0, 1e-6);

  // A quad collapsed to a point has no edge to compare: the starting edge (1, 0) is kept.
  const TVec2 point[4] = {{5, 5}, {5, 5}, {5, 5}, {5, 5}};
  EdgeNormal(TVec2{5, 5}, point, n);
  EXPECT_TRUE(std::isfinite(n.X) && std::isfinite(n.Y));
  EXPECT_NEAR(n.Y, 1.0f, 1e-6);
}

// Commas split fields and spaces are dropped (" a b " gives "ab"). A backslash keeps the next
// character, a line ending is not part of the last field, and a negative or past-the-end index
// gives "".
TEST(GetField, CommaFieldsWithEscapesAndMissingFields) {
  struct Case {
    const char* Line;
    int32_t N;
    const char* Out;
  };
  const Case cases[] = {
      {"ZakoGene,1,2,3,", 0, "ZakoGene"},
      {"ZakoGene,1,2,3,", 3, "3"},
      {"ZakoGene,1,2,3,", 4, ""},
      {"ZakoGene,1,2,3,", 9, ""},
      {"ZakoGene,1,2,3", 3, "3"},  // the last field needs no comma
      {"int, int", 1, "int"},
      {" a b ,c", 0, "ab"},
      {"a\\,b,c", 0, "a,b"},
      {"a\\,b,c", 1, "c"},
      {"say\\ hi,x", 0, "say hi"},
      {"", 0, ""},
      {",,x", 2, "x"},
      {"x,y\r\n", 1, "y"},
      {"x,y", -1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetField(c.Line, c.N), c.Out) << c.Line << " #" << c.N;
}

// FormatSeconds truncates: 12345 ms gives 12.34 and 1009 gives 1.00. FormatClock shows what is
// left of 900000 ms as mm:ss:hundredths. For example, 838770 leaves 61230 ms, which prints as
// 01:01:23.
TEST(ClockTexts, SecondsAreTruncatedAndTheClockCountsUsedTime) {
  struct Case {
    int32_t Ms;
    const char* Out;
  };
  const Case seconds[] = {{12345, "12.34"}, {0, "0.00"}, {999, "0.99"}, {1009, "1.00"}, {180000, "180.00"}, {-1500, "-1.50"}};
  for (const Case& c : seconds) EXPECT_EQ(FormatSeconds(c.Ms), c.Out) << c.Ms;
  const Case clock[] = {{0, "00:00:00"}, {840000, "01:00:00"}, {838770, "01:01:23"}, {1, "14:59:99"}, {900000, "00:00:00"}};
  for (const Case& c : clock) EXPECT_EQ(FormatClock(c.Ms), c.Out) << c.Ms;
  // Damaged values never overflow.
  EXPECT_FALSE(FormatClock(std::numeric_limits<int32_t>::min()).empty());
  EXPECT_FALSE(FormatSeconds(std::numeric_limits<int32_t>::min()).empty());
}

TEST(Glyphs, CodesOutsideTheTableShowAsSpaces) {
  // -1, 48 and 1000 each fall outside the table and print as spaces.
  const std::vector<int32_t> name = {17, 14, 21, 21, 24, -1, 48, 1000};
  EXPECT_EQ(GlyphText(name), "hello   ");
  EXPECT_EQ(GlyphIndex(' '), kGlyphSpace);
  EXPECT_EQ(GlyphIndex('?'), 46);
  EXPECT_EQ(GlyphIndex('A'), -1);  // upper case has no glyph
  // The round trip over every index means no two glyphs share a character.
  for (int32_t i = 0; i < kGlyphCount; ++i) EXPECT_EQ(GlyphIndex(GlyphChar(i)), i);
}

// User n works on DrawCounters[n - 1] and returns its current value before advancing it. After
// 7000, user 1 continues at 5000.
TEST(DrawCounters, TakeThenAdvanceThenWrapIntoTheBand) {
  ResetDrawCounters();
  const int32_t first = TakeDrawPriority(1);
  EXPECT_EQ(TakeDrawPriority(1), first + 1);
  DrawCounters[0] = 7000;
  EXPECT_EQ(TakeDrawPriority(1), 7000);
  EXPECT_EQ(TakeDrawPriority(1), 5000);
  // Counter 6 starts outside its band; its first user moves it into the band at once.
  ResetDrawCounters();
  TakeDrawPriority(6);
  EXPECT_EQ(TakeDrawPriority(6), 1000);
  // A user with its own wrap value.
  DrawCounters[1] = 4900;
  // With a wrap value of 4900 and a restart of 4000, the counter returns 4900 and then goes back
  // to 4000.
  EXPECT_EQ(TakeDrawPriority(2, 4900, 4000), 4900);
  EXPECT_EQ(TakeDrawPriority(2, 4900, 4000), 4000);
  // Users 0 and 8 have no counter and get 0.
  EXPECT_EQ(TakeDrawPriority(0), 0);
  EXPECT_EQ(TakeDrawPriority(8), 0);
  // The counters are global, so they are reset for later tests.
  ResetDrawCounters();
}

TEST(AngleTables, WrapEntryAndShortPiLiteral) {
  // Index 4096 is readable and repeats index 0, so a lookup at a full turn needs no wrap.
  EXPECT_EQ(SinTable[4096], SinTable[0]);
  EXPECT_EQ(CosTable[4096], CosTable[0]);
  // The tables use pi = 3.141592, so the half-turn sine is not the float of sin(pi).
  EXPECT_EQ(SinTable[2048], static_cast<float>(sinl(3.141592L)));
  EXPECT_NE(SinTable[2048], static_cast<float>(std::sin(3.14159265358979323846)));
}

}  // namespace
