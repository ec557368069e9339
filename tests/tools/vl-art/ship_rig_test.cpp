// The ship rigs and the sheet drawn from them: the tables must describe a tree the game can
// build in order, every picture must lie on the sheet with its second colouring, no two
// pictures may share pixels, and the drawn sheet must fill exactly the cells the rigs cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "Art.h"
#include "ShipPose.h"
#include "Textures.h"
#include "platform/image/Bmp.h"
#include "player/ShipRig.h"

namespace {

using shiprig::Drive;
using shiprig::Joint;
using shiprig::Rect;

struct Ship {
  const char* name;
  std::span<const Joint> rig;
};
const Ship kShips[] = {{"rifle", shiprig::kRifle}, {"blade", shiprig::kBlade}};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const Rect& r, int w, int h) { return r.x >= 0 && r.y >= 0 && r.x + r.w <= w && r.y + r.h <= h; }
Rect Twin(const Rect& r) { return {r.x, static_cast<int16_t>(r.y + shiprig::kSecondColouringDy), r.w, r.h}; }

// Every named picture of "jiki.bmp": rig cells, their twins and the effect cells.
std::vector<std::pair<std::string, Rect>> SheetCells() {
  std::vector<std::pair<std::string, Rect>> cells;
  for (const Ship& s : kShips) {
    for (size_t i = 0; i < s.rig.size(); ++i) {
      if (s.rig[i].cell.w == 0) continue;
      const std::string n = std::string(s.name) + " joint " + std::to_string(i);
      cells.push_back({n, s.rig[i].cell});
      cells.push_back({n + " second colouring", Twin(s.rig[i].cell)});
    }
  }
  cells.push_back({"muzzle flash", shiprig::kShotFire});
  cells.push_back({"missile", shiprig::kMissileBody});
  cells.push_back({"missile glow", shiprig::kMissileGlow});
  cells.push_back({"smoke", shiprig::kSmokePuff});
  cells.push_back({"blade trace", shiprig::kBladeTrace});
  cells.push_back({"yarare", shiprig::kYarareZako});
  cells.push_back({"beam flag", shiprig::kBeamFlag});
  return cells;
}

TEST(ShipRig, EachRigIsATreeBuiltInOrderFromTheProximitySquare) {
  for (const Ship& s : kShips) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(s.rig[0].parent, -1);
    EXPECT_EQ(s.rig[1].parent, 0);
    for (size_t i = 1; i < s.rig.size(); ++i) {
      EXPECT_GE(s.rig[i].parent, 0) << "joint " << i;
      EXPECT_LT(static_cast<size_t>(s.rig[i].parent), i) << "joint " << i << " comes before its parent";
      if (i >= 2) {
        EXPECT_NE(s.rig[i].parent, 0) << "joint " << i << " hangs off the graze square";
      }
    }
  }
}

TEST(ShipRig, OnlyTheGrazeSquareAndTheBodyCarryCollision) {
  for (const Ship& s : kShips) {
    SCOPED_TRACE(s.name);
    const Rect prox = s.rig[shiprig::kProximityJoint].hit, body = s.rig[shiprig::kBodyJoint].hit;
    EXPECT_EQ(prox.w, 64);
    EXPECT_EQ(prox.h, 64);
    EXPECT_EQ(prox.x * 2 + prox.w, 0) << "graze square centred on the ship";
    EXPECT_EQ(prox.y * 2 + prox.h, 0);
    EXPECT_EQ(s.rig[0].cell.w, 0) << "the graze square is never drawn";
    EXPECT_EQ(body.w, 2);
    EXPECT_EQ(body.h, 2);
    EXPECT_EQ(body.x * 2 + body.w, 0);
    EXPECT_EQ(body.y * 2 + body.h, 0);
    for (size_t i = 2; i < s.rig.size(); ++i) EXPECT_EQ(s.rig[i].hit.w, 0) << "joint " << i;
  }
}

