// The stage-1 enemy cells fit the sheet above the cloud rows and never overlap, so the art
// painted into one cell cannot show up in another.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "stages/stage1/EnemySheetCells.h"

// Every listed cell must lie inside the sheet, end at or above kCloudTop rather than the sheet's
// bottom, and touch no other cell.
TEST(Stage1Cells, InsideTheSheetAboveTheCloudRowsAndApart) {
  using namespace s1cells;
  // Each cell is paired with a readable name so a failing expectation reports which cell broke. A
  // cell missing from this table escapes every check below.
  const std::vector<std::pair<std::string, Cell>> cells = {
      {"fighter", kZako01}, {"fighter mirror", kZako01Mirror}, {"interceptor 0", kZako03[0]},
      {"interceptor 1", kZako03[1]}, {"interceptor 2", kZako03[2]}, {"interceptor 3", kZako03[3]},
      {"drone", kZako04Body}, {"wing up", kZako04WingUp}, {"wing down", kZako04WingDown},
      {"drone glow", kZako04Glow}, {"flame", kFlame}, {"heavy", kZako02Body}, {"pod up", kZako02PodUp},
      {"pod down", kZako02PodDown}, {"exhaust", kZako02Exhaust}, {"heavy mirror", kZako02BodyMirror},
      {"pod up mirror", kZako02PodUpMirror}, {"pod down mirror", kZako02PodDownMirror},
      {"hull", kZako05Hull}, {"launcher", kZako05Launcher}, {"cannon", kZako05Cannon},
      {"engine", kZako05Engine}, {"charge", kZako05Charge}, {"marker", kWarnMarker}};
  for (const auto& [name, c] : cells) {
    EXPECT_GE(c.x, 0) << name;
    EXPECT_GE(c.y, 0) << name;
    EXPECT_LE(c.x + c.w, kSheetSize) << name;
    EXPECT_LE(c.y + c.h, kCloudTop) << name;
  }
  // Each unordered pair is compared once, with j starting past i, so the 24 cells here give 24 ×
  // 23 / 2 = 276 checks.
  for (size_t i = 0; i < cells.size(); ++i)
    for (size_t j = i + 1; j < cells.size(); ++j) {
      const Cell& a = cells[i].second;
      const Cell& b = cells[j].second;
      // Right and bottom edges are exclusive, so cells that only share a border count as apart.
      // For example, a at x 0, w 64 and b at x 64 give 0 + 64 <= 64.
      const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
      EXPECT_TRUE(apart) << cells[i].first << " and " << cells[j].first;
    }
  // The sizes the game's hit boxes and joints assume.
  EXPECT_EQ(kZako01.w, 64);
  EXPECT_EQ(kZako01.h, 64);
  EXPECT_EQ(kZako02Body.w, 64);
  EXPECT_EQ(kZako02Body.h, 48);
  EXPECT_EQ(kZako03[0].w, 48);
  EXPECT_EQ(kZako04Body.w, 32);
  EXPECT_EQ(kZako04WingUp.w, 48);
  EXPECT_EQ(kZako04WingUp.h, 16);
  EXPECT_EQ(kWarnMarker.w, 128);
  EXPECT_EQ(kWarnMarker.h, 128);
}
