// Wave generators created by name release the right enemies, carriers and counts, then end.
#include <gtest/gtest.h>

#include "EnemyWorld.h"
#include "objects/ObjectFactory.h"

using namespace enemytest;

TEST(Generators, ReleaseTheirWavesAndEnd) {
  struct Case {
    const char* generator;
    TObjArgs args;
    const char* enemy;
    int count, carriers;
  };
  // Each row gives the generator, its arguments with the pattern at index 2, the enemy class
  // counted, how many are released and how many of those are carriers.
  const Case cases[] = {
      {"TZ01Gene", {600, 240, 0, true}, "TZako01", 6, 1},
      {"TZ01Gene", {600, 240, 1, true}, "TZako01", 20, 1},
      {"TZ01Gene", {600, 240, 2, true}, "TZako01", 35, 0},
      {"TZ01Gene", {600, 240, 3, true}, "TZako01", 80, 0},
      {"TZ01Gene", {600, 100, 4, true}, "TZako01", 14, 1},
      {"TZ01Gene", {400, 240, 5, true}, "TZako01", 7, 1},
      {"TZ01Gene", {400, 240, 6, false}, "TZako01", 7, 0},
      {"TZ01Gene", {600, 240, 7, true}, "TZako01", 8, 1},
      {"TZ01Gene", {0, 200, 8, true}, "TZako01", 8, 1},
      {"TZ02Gene", {660, 240, 0}, "TZako02", 3, 0},
      {"TZ02Gene", {660, 0, 1}, "TZako02", 6, 2},
      {"TZ03Gene", {0, 240, 0}, "TZako03", 5, 1},
      {"TZ03Gene", {0, 240, 1}, "TZako03", 5, 1},
      {"TZ03Gene", {0, 0, 2}, "TZako03", 9, 0},
      {"TZ03Gene", {0, 0, 3}, "TZako03", 9, 1},
      {"TZ03Gene", {0, 240, 4}, "TZako03", 8, 0},
      {"TZ03Gene", {500, 0, 5}, "TZako03", 8, 1},
      {"TZ03Gene", {600, 0, 6}, "TZako03", 10, 1},
      {"TZ04Gene", {5, 0}, "TZako04", 5, 0},
      {"TZ04Gene", {5, 1}, "TZako04", 5, 1},
  };
  for (const Case& c : cases) {
    EnemyWorld e(1, 100, 400);
    // Every Stage1PathA entry is set to (500, 100), so any generator reading that table gets one
    // fixed point.
    for (auto& p : e.W().Stage1PathA) p = {500, 100};
    ASSERT_NE(SpawnObject(e.W(), c.generator, c.args), nullptr) << c.generator;
    // 1500 updates are enough for each wave to finish and its generator to end.
    e.Run(1500);
    const std::string what = std::string(c.generator) + " pattern " + std::to_string(c.args.Int(2));
    EXPECT_EQ(e.Objects[c.enemy], c.count) << what;
    EXPECT_EQ(e.Objects.CarriersOf(c.enemy), c.carriers) << what;
    EXPECT_EQ(e.Live(c.generator), 0) << what;
  }
}

TEST(Generators, HeightTableWithoutHoldCountsStillReleasesTheWholeWave) {
  // Absent stage data: every height and hold count is 0; the table index wraps at 8.
  EnemyWorld e(1, 100, 400);
  SpawnObject(e.W(), "TZ01Gene", {600, 240, 3, false});
  e.Run(1500);
  // All 80 fighters of pattern 3 still appear, matching the pattern-3 row of the first test.
  EXPECT_EQ(e.Objects["TZako01"], 80);
}

TEST(Generators, HeightTableMovesTheOrigin24PixelsPerReleaseAndHolds) {
  EnemyWorld e(1, 100, 400);
  // Each Stage1PathB entry holds a target height and a hold count. Here the first entry is 300
  // held for 2 and the second is 250 held for 1.
  e.W().Stage1PathB[0] = {300, 2};
  e.W().Stage1PathB[1] = {250, 1};
  auto* g = SpawnObject(e.W(), "TZ01Gene", {600, 240, 3, false});
  std::vector<int32_t> ys;
  for (int i = 0; i < 200 && ys.size() < 8; ++i) {
    const int32_t before = g->Y;
    e.Run(1);
    // A rise in the TZako01 count means this update released a fighter, so the generator's Y from
    // before the update is recorded.
    if (e.Objects["TZako01"] > static_cast<int>(ys.size())) ys.push_back(before);
  }
  // 240 -> 264 -> 288 -> 300 (the last step clamped); two more releases there, then toward 250.
  const std::vector<int32_t> want = {240, 264, 288, 300, 300, 300, 276, 252};
  EXPECT_EQ(ys, want);
}

TEST(Generators, WaveRowsCreateStageOneClassesByName) {
  EnemyWorld e;
  for (const char* name : {"TZ01Gene", "TZ02Gene", "TZ03Gene", "TZ04Gene", "TZ04Warn", "TZako05"}) {
    EXPECT_TRUE(ObjectClassKnown(name)) << name;
    EXPECT_FALSE(ObjectClassIsStandIn(name)) << name;
  }
  // Created by name with its last argument set to true, the gunship comes out as a bonus carrier
  // with 240 HP.
  auto* z = SpawnObject(e.W(), "TZako05", {400, 200, 1, -1, true});
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(z->BonusCarrier);
  EXPECT_EQ(z->HP, 240);
}