TEST(ShipRig, JointRolesTheShipCodeRelieson) {
  const auto& r = shiprig::kRifle;
  const auto& b = shiprig::kBlade;
  EXPECT_EQ(r[1].drive, Drive::Body);
  EXPECT_EQ(r[shiprig::kGunArmJoint].drive, Drive::Aim);
  for (const auto& rig : {std::span<const Joint>(r), std::span<const Joint>(b)}) {
    for (int t : {11, 12}) EXPECT_EQ(rig[t].drive, Drive::Thruster) << t;
    for (int f : shiprig::kFlameJoints) {
      EXPECT_EQ(rig[f].blend, 3) << f;
      EXPECT_EQ(rig[rig[f].parent].drive, Drive::Thruster) << "flame " << f << " rides a thruster";
    }
    for (int leg : shiprig::kLegJoints) EXPECT_TRUE(rig[leg].drive == Drive::PoseB || rig[leg].drive == Drive::PoseD);
  }
  // Underlays: each doubles a part, hangs from it, and is drawn behind it.
  for (int i = 16; i <= 28; ++i) {
    EXPECT_EQ(r[i].parent, i - 15);
    EXPECT_GT(r[i].depth, r[i - 15].depth) << i;
  }
  EXPECT_EQ(r[29].cell.w, 0);
  EXPECT_EQ(r[30].cell.w, 0);
  // The stage shading darkens the same parts and their doubles.
  const std::set<int> shaded = {3, 8, 9, 10, 12, 13, 18, 23, 24, 25, 27, 28};
  for (int i = 0; i < shiprig::kRifleJoints; ++i) EXPECT_EQ(r[i].farShade, shaded.count(i) == 1) << i;
  // The blade: 111 x 15, held by the sword arm, whose pieces start behind the body.
  EXPECT_EQ(b[shiprig::kBladeJoint].cell.w, 111);
  EXPECT_EQ(b[shiprig::kBladeJoint].cell.h, 15);
  EXPECT_EQ(b[shiprig::kBladeJoint].drive, Drive::Blade);
  // The blade and the forearm picture ride the same wrist, so they turn together.
  EXPECT_EQ(b[shiprig::kBladeJoint].parent, b[shiprig::kSwordArmJoints[1]].parent);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(b[shiprig::kSwordArmJoints[k]].depth, shiprig::kSwordArmBehind[k]);
    EXPECT_GT(shiprig::kSwordArmBehind[k], b[1].depth);
    EXPECT_LT(shiprig::kSwordArmInFront[k], b[1].depth);
  }
}

// The cutting quad sits on the drawn blade: the outer part of the edge up to the tip is
// inside, the hilt and the far side of the swing are not.
TEST(ShipRig, BladeCutQuadCoversTheOuterBlade) {
  auto inside = [](double x, double y) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
      const auto a = shiprig::kBladeCutQuad[i], b = shiprig::kBladeCutQuad[(i + 1) % 4];
      const double c = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
      pos = pos || c > 0;
      neg = neg || c < 0;
    }
    return !(pos && neg);
  };
  const struct {
    double x, y;
    bool cut;
  } cases[] = {{shiprig::kBladeLength - 2, 0, true}, {60, 0, true}, {40, 3, true}, {60, 30, true},
               {0, 0, false}, {10, 0, false}, {60, -30, false}, {shiprig::kBladeLength + 20, 0, false}};
  for (const auto& c : cases) EXPECT_EQ(inside(c.x, c.y), c.cut) << c.x << "," << c.y;
}

