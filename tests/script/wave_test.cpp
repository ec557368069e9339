// Stage 1's wave table: reading the wave files, resolving distances, one row per update.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ScriptFixture.h"

using namespace scripttest;

// Known names map to types 1 to 10, and any other name, including S1BOSS in another case, gives
// -1. An unknown type still loads and ignores its fields, such as x and y. Each type fills its own
// slots: s1zako4 uses C and D, s1z4war's third value 7 sets Flag, and s1vdown reads no fields.
TEST(WaveFile, EachTypeReadsItsOwnFields) {
  struct Case {
    std::string line;
    int32_t type, a, b, c, d;
    bool flag;
  };
  const std::vector<Case> cases = {
      {"0, 10, warning, 1, 2, 3, 4", 1, 1, 2, 3, 4, false},
      {"0, 10, s1zako1, 1, 2, 3, TRUE", 2, 1, 2, 3, 0, true},
      {"0, 10, s1zako2, 1, 2, 3", 3, 1, 2, 3, 0, false},
      {"0, 10, s1zako3, 1, 2, 3", 4, 1, 2, 3, 0, false},
      {"0, 10, s1zako4, 7, 8", 5, 0, 0, 7, 8, false},
      {"0, 10, s1z4war, 1, 2, 7", 6, 1, 2, 0, 0, true},
      {"0, 10, s1zako5, 1, 2, 3, -1, false", 7, 1, 2, 3, -1, false},
      {"0, 10, s1vup", 8, 0, 0, 0, 0, false},
      {"0, 10, s1vdown, 5, 5", 9, 0, 0, 0, 0, false},
      {"0, 10, s1boss, 480, 240", 10, 480, 240, 0, 0, false},
      {"0, 10, s1zako9, x, y", -1, 0, 0, 0, 0, false},
      {"0, 10, S1BOSS, 1, 2", -1, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TWaveTable t;
    std::string error;
    ASSERT_TRUE(ParseWaveTable("s1wave.txt", c.line, t, &error)) << error;
    ASSERT_EQ(t.Count, 1);
    const TWaveRow& r = t.Rows[0];
    EXPECT_EQ(r.Distance, 10);
    EXPECT_EQ(r.Type, c.type);
    EXPECT_EQ(r.A, c.a);
    EXPECT_EQ(r.B, c.b);
    EXPECT_EQ(r.C, c.c);
    EXPECT_EQ(r.D, c.d);
    EXPECT_EQ(r.Flag, c.flag);
  }
}

// Positive references resolve while reading: 100, then 150, then 200. Negative ones resolve
// afterwards from the last row up, so row 4 is 1000 - 30 = 970 and row 3 then reads that to get
// 970 - 20 = 950. Reference 9 and the final -3 fall outside the table and stay absolute.
TEST(WaveFile, DistancesResolveAboveWhileReadingAndBelowFromTheLastRowUp) {
  const std::string text =
      "// stage 1, normal\r\n"
      "0, 100, s1vup\r\n"
      "1, 50, s1vup\r\n"
      "1, 50, s1vup\r\n"
      "-1, 20, s1vup\r\n"
      "// between\r\n"
      "-1, 30, s1vup\r\n"
      "0, 1000, s1vup\r\n"
      "9, 5, s1vup\r\n"
      "-3, 7, s1vup\r\n";
  TWaveTable t;
  std::string error;
  ASSERT_TRUE(ParseWaveTable("s1wave_n.txt", text, t, &error)) << error;
  // The two comment lines are not rows.
  ASSERT_EQ(t.Count, 8);
  std::vector<int32_t> d;
  for (int32_t i = 0; i < t.Count; ++i) d.push_back(t.Rows[static_cast<size_t>(i)].Distance);
  // Negative references chain (the row below is already resolved); outside the table: absolute.
  EXPECT_EQ(d, (std::vector<int32_t>{100, 150, 200, 950, 970, 1000, 5, 7}));
}

// Rows past the 256th are dropped without an error, and row 255 keeps its distance of 255.
TEST(WaveFile, MoreThan256RowsKeepTheFirst256) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "0, " + std::to_string(i) + ", s1zako2, 1, 2, 3\r\n";
  TWaveTable t;
  std::string error;
  ASSERT_TRUE(ParseWaveTable("s1wave_h.txt", text, t, &error)) << error;
  EXPECT_EQ(t.Count, 256);
  EXPECT_EQ(t.Rows[255].Distance, 255);
}

TEST(WaveFile, UnreadableNumbersAreErrorsNamingFileAndLineAndLeaveTheTableEmpty) {
  const char* lines[] = {"x, 10, s1boss, 1, 2", "0, , s1boss, 1, 2", "0, 10, s1boss, 1", "0, 10, s1zako1, 1, 2, 3, maybe",
                         "0, 10, s1zako4, 1.5, 2", ""};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    TWaveTable t;
    std::string error;
    EXPECT_FALSE(ParseWaveTable("s1wave_e.txt", std::string("0, 5, s1vup\r\n// note\r\n") + line + "\r\n", t, &error));
    EXPECT_NE(error.find("s1wave_e.txt line 3"), std::string::npos) << error;
    EXPECT_EQ(t.Count, 0);
  }
}

