// The first episode's sky and clouds: layouts, speeds, deaths at the edge of their band, the
// sky following the climb, visibility switches, and that the scenery leaves the game's random
// generator alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "SandboxFlow.h"
#include "stages/stage1/Scenery.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace {

// Builds a fresh world for each test, on stage index 0 with the scroll at 5 per update, so scenery
// starts from the same conditions every time.
struct SkyWorld {
  std::unique_ptr<TOBJList> World;

  SkyWorld() {
    TWorldOptions o = TestWorldOptions();
    World = std::make_unique<TOBJList>(std::move(o));
    W().StageIndex = 0;
    W().ScrollSpeed = 5;
  }
  TOBJList& W() { return *World; }

  // Constructs T with the world first and the given arguments after, hands ownership to the world,
  // and returns the raw pointer so the test can still inspect the object, including its Dead flag,
  // after updates.
  template <class T, class... A>
  T* Add(A... args) {
    auto o = std::make_unique<T>(W(), args...);
    T* raw = o.get();
    W().Add(std::move(o));
    return raw;
  }

  void Run(int updates) {
    for (int i = 0; i < updates; ++i) W().Update();
  }

  // Walks the world's items in their order and keeps those whose dynamic type is T and that are
  // not flagged dead; objects of other classes are skipped by the cast.
  template <class T>
  std::vector<T*> Live() const {
    std::vector<T*> out;
    for (int32_t i = 0; i < World->Count(); ++i)
      if (auto* t = dynamic_cast<T*>(World->Item(i)); t && !t->Dead) out.push_back(t);
    return out;
  }
};

// Keeps the input order, so a row read straight after the maker's constructor lists its clouds
// left to right.
std::vector<TCloud*> OfLayer(const std::vector<TCloud*>& all, int32_t layer) {
  std::vector<TCloud*> out;
  for (TCloud* c : all)
    if (c->Layer == layer) out.push_back(c);
  return out;
}

// The first joint's sprite pivot is where the tests read an object's drawn position.
float PivotX(TOBJ& o) { return o.Joints[0]->Sprite().PivotX; }
float PivotY(TOBJ& o) { return o.Joints[0]->Sprite().PivotY; }

// ---- Cloud layers ----

TEST(CloudMaker, FillsEveryLayerAcrossTheScreenAtItsHeight) {
  SkyWorld s;
  // The maker lays out all its clouds in its constructor, so they are counted here before any
  // update.
  s.Add<TCloudMaker>(0);
  const auto clouds = s.Live<TCloud>();
  const int expected[6] = {5, 6, 7, 8, 8, 8};  // 640 div spacing + 2
  for (int32_t layer = 0; layer < 6; ++layer) {
    SCOPED_TRACE(layer);
    const auto row = OfLayer(clouds, layer);
    ASSERT_EQ(static_cast<int>(row.size()), expected[layer]);
    for (size_t k = 0; k < row.size(); ++k) {
      // Each row starts at x = 0 and steps by its layer's spacing, while y spreads from 8 below to
      // 7 above the layer's height.
      EXPECT_EQ(PivotX(*row[k]), static_cast<float>(k * TCloudMaker::kSpacing[layer]));
      const int32_t y = static_cast<int32_t>(PivotY(*row[k]));
      EXPECT_GE(y, TCloudMaker::kHeight[layer] - 8);
      EXPECT_LE(y, TCloudMaker::kHeight[layer] + 7);
    }
  }
}

TEST(CloudMaker, LayersMoveAtTheirShareOfTheScroll) {
  struct Case {
    int32_t speed, layer;
    float dx;
  } cases[] = {
      {5, 0, -10.0f}, {5, 5, -0.5f}, {5, 2, -6.2f}, {11, 0, -40.0f}, {11, 3, -17.2f}, {-1, 0, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " layer " << c.layer);
    SkyWorld s;
    s.W().ScrollSpeed = c.speed;
    TSceneryRandom r(7);
    TCloud* cloud = s.Add<TCloud>(300, 400, c.layer, r);
    // One update first, so the measured movement starts after the cloud's first step rather than
    // at its constructor position.
    s.Run(1);
    const float x0 = PivotX(*cloud);
    s.Run(4);
    // At speed 5, layer 0 moves -10 per update, so four updates shift the pivot by -40.
    EXPECT_NEAR(PivotX(*cloud) - x0, 4 * c.dx, 1e-3f);
  }
}

// FrameCount counts a cloud's updates and reads 0 in the update that created it, so the lowest
// value is the newest cloud; the row must not be empty.
TCloud* Newest(const std::vector<TCloud*>& row) {
  return *std::min_element(row.begin(), row.end(), [](TCloud* a, TCloud* b) { return a->FrameCount < b->FrameCount; });
}

