// The climb above the clouds and the descent: the vertical shift along the cosine table, its
// totals, the objects it lifts, what it makes at the top, and the fighters waiting there.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SandboxFlow.h"
#include "objects/GameMath.h"
#include "stages/stage1/Climb.h"
#include "stages/stage1/SmallFighter.h"
#include "world/World.h"

namespace {

// A still object of a kind the camera shift moves: it only carries its main joint.
class TMarker final : public TOBJ {
 public:
  explicit TMarker(TOBJList& W) : TOBJ(W) {
    Kind = ObjKind::Enemy;
    AddJoint(0, 100, 100, 8, 8, 100, 1);
  }
  float Y() const { return Joints[0]->Sprite().PivotY; }
};

struct ClimbWorld {
  std::unique_ptr<TOBJList> World;
  ClimbWorld() {
    World = std::make_unique<TOBJList>(TestWorldOptions());
    W().StageIndex = 0;
    W().ScrollSpeed = 5;
  }
  TOBJList& W() { return *World; }
  template <class T>
  T* Add() {
    auto o = std::make_unique<T>(W());
    T* raw = o.get();
    W().Add(std::move(o));
    return raw;
  }
  template <class T>
  int Count() const {
    int n = 0;
    for (int32_t i = 0; i < World->Count(); ++i)
      if (auto* t = dynamic_cast<T*>(World->Item(i)); t && !t->Dead) ++n;
    return n;
  }
};

// The shift written in each update, until the controller has gone.
template <class C>
std::vector<int32_t> ShiftPath(ClimbWorld& w, C* c, int limit) {
  std::vector<int32_t> path;
  for (int u = 0; u < limit && !c->Dead; ++u) {
    w.W().Update();
    path.push_back(w.W().ShiftY);
  }
  return path;
}

TEST(Climb, ShiftFollowsTheCosineThrough1024PixelsThenStops) {
  ClimbWorld w;
  auto* climb = w.Add<TVScroll>();
  const std::vector<int32_t> path = ShiftPath(w, climb, 1000);
  ASSERT_TRUE(climb->Dead);
  // It ends in the first update with more than 2000 pixels flown.
  EXPECT_EQ(path.size(), 402u);
  // Update u (from 0) writes the step of the distance 5u against 5(u - 1).
  struct Case { int update; int32_t shift; };
  for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, ClimbShift(20, 10)}, Case{50, ClimbShift(512, 502)},
                       Case{100, ClimbShift(1024, 1014)}, Case{150, ClimbShift(1536, 1526)}}) {
    SCOPED_TRACE(c.update);
    EXPECT_EQ(path[static_cast<size_t>(c.update)], c.shift);
  }
  EXPECT_EQ(ClimbShift(1024, 1014), RoundNearest(static_cast<long double>(CosTable[1014] - CosTable[1024]) * 512));
  EXPECT_GT(path[100], path[20]);  // fastest at halfway
  int32_t sum = 0;
  for (int32_t s : path) sum += s;
  EXPECT_NEAR(sum, 1024, 4);
  EXPECT_EQ(path.back(), 0);
  for (size_t u = 200; u < path.size(); ++u) EXPECT_EQ(path[u], 0) << u;
}

TEST(Climb, MovesEveryObjectByTheSameAmountWhereverItStandsInTheList) {
  ClimbWorld w;
  auto* before = w.Add<TMarker>();
  auto* climb = w.Add<TVScroll>();
  auto* after = w.Add<TMarker>();
  const float start = before->Y();
  int32_t written = 0;
  for (int u = 0; u < 600 && !climb->Dead; ++u) {
    w.W().Update();
    written += w.W().ShiftY;
  }
  w.W().Update();  // the last shift written is applied in the next update
  EXPECT_FLOAT_EQ(before->Y(), after->Y());
  EXPECT_FLOAT_EQ(before->Y() - start, static_cast<float>(written));
  EXPECT_NEAR(before->Y() - start, 1024.0f, 4.0f);
}

TEST(Climb, AtHalfwayItLightsTheSunAndReleasesTheFightersOnceTheViewSettles) {
  ClimbWorld w;
  auto* climb = w.Add<TVScroll>();
  for (int u = 0; u < 100; ++u) w.W().Update();
  EXPECT_EQ(climb->State, 1);
  EXPECT_EQ(w.Count<TTransGene>(), 0);
  w.W().Update();
  w.W().Update();
  EXPECT_EQ(climb->State, 2);
  EXPECT_EQ(w.Count<TTransGene>(), 1);
  EXPECT_EQ(w.Count<TZako01>(), 0);  // still rising: the fighters wait
  while (w.W().ShiftY != 0) w.W().Update();
  for (int u = 0; u < TTransGene::kTotal * TTransGene::kEvery + 2; ++u) w.W().Update();
  EXPECT_EQ(w.Count<TTransGene>(), 0);
  EXPECT_GE(w.Count<TZako01>(), 1);
}

TEST(Descent, WaitsThenSinksTheViewBack1024Pixels) {
  ClimbWorld w;
  auto* down = w.Add<TDownScroll>();
  const std::vector<int32_t> path = ShiftPath(w, down, 1000);
  ASSERT_TRUE(down->Dead);
  for (size_t u = 0; u <= 100; ++u) EXPECT_EQ(path[u], 0) << u;
  EXPECT_EQ(path[150], -ClimbShift(512, 502));
  int32_t sum = 0;
  for (int32_t s : path) sum += s;
  EXPECT_NEAR(sum, -1024, 4);
  EXPECT_EQ(path.back(), 0);
}

}  // namespace
