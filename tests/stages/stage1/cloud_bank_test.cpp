// The cloud bank: its cell table, the order of its columns (leading edge, the middle picture
// repeated until the stage has flown far enough, the closing edge), the sun it hides and
// shows again, its cells fading in, and its wisps and rain leaving the game's generator alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SandboxFlow.h"
#include "effects/ScreenBoxes.h"
#include "gfx/Sprite.h"
#include "stages/stage1/Clouds.h"
#include "world/World.h"

namespace {

struct BankWorld {
  std::unique_ptr<TOBJList> World = std::make_unique<TOBJList>(TestWorldOptions());
  explicit BankWorld(int32_t difficulty = 1) {
    W().StageIndex = 0;
    W().ScrollSpeed = 5;
    W().Difficulty = difficulty;
    W().SunVisible = true;
    W().Settings.EffectLevel = 2;
  }
  TOBJList& W() { return *World; }
  TCloudMaker2* AddBank() {
    auto m = std::make_unique<TCloudMaker2>(W());
    TCloudMaker2* raw = m.get();
    W().Add(std::move(m));
    return raw;
  }
  // One update at the given flight distance.
  void Step(int32_t scrollPos) {
    W().ScrollPos = scrollPos;
    W().Update();
  }
  // Live white flashes of the kind that ends the bank.
  int Flashes() {
    int n = 0;
    for (int32_t i = 0; i < W().Count(); ++i)
      if (auto* b = dynamic_cast<TBoxContrl*>(W().Item(i)); b && !b->Dead && b->BoxKind == 5) ++n;
    return n;
  }
  int Live(const std::string& name) {
    int n = 0;
    for (int32_t i = 0; i < W().Count(); ++i) n += W().Item(i)->Name == name && !W().Item(i)->Dead;
    return n;
  }
};

TEST(CloudBank, CellTableCutsFourPicturesAndTheTwoMirroredOnes) {
  const auto& t = TCloudMaker2::CellTable();
  struct Case {
    int Index;
    TTexRect Rect;
  };
  const Case cases[] = {
      {0, {130, 386, 160, 416}},    // picture 0, column 0, row 0
      {7, {160, 476, 190, 506}},    // picture 0, column 1, row 3
      {16, {2, 386, 32, 416}},      // picture 1
      {47, {348, 476, 378, 506}},   // picture 2, column 3, row 3
      {63, {92, 476, 122, 506}},    // picture 3, column 3, row 3
      {64, {250, 386, 220, 416}},   // mirrored picture 0: its last column first, left and right swapped
      {79, {160, 476, 130, 506}},   // ... its first column last
      {80, {378, 386, 348, 416}},   // mirrored picture 2
      {95, {288, 476, 258, 506}},
  };
  for (const Case& c : cases) {
    const TTexRect& r = t[static_cast<size_t>(c.Index)];
    EXPECT_EQ(r.Left, c.Rect.Left) << c.Index;
    EXPECT_EQ(r.Top, c.Rect.Top) << c.Index;
    EXPECT_EQ(r.Right, c.Rect.Right) << c.Index;
    EXPECT_EQ(r.Bottom, c.Rect.Bottom) << c.Index;
  }
  // Upper rows of column c use 4c..4c+3; the lower rows of the near layer 32 + 4c.. before
  // column 8 and 16 + 4c.. from column 16 on.
  EXPECT_EQ(TCloudMaker2::CellIndex(1, 5, 2), 22);
  EXPECT_EQ(TCloudMaker2::CellIndex(0, 3, 4), 44);
  EXPECT_EQ(TCloudMaker2::CellIndex(0, 7, 7), 63);
  EXPECT_EQ(TCloudMaker2::CellIndex(0, 16, 4), 80);
  EXPECT_EQ(TCloudMaker2::CellIndex(0, 19, 3), 79);
  EXPECT_EQ(TCloudMaker2::CellIndex(0, 99, 99), 95);  // out of range: clamped into the table
}

TEST(CloudBank, RepeatsTheMiddleUntilFarEnoughThenClosesFlashesAndShowsTheSun) {
  for (int32_t difficulty : {1, 2}) {
    SCOPED_TRACE(difficulty);
    BankWorld w(difficulty);
    const uint32_t seed = w.W().RandomSeed;
    TCloudMaker2* bank = w.AddBank();
    // The first column of both layers is laid out at once: eight near rows, four far ones.
    EXPECT_EQ(w.Live("TCloud2"), 12);
    const ObjectHandle h = bank->Handle();
    const int32_t end = difficulty >= 2 ? TCloudMaker2::kEndScrollHard : TCloudMaker2::kEndScroll;
    int hiddenAt = -1;
    std::vector<int32_t> nearColumns;
    for (int u = 0; u < 300; ++u) {
      const int32_t before = bank->Column[0];
      w.Step(end);  // not beyond the end yet
      if (bank->Column[0] != before) nearColumns.push_back(before);
      if (!w.W().SunVisible && hiddenAt < 0) hiddenAt = u;
    }
    ASSERT_EQ(w.W().Resolve(h), bank);
    EXPECT_GE(hiddenAt, 0);
    EXPECT_FALSE(w.W().SunVisible);
    ASSERT_GE(nearColumns.size(), 12u);
    const std::vector<int32_t> first(nearColumns.begin(), nearColumns.begin() + 12);
    EXPECT_EQ(first, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 4}));
    // Past the end the counters jump to the closing edge and the bank finishes both layers.
    for (int u = 0; u < 200 && w.W().ResolveLive(h); ++u) {
      EXPECT_EQ(w.Flashes(), 0);
      w.Step(end + 1);
    }
    EXPECT_EQ(w.W().ResolveLive(h), nullptr);
    EXPECT_EQ(w.Flashes(), 1);
    EXPECT_TRUE(w.W().SunVisible);
    EXPECT_EQ(w.W().RandomSeed, seed) << "the bank drew on the game's random generator";
  }
}