TEST(CloudMaker, AddsANearCloudEveryTwentyUpdatesAtTheEdgeTheScrollBringsIn) {
  SkyWorld s;
  TCloudMaker* maker = s.Add<TCloudMaker>(0);
  s.Run(19);
  // Layer 0 gains 10 per update at speed 5, so after 19 updates the accumulator is 190, still
  // short of 196, and no cloud has been added yet.
  EXPECT_FLOAT_EQ(maker->Distance[0], 190.0f);
  EXPECT_GT(Newest(OfLayer(s.Live<TCloud>(), 0))->FrameCount, 0);
  s.Run(1);  // the accumulator passes 196 on the 20th update
  TCloud* added = Newest(OfLayer(s.Live<TCloud>(), 0));
  EXPECT_EQ(added->FrameCount, 0);
  // The new cloud enters half a spacing past the right edge (640 + 98), and the accumulator starts
  // again from 0.
  EXPECT_EQ(PivotX(*added), 640.0f + 98.0f);
  EXPECT_EQ(maker->Distance[0], 0.0f);
  s.Run(80);
  // By update 100 the first row has gone; the layer holds the clouds of updates 20..100.
  std::vector<int32_t> ages;
  for (TCloud* c : OfLayer(s.Live<TCloud>(), 0)) ages.push_back(c->FrameCount);
  std::sort(ages.begin(), ages.end());
  // After 80 more updates, clouds were added at updates 20, 40, 60, 80 and 100, giving ages 80
  // down to 0, and every layer-0 cloud made by the constructor has died at the left edge.
  EXPECT_EQ(ages, (std::vector<int32_t>{0, 20, 40, 60, 80}));

  // Scrolling backwards the clouds come in from the left, and faster: 40 a step passes 196
  // on the 5th update.
  SkyWorld back;
  back.W().ScrollSpeed = -1;
  back.Add<TCloudMaker>(0);
  back.Run(8);
  added = Newest(OfLayer(back.Live<TCloud>(), 0));
  EXPECT_EQ(added->FrameCount, 3);
  // The cloud added on the 5th update enters at -98 and has moved right by 20 on each of its 3
  // later updates.
  EXPECT_FLOAT_EQ(PivotX(*added), -98.0f + 3 * 20.0f);
}

TEST(CloudMaker, CloudsDieWhenTheyLeaveTheirBand) {
  struct Case {
    int32_t speed, layer, x;
    int updatesToLive;
  } cases[] = {
      // X is read before the step: layer 0 at -90 is seen at -90, -100 (dies on that update).
      {5, 0, -90, 1},
      {5, 3, -40, 2},   // -48 is the edge: -40, -44.3, -48.6 (rounded -49) dies on the third read
      {-1, 0, 730, 1},  // moving right: dies past 640 + 98
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed << " layer " << c.layer << " x " << c.x);
    SkyWorld s;
    s.W().ScrollSpeed = c.speed;
    TSceneryRandom r(1);
    TCloud* cloud = s.Add<TCloud>(c.x, 400, c.layer, r);
    int lived = 0;
    // Counts only the updates the cloud survives; the cap of 50 ends the loop if it never dies.
    while (!cloud->Dead && lived < 50) {
      s.W().Update();
      if (!cloud->Dead) ++lived;
    }
    EXPECT_TRUE(cloud->Dead);
    EXPECT_EQ(lived, c.updatesToLive);
    // The band runs half the layer's spacing beyond each side of the screen, so layer 0 at speed 5
    // dies when its x falls below -98, and at speed -1 when it rises above 738.
    const int32_t half = TCloudMaker::kSpacing[c.layer] / 2;
    if (c.speed < 0)
      EXPECT_GT(cloud->X, 640 + half);
    else
      EXPECT_LT(cloud->X, -half);
  }
}

TEST(CloudMaker, FollowsTheClimbWithinItsRange) {
  SkyWorld s;
  TCloudMaker* maker = s.Add<TCloudMaker>(0);
  s.W().ShiftY = 300;
  s.Run(5);
  // Five updates of +300 would take the maker to 1500, but its Y stops at 1024.
  EXPECT_EQ(maker->Y, 1024);
  s.W().ShiftY = -2000;
  s.Run(1);
  // One update of -2000 from 1024 stops at 0 rather than going negative.
  EXPECT_EQ(maker->Y, 0);
  // Clouds ride the shift through the world's camera move.
  SkyWorld t;
  TSceneryRandom r(3);
  TCloud* c = t.Add<TCloud>(300, 400, 0, r);
  t.W().ShiftY = 25;
  t.Run(2);
  // The cloud moves down by the shift on each update: 400 + 2 × 25 = 450.
  EXPECT_FLOAT_EQ(PivotY(*c), 450.0f);
}