// Values no object can work with (they overflowed its arithmetic, or placed it where it never
// arrived and so never ended while it kept spawning) are refused at load, naming the field;
// the game's own wave files are all within range.
TEST(WaveFile, ValuesOutsideTheirRangeAreRefusedAtLoad) {
  // Each line holds a value at an extreme of int32 or far off screen in one of its fields. The
  // error must name the line and contain " is outside ".
  const char* lines[] = {
      "0, 100, s1zako2, 320, 2147483647, 0",      "0, 100, warning, 600, 140, -2147483648, 0",
      "0, 100, s1zako3, 0, 240, -2147483648",     "0, 100, s1zako5, 2147483647, 240, 0, 0, true",
      "0, 100, s1zako4, 100000, 0",                "0, 100, s1boss, 800, -5000",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    TWaveTable t;
    std::string error;
    EXPECT_FALSE(ParseWaveTable("s1wave_n.txt", std::string(line) + "\r\n", t, &error));
    EXPECT_NE(error.find("s1wave_n.txt line 1"), std::string::npos) << error;
    EXPECT_NE(error.find(" is outside "), std::string::npos) << error;
    EXPECT_EQ(t.Count, 0);
  }
  // Checks that the range limits still accept the shipped wave files, read in binary so CRLF
  // endings stay intact.
  for (const char* name : {"s1wave.txt", "s1wave_e.txt", "s1wave_n.txt", "s1wave_h.txt"}) {
    SCOPED_TRACE(name);
    std::ifstream f(std::string(VL_SOURCE_DIR) + "/assets/scripts/" + name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(f)), {});
    // An empty read means the file was not found, which would make the parse check meaningless.
    ASSERT_FALSE(text.empty());
    TWaveTable t;
    std::string error;
    EXPECT_TRUE(ParseWaveTable(name, text, t, &error)) << error;
    EXPECT_GT(t.Count, 0);
  }
}

// At 99, the rows at 100 are not yet due. At 300, four rows are due but only one is consumed per
// update. The unknown s1nothing takes the third update without spawning, giving counts 1, 2, 2, 3,
// 3. The fifth update stops at the row at 500, leaving WaveIndex at 4.
TEST_F(ScriptWorld, TheWaveTableSpawnsAtMostOneDueRowPerUpdate) {
  std::string error;
  ASSERT_TRUE(scripts->LoadWaveText(1,
                                    "0, 100, s1zako1, 1, 2, 3, true\r\n"
                                    "0, 100, s1zako4, 7, 8\r\n"
                                    "0, 100, s1nothing\r\n"
                                    "0, 100, s1boss, 480, 240\r\n"
                                    "0, 500, s1vdown\r\n",
                                    &error))
      << error;
  ASSERT_TRUE(scripts->LoadWaveText(3, "0, 0, s1vup\r\n", &error)) << error;
  scripts->SelectWaveTable(1);
  world->WaveIndex = 0;
  world->ScrollPos = 99;
  scripts->RunWaveTable(*world);
  EXPECT_TRUE(spawned.empty());
  world->ScrollPos = 300;
  std::vector<size_t> counts;
  for (int update = 0; update < 5; ++update) {
    scripts->RunWaveTable(*world);
    counts.push_back(spawned.size());
  }
  // The unknown type takes its update and spawns nothing.
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 2, 3, 3}));
  EXPECT_EQ(world->WaveIndex, 4);
  EXPECT_EQ(SpawnedNames(), (std::vector<std::string>{"TZ01Gene", "TZ04Gene", "TBoss"}));
  EXPECT_EQ(spawned[0].Types(), "iiib");
  EXPECT_TRUE(spawned[0].A().Bool(3));
  EXPECT_EQ(spawned[1].A().Int(0), 7);
  EXPECT_EQ(spawned[1].A().Int(1), 8);
  EXPECT_EQ(spawned[2].A().Int(0), 480);
  world->ScrollPos = 500;
  // The first call consumes the row at 500, making WaveIndex 5. The second call is at the end of
  // the table and leaves both the index and the last spawn unchanged.
  scripts->RunWaveTable(*world);
  scripts->RunWaveTable(*world);
  EXPECT_EQ(SpawnedNames().back(), "TDownScroll");
  EXPECT_EQ(world->WaveIndex, 5);

  // Another difficulty's table; a damaged read index or difficulty spawns nothing.
  scripts->SelectWaveTable(3);
  world->WaveIndex = 0;
  scripts->RunWaveTable(*world);
  EXPECT_EQ(SpawnedNames().back(), "TVScroll");
  const size_t n = spawned.size();
  world->WaveIndex = -4;
  scripts->RunWaveTable(*world);
  scripts->SelectWaveTable(7);
  world->WaveIndex = 0;
  scripts->RunWaveTable(*world);
  EXPECT_EQ(spawned.size(), n);
}

// Types() spells each constructor argument as i for int or b for bool. So s1z4war passes A, B and
// its flag as iib, and s1zako5 passes four ints and a bool.
TEST_F(ScriptWorld, WaveRowsPassTheirFieldsInConstructorOrder) {
  std::string error;
  ASSERT_TRUE(scripts->LoadWaveText(0,
                                    "0, 0, warning, 1, 2, 3, 4\r\n"
                                    "0, 0, s1zako2, 1, 2, 3\r\n"
                                    "0, 0, s1zako3, 1, 2, 3\r\n"
                                    "0, 0, s1z4war, 1, 2, 1\r\n"
                                    "0, 0, s1zako5, 1, 2, 3, 4, 1\r\n",
                                    &error))
      << error;
  scripts->SelectWaveTable(0);
  for (int i = 0; i < 5; ++i) scripts->RunWaveTable(*world);
  ASSERT_EQ(SpawnedNames(), (std::vector<std::string>{"TWarningGauge2", "TZ02Gene", "TZ03Gene", "TZ04Warn", "TZako05"}));
  const char* types[] = {"iiii", "iii", "iii", "iib", "iiiib"};
  for (size_t i = 0; i < spawned.size(); ++i) {
    EXPECT_EQ(spawned[i].Types(), types[i]) << i;
    EXPECT_EQ(spawned[i].A().Int(0), 1);
    EXPECT_EQ(spawned[i].A().Int(1), 2);
  }
  EXPECT_TRUE(spawned[4].A().Bool(4));
}