TEST(ShipRig, PicturesLieOnTheSheetWithTheirTwinsAndNeverShare) {
  const auto cells = SheetCells();
  for (const auto& [name, r] : cells) {
    EXPECT_TRUE(Inside(r, shiprig::kSheetSize, shiprig::kSheetSize)) << name;
    EXPECT_GT(r.w, 0) << name;
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    for (size_t j = i + 1; j < cells.size(); ++j) {
      EXPECT_FALSE(Overlap(cells[i].second, cells[j].second)) << cells[i].first << " / " << cells[j].first;
    }
  }
  for (const Ship& s : kShips) {
    for (size_t i = 0; i < s.rig.size(); ++i) {
      const Joint& j = s.rig[i];
      if (j.cell.w == 0) continue;
      EXPECT_LT(j.cell.y + j.cell.h, shiprig::kSecondColouringDy + 1) << s.name << " " << i << " leaves the first band";
      EXPECT_TRUE(j.pivotX >= 0 && j.pivotX < j.cell.w && j.pivotY >= 0 && j.pivotY < j.cell.h)
          << s.name << " joint " << i << " pivot outside its picture";
    }
  }
}

TEST(ShipRig, EffectSheetCellsStayInsideTheirSheets) {
  using namespace shotcells;
  const Rect effects10[] = {kRoundMagenta, kRoundOrange, kRoundRed, kLongMagenta, kLongOrange, kSmallMagenta,
                            kSmallOrange, kSmallRed, kBigMagenta, kBigOrange, kBeamSegment, kLaser, kHomingCore,
                            kBeamHead};
  const Rect hitAreaFlare{0, 0, 256, 64}, hitAreaRing{0, 64, 64, 64};
  for (size_t i = 0; i < std::size(effects10); ++i) {
    EXPECT_TRUE(Inside(effects10[i], 256, 256)) << i;
    EXPECT_FALSE(Overlap(effects10[i], hitAreaFlare)) << i;
    EXPECT_FALSE(Overlap(effects10[i], hitAreaRing)) << i;
    for (size_t k = i + 1; k < std::size(effects10); ++k) EXPECT_FALSE(Overlap(effects10[i], effects10[k])) << i << " " << k;
  }
  // Effects1: the shots go in the free corner, clear of the white box and the explosion flash.
  const Rect whiteBox{16, 0, 16, 16}, flash{0, 16, 176, 176};
  for (const Rect& r : {kShot, kShotLookAlike}) {
    EXPECT_TRUE(Inside(r, 256, 256));
    EXPECT_FALSE(Overlap(r, whiteBox));
    EXPECT_FALSE(Overlap(r, flash));
  }
}

class DrawnSheet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    art::Canvas canvas(shiprig::kSheetSize, shiprig::kSheetSize);
    vlart::PaintShipSheet(canvas);
    image_ = new plat::image::Image(canvas.ToImage());
  }
  static void TearDownTestSuite() { delete image_; }
  static int Alpha(int x, int y) { return image_->At(x, y) >> 24; }
  static int OpaqueIn(const Rect& r) {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += Alpha(x, y) > 128;
    return n;
  }
  static plat::image::Image* image_;
};
plat::image::Image* DrawnSheet::image_ = nullptr;

TEST_F(DrawnSheet, EveryCellHasItsPictureInBothColourings) {
  for (const Ship& s : kShips) {
    for (size_t i = 0; i < s.rig.size(); ++i) {
      const Rect& c = s.rig[i].cell;
      if (c.w == 0) continue;
      const int area = c.w * c.h;
      EXPECT_GT(OpaqueIn(c), area / 10) << s.name << " joint " << i;
      EXPECT_EQ(OpaqueIn(c), OpaqueIn(Twin(c))) << s.name << " joint " << i << ": the colourings differ in shape";
      // The pivot sits on the picture (or right by it), so the part turns about itself.
      int near = 0;
      for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
          const int x = c.x + s.rig[i].pivotX + dx, y = c.y + s.rig[i].pivotY + dy;
          if (x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h) near += Alpha(x, y) > 0;
        }
      EXPECT_GT(near, 0) << s.name << " joint " << i << ": nothing drawn at the pivot";
    }
  }
}