TEST(CloudMaker, CloudDepthsCountUpAndWrap) {
  SkyWorld s;
  TSceneryRandom r(5);
  // The counter is shared by all clouds, so it is set here. Each cloud takes the current value and
  // advances it, and 200 is followed by 0: 199, 200 and 0 are used, leaving 1.
  CloudDepthCounter = 199;
  auto* a = s.Add<TCloud>(0, 0, 0, r);
  auto* b = s.Add<TCloud>(0, 0, 3, r);
  auto* c = s.Add<TCloud>(0, 0, 5, r);
  EXPECT_EQ(a->Joints[0]->Sprite().Depth, 20000 + 199);
  EXPECT_EQ(b->Joints[0]->Sprite().Depth, 24600 + 200);
  EXPECT_EQ(c->Joints[0]->Sprite().Depth, 25200 + 0);
  EXPECT_EQ(CloudDepthCounter, 1);
  // Colour component 0 is 200 for the layer-5 cloud and 255 for the layer-0 one.
  EXPECT_EQ(c->Joints[0]->Sprite().GetColorComponent(0), 200);
  EXPECT_EQ(a->Joints[0]->Sprite().GetColorComponent(0), 255);
}

// ---- Low cloud strips ----

std::vector<TCloud3*> OfVariant(const std::vector<TCloud3*>& all, int32_t v) {
  std::vector<TCloud3*> out;
  for (TCloud3* c : all)
    if (c->Variant == v) out.push_back(c);
  // Sorted by X, so neighbours in the result are also neighbours on screen.
  std::sort(out.begin(), out.end(), [](TCloud3* a, TCloud3* b) { return a->X < b->X; });
  return out;
}

TEST(CloudMaker4, LaysTwoRowsOfStripsFromLeftOfTheScreenToPastItsRight) {
  SkyWorld s;
  // Starting the serial at 40 shows that building the maker takes 24 serials, one for each strip.
  s.W().EnemySerial = 40;
  TCloudMaker4* maker = s.Add<TCloudMaker4>(0);
  const auto strips = s.Live<TCloud3>();
  ASSERT_EQ(strips.size(), 24u);
  EXPECT_EQ(s.W().EnemySerial, 64);  // each strip takes the next serial
  for (int32_t v = 0; v < 2; ++v) {
    const auto row = OfVariant(strips, v);
    ASSERT_EQ(row.size(), 12u);
    for (size_t k = 0; k < row.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "variant " << v << " strip " << k);
      // Each row starts at -448 and steps by 128, so its 12 strips reach -448 + 11 × 128 = 960.
      EXPECT_EQ(row[k]->X, -448 + 128 * static_cast<int32_t>(k));
      EXPECT_EQ(row[k]->Y, 350);
      EXPECT_EQ(row[k]->Alpha, v == 0 ? 50 : 100);
      EXPECT_EQ(row[k]->Maker, maker->Handle());
      const TSpriteEX& sp = row[k]->Joints[0]->Sprite();
      EXPECT_TRUE(sp.TopSqueeze);
      EXPECT_EQ(sp.SqueezeDivisor, 2.0f);
      EXPECT_EQ(sp.Depth, v == 0 ? 19800 : 19900);
      EXPECT_FLOAT_EQ(sp.Vertices[5].Y - sp.Vertices[0].Y, v == 0 ? 140.0f : 156.0f);
    }
  }
  const TTexRect r = TCloudMaker4::StripRect(2);
  EXPECT_EQ(r.Left, 449);
  EXPECT_EQ(r.Top, 385);
  EXPECT_EQ(r.Right, 479);
  EXPECT_EQ(r.Bottom, 512);
}