TEST(CloudBank, CellsFadeInToTheirLayersCapAndLeaveOnTheLeft) {
  BankWorld w;
  w.AddBank();
  std::vector<ObjectHandle> cells;
  for (int32_t i = 0; i < w.W().Count(); ++i)
    if (w.W().Item(i)->Name == "TCloud2") cells.push_back(w.W().Item(i)->Handle());
  ASSERT_EQ(cells.size(), 12u);
  for (int u = 0; u < 20; ++u) w.Step(0);
  for (ObjectHandle h : cells) {
    auto* c = dynamic_cast<TCloud2*>(w.W().Resolve(h));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Alpha, 20);  // 1 per update at scroll speed 5
  }
  int highest[2] = {};
  for (int u = 0; u < 300; ++u) {
    w.Step(0);
    for (int32_t i = 0; i < w.W().Count(); ++i)
      if (auto* c = dynamic_cast<TCloud2*>(w.W().Item(i)))
        highest[c->Layer] = std::max(highest[c->Layer], c->Alpha);
  }
  int gone = 0;
  for (ObjectHandle h : cells) gone += w.W().Resolve(h) == nullptr;
  EXPECT_EQ(gone, 12);  // 704 + 128 pixels at 10 or 20 a frame
  // Later columns start brighter (the bank's fade value) but stop at their layer's cap.
  EXPECT_EQ(highest[0], TCloud2::kAlphaCap[0]);
  EXPECT_EQ(highest[1], TCloud2::kAlphaCap[1]);
}

TEST(CloudBank, WispStartsFarRightStaysStretchedWhileTurningAndGoesOffTheLeft) {
  BankWorld w;
  TSceneryRandom random(7);
  auto wisp = std::make_unique<TCloudFast>(w.W(), 640, 200, random);
  TCloudFast* raw = wisp.get();
  const ObjectHandle h = raw->Handle();
  w.W().Add(std::move(wisp));
  EXPECT_EQ(raw->X, 1984);
  const float length = 64.0f * raw->Stretch;
  int updates = 0;
  while (w.W().ResolveLive(h) && updates < 100) {
    const TSpriteEX& s = raw->Joints[0]->Sprite();
    // The top edge (corner 0 to corner 1) keeps the wisp's length whatever its angle.
    const TSpritePoint a = s.Corner(0), b = s.Corner(1);
    EXPECT_NEAR(std::hypot(b.X - a.X, b.Y - a.Y), length, 0.05f * length) << updates;
    w.Step(0);
    ++updates;
  }
  // 50 pixels a frame at scroll speed 5, from 1984 to beyond -600.
  EXPECT_EQ(updates, 52);
}

}  // namespace