TEST_F(DrawnSheet, NothingIsDrawnOutsideTheCells) {
  const auto cells = SheetCells();
  int stray = 0;
  for (int y = 0; y < shiprig::kSheetSize; ++y) {
    for (int x = 0; x < shiprig::kSheetSize; ++x) {
      if (Alpha(x, y) == 0) continue;
      bool in = false;
      for (const auto& [name, r] : cells) in = in || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
      stray += !in;
    }
  }
  EXPECT_EQ(stray, 0);
}

// The screen clamp holds the body joint 4 px from the edges, so the figure must be drawn round
// that joint: a rig that hangs most of the ship in front of or behind it puts most of the ship
// off screen at an edge. The rifle ship (the blade's own reach aside) stays centred on the
// joint in every stick pose, and compact at rest.
TEST_F(DrawnSheet, TheRifleShipIsDrawnRoundItsBodyJoint) {
  art::Canvas canvas(shiprig::kSheetSize, shiprig::kSheetSize);
  vlart::PaintShipSheet(canvas);
  cairo_surface_t* sheet = cairo_get_target(canvas.Cr());
  cairo_surface_flush(sheet);
  for (int row = 0; row < 9; ++row) {
    const auto f = vlart::shippose::Measure(sheet, shiprig::kRifle, vlart::shippose::kStickPoses[row], -1);
    EXPECT_LT(std::hypot(f.centreX, f.centreY), 10.0) << "pose row " << row << ": centre " << f.centreX << "," << f.centreY;
    if (row == 8) {
      EXPECT_LT(f.reach, 66.0);
      EXPECT_GE(f.left, -56);
      EXPECT_LE(f.right, 52);
      // At rest in the worst corner nearly a fifth of the ship still shows, at the worst edge
      // over two fifths.
      double corner = 1, edge = 1;
      for (int x : {4, 636})
        for (int y : {4, 476}) corner = std::min(corner, f.OnScreen(x, y));
      for (auto [x, y] : {std::pair{4, 240}, {636, 240}, {320, 4}, {320, 476}}) edge = std::min(edge, f.OnScreen(x, y));
      EXPECT_GT(corner, 0.18);
      EXPECT_GT(edge, 0.42);
    }
  }
}

TEST(ShotCells, EnemyFireHasAWhiteCoreAndAColouredRim) {
  const std::string path = ::testing::TempDir() + "effects10_test.bmp";
  ASSERT_TRUE(vlart::DrawEffects10(path));
  std::vector<uint8_t> bytes;
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  for (int ch; (ch = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(ch));
  std::fclose(f);
  std::remove(path.c_str());
  plat::image::Image img;
  ASSERT_TRUE(plat::image::ReadBmp(bytes, img, nullptr));
  using namespace shotcells;
  for (const Rect& r : {kRoundMagenta, kRoundOrange, kRoundRed, kLongMagenta, kLongOrange, kBigMagenta, kBigOrange,
                        kBeamSegment, kLaser}) {
    const uint32_t core = img.At(r.x + r.w / 2, r.y + r.h / 2);
    EXPECT_EQ(core, 0xFFFFFFFFu) << r.x << "," << r.y;
    // Somewhere between core and edge the colour is saturated (one channel well below another).
    bool rim = false;
    for (int d = 0; d < r.h / 2; ++d) {
      const uint32_t p = img.At(r.x + r.w / 2, r.y + d);
      const int R = (p >> 16) & 255, G = (p >> 8) & 255, B = p & 255;
      rim = rim || ((p >> 24) > 128 && std::max({R, G, B}) - std::min({R, G, B}) > 150);
    }
    EXPECT_TRUE(rim) << r.x << "," << r.y;
  }
  // The top of the sheet belongs to the hit-area marker and is left empty here.
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) ASSERT_EQ(img.At(x, y) >> 24, 0u) << x << "," << y;
}

}  // namespace