// The strips of a row always join edge to edge over the whole screen, however long they have
// scrolled and at any speed, forward or back.
TEST(CloudMaker4, RowsStayUnbrokenAcrossTheScreen) {
  // Speed 0 is included, so a row that does not move must also stay joined.
  for (int32_t speed : {5, 8, 11, 0}) {
    SkyWorld s;
    s.W().ScrollSpeed = speed;
    s.Add<TCloudMaker4>(0);
    for (int step = 0; step < 30; ++step) {
      s.Run(13);
      for (int32_t v = 0; v < 2; ++v) {
        SCOPED_TRACE(testing::Message() << "speed " << speed << " variant " << v << " update " << 13 * (step + 1));
        auto row = OfVariant(s.Live<TCloud3>(), v);
        std::vector<int32_t> xs;
        for (TCloud3* c : row)
          if (c->X > -128 - 128 && c->X < 640 + 128) xs.push_back(c->X);
        ASSERT_FALSE(xs.empty());
        EXPECT_LE(xs.front(), 0);
        EXPECT_GE(xs.back() + 128, 640);
        // Neighbouring strips must be exactly 128 apart, the width of one strip, so any gap or
        // overlap fails the test.
        for (size_t k = 1; k < xs.size(); ++k) ASSERT_EQ(xs[k] - xs[k - 1], 128);
      }
    }
  }
}

TEST(CloudMaker4, StripsMoveAtTheirSpeedAndDieOffTheLeft) {
  SkyWorld s;
  s.W().ScrollSpeed = 7;  // 10 more than the base speed
  TCloudMaker4* maker = s.Add<TCloudMaker4>(0);
  auto* fast = s.Add<TCloud3>(maker->Handle(), TCloudMaker4::StripRect(0), 50, 0, 350, -300);
  auto* slow = s.Add<TCloud3>(maker->Handle(), TCloudMaker4::StripRect(0), 100, 1, 350, 0);
  s.Run(2);
  // At scroll 7, variant 0 moves 23 per update and variant 1 moves 15, so two updates move them
  // -46 and -30.
  EXPECT_EQ(fast->X, -300 - 2 * 23);
  EXPECT_EQ(slow->X, -2 * 15);
  EXPECT_EQ(fast->Step(), -23);
  s.Run(1);
  EXPECT_TRUE(fast->Dead);  // -369 is past -350
  EXPECT_FALSE(slow->Dead);
}

TEST(CloudMaker4, StripsSitOnTheMakersHeightButNeverAboveTheirBand) {
  SkyWorld s;
  TCloudMaker4* maker = s.Add<TCloudMaker4>(0);
  auto strips = OfVariant(s.Live<TCloud3>(), 1);
  strips.erase(strips.begin(), strips.begin() + 4);  // the first ones are already past the left edge
  s.Run(1);
  // With no shift, the strip's pivot sits 10 below its Y of 350.
  EXPECT_FLOAT_EQ(PivotY(*strips[0]), 360.0f);
  s.W().ShiftY = 100;
  s.Run(1);
  EXPECT_EQ(maker->Y, 100);
  s.W().ShiftY = 0;
  s.Run(1);
  // The pivot is read one update after the maker reached 100, and it is 360 + 100.
  EXPECT_FLOAT_EQ(PivotY(*strips[0]), 460.0f);
  // Past 550 the strips are off the bottom and hidden.
  s.W().ShiftY = 300;
  s.Run(1);
  s.W().ShiftY = 0;
  s.Run(2);
  EXPECT_FALSE(strips[0]->Joints[0]->Sprite().Visible);
}

// ---- Visibility ----

TEST(Scenery, VisibilityFollowsTheSettingsAndTheTitleSelection) {
  struct Case {
    bool layer;
    int32_t effectLevel;
    uint8_t stage, choice;
    bool cloud, strip;
  } cases[] = {
      {true, 2, 0, 0, true, true},
      {false, 2, 0, 0, false, false},  // the background key hides both
      {true, 0, 0, 0, false, true},    // the lowest effect level drops the puffs only
      {true, 1, 0, 3, true, true},     // the title's selection means nothing in a stage
      {false, 0, kStageTitle, 0, true, true},  // in the title only the selection counts
      {true, 2, kStageTitle, 2, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layer " << c.layer << " level " << c.effectLevel << " stage "
                                    << int{c.stage} << " choice " << int{c.choice});
    SkyWorld s;
    s.W().Settings.BackgroundLayer = c.layer;
    s.W().Settings.EffectLevel = c.effectLevel;
    s.W().StageIndex = c.stage;
    s.W().StageChoice = c.choice;
    TSceneryRandom r(9);
    TCloud* cloud = s.Add<TCloud>(300, 400, 1, r);
    TCloudMaker4* maker = s.Add<TCloudMaker4>(0);
    TCloud3* strip = s.Add<TCloud3>(maker->Handle(), TCloudMaker4::StripRect(1), 50, 0, 350, 300);
    EXPECT_FALSE(cloud->Joints[0]->Sprite().Visible);  // hidden until its first update
    s.Run(1);
    EXPECT_EQ(cloud->Joints[0]->Sprite().Visible, c.cloud);
    EXPECT_EQ(strip->Joints[0]->Sprite().Visible, c.strip);
  }
}

TEST(Scenery, NothingIsDrawnWithoutTheStagePictures) {
  SkyWorld s;
  auto* sky = s.Add<TSky2>();
  auto* maker = s.Add<TCloudMaker4>(0);
  // The test world loads no stage pictures, so after an update each scenery object's Draw reports
  // 0.
  s.Run(1);
  EXPECT_EQ(sky->Draw(), 0);
  for (TCloud3* c : s.Live<TCloud3>()) EXPECT_EQ(c->Draw(), 0);
  EXPECT_EQ(maker->Draw(), 0);
}

// ---- Sky ----

TEST(Sky2, FollowsTheShiftWithinItsRangeAndSwapsPictures) {
  SkyWorld s;
  TSky2* sky = s.Add<TSky2>();
  TSpriteEX& lower = sky->Joints[0]->Sprite();
  TSpriteEX& upper = sky->Joints[1]->Sprite();
  EXPECT_TRUE(lower.Visible);
  EXPECT_FALSE(upper.Visible);
  // The upper picture covers the 1024 pixels above the lower one.
  EXPECT_FLOAT_EQ(upper.Vertices[0].Y, -16.0f - 1024.0f);
  EXPECT_FLOAT_EQ(upper.Vertices[5].Y, -16.0f);
  EXPECT_FLOAT_EQ(lower.Vertices[5].Y, -16.0f + 512.0f);
  EXPECT_FLOAT_EQ(lower.Vertices[5].X, -16.0f + 672.0f);

  struct Step {
    int32_t shift, y;
    bool lowerShown, upperShown;
  } steps[] = {
      {-5, -16, true, false}, {1, -15, true, true},     {526, 511, true, true},
      {1, 512, false, true},  {600, 1024, false, true}, {-1100, -16, true, false},
  };
  // Y starts at -16, adds each shift and is clamped to the range -16 to 1024. The steps give -16
  // (not -21), then -15, 511, 512 (where the lower picture hides), 1024 (not 1112) and -16 (not
  // -76).
  int32_t placedAt = -16;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.shift);
    s.W().ShiftY = st.shift;
    s.W().ShiftX = 3;
    s.Run(1);
    EXPECT_EQ(sky->Y, st.y);
    EXPECT_EQ(lower.Visible, st.lowerShown);
    EXPECT_EQ(upper.Visible, st.upperShown);
    // The picture is placed at the height it had before this update's shift.
    EXPECT_FLOAT_EQ(lower.PivotY, static_cast<float>(placedAt));
    // ShiftX does not build up: with 3 set on every update, the pivot X stays at -16 + 3.
    EXPECT_FLOAT_EQ(lower.PivotX, -16.0f + 3.0f);
    EXPECT_FLOAT_EQ(upper.PivotY, lower.PivotY);
    placedAt = st.y;
  }
}

// ---- Creation by name and the game generator ----

TEST(Scenery, CreatedByNameAsTheRealClasses) {
  SkyWorld s;
  for (const char* name : {"TSky2", "TCloudMaker", "TCloudMaker4"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ObjectClassIsStandIn(name));
    TOBJ* o = SpawnObject(s.W(), name, {0});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name, name);
    EXPECT_EQ(o->Kind, ObjKind::Background);
  }
}

TEST(Scenery, NeverDrawsOnTheGameGenerator) {
  SkyWorld s;
  s.W().RandomSeed = 12345;
  s.Add<TSky2>();
  s.Add<TCloudMaker>(0);
  s.Add<TCloudMaker4>(0);
  // Speeds change every 200 updates and the shift changes sign every 200, so the run covers
  // forward, stopped and backward scrolling while climbing and falling.
  const int32_t speeds[] = {5, 11, 8, 0, -2, 5};
  for (int i = 0; i < 1200; ++i) {
    s.W().ScrollSpeed = speeds[(i / 200) % 6];
    s.W().ShiftY = (i % 400 < 200) ? 3 : -3;
    s.W().Update();
  }
  // An unchanged seed after 1200 updates shows that no scenery update drew from the game's
  // generator.
  EXPECT_EQ(s.W().RandomSeed, 12345u);
  // The same start gives the same clouds.
  SkyWorld a, b;
  a.Add<TCloudMaker>(0);
  b.Add<TCloudMaker>(0);
  a.Run(300);
  b.Run(300);
  // Two worlds built the same way reach the same state hash, so the scenery's own randomness
  // repeats from a fixed start.
  EXPECT_EQ(a.W().StateHash(), b.W().StateHash());
}

}  // namespace
