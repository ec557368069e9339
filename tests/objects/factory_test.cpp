// Game classes created by name, with arguments by position.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SandboxFlow.h"
#include "objects/ObjectFactory.h"
#include "objects/Object.h"
#include "world/World.h"

namespace {

// The four parameter types show one conversion each from a positional argument: integer, float,
// bool and string.
class TProbe : public TOBJ {
 public:
  TProbe(TOBJList& W, int32_t A, float B, bool C, std::string D) : TOBJ(W), a(A), b(B), c(C), d(std::move(D)) {}
  int32_t a;
  float b;
  bool c;
  std::string d;
};
// Registers TProbe under its own name, with the argument types in constructor order.
VL_REGISTER_OBJECT(TProbe, int32_t, float, bool, std::string);

class TLateReal : public TOBJ {
 public:
  explicit TLateReal(TOBJList& W) : TOBJ(W) { Name = "real"; }
};
class TLateStandIn : public TOBJ {
 public:
  explicit TLateStandIn(TOBJList& W) : TOBJ(W) { Name = "stand-in"; }
};
// The real class registers first here; the stand-in registered after it must not win.
const bool kReal = RegisterObjectClass("TLate", &objfactory_detail::Make<TLateReal>, false);
const bool kStandIn = RegisterObjectClass("TLate", &objfactory_detail::Make<TLateStandIn>, true);
// And the other order.
const bool kStandIn2 = RegisterObjectClass("TLate2", &objfactory_detail::Make<TLateStandIn>, true);
const bool kReal2 = RegisterObjectClass("TLate2", &objfactory_detail::Make<TLateReal>, false);

TWorldOptions Quiet() {
  // Each test builds a fresh world from these options, so object counts start from the world's own
  // baseline.
  TWorldOptions o = TestWorldOptions();
  return o;
}

}  // namespace

TEST(ObjectFactory, CreatesByNameWithConvertedArguments) {
  TOBJList world(Quiet());
  const int32_t before = world.Count();
  // The arguments are taken by position: 2.9f goes to the int, 7 to the float, the nonzero 3 to
  // the bool, and "x" to the string.
  auto* p = dynamic_cast<TProbe*>(SpawnObject(world, "TProbe", {2.9f, 7, 3, "x"}));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(world.Count(), before + 1);
  EXPECT_EQ(p->a, 2);  // a single truncates toward zero
  EXPECT_EQ(p->b, 7.0f);
  EXPECT_TRUE(p->c);
  EXPECT_EQ(p->d, "x");
  // Missing arguments read as zero, false and empty.
  auto* q = dynamic_cast<TProbe*>(SpawnObject(world, "TProbe", {-5}));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->a, -5);
  EXPECT_EQ(q->b, 0.0f);
  EXPECT_FALSE(q->c);
  EXPECT_EQ(q->d, "");
}

TEST(ObjectFactory, UnknownNameSpawnsNothing) {
  TOBJList world(Quiet());
  const int32_t before = world.Count();
  // An unknown name returns nullptr and adds nothing to the world.
  EXPECT_EQ(SpawnObject(world, "TNoSuchClass", {1, 2}), nullptr);
  EXPECT_EQ(world.Count(), before);
  EXPECT_FALSE(ObjectClassKnown("TNoSuchClass"));
}

TEST(ObjectFactory, RealClassWinsOverStandInInEitherOrder) {
  (void)kReal, (void)kStandIn, (void)kStandIn2, (void)kReal2;
  TOBJList world(Quiet());
  EXPECT_EQ(SpawnObject(world, "TLate")->Name, "real");
  EXPECT_EQ(SpawnObject(world, "TLate2")->Name, "real");
  EXPECT_FALSE(ObjectClassIsStandIn("TLate2"));
  const std::vector<std::string> both = StandInsBesideRealClasses();
  EXPECT_NE(std::find(both.begin(), both.end(), "TLate"), both.end()) << "both registrations stay visible";
  EXPECT_NE(std::find(both.begin(), both.end(), "TLate2"), both.end());
}

TEST(ObjectFactory, OutOfRangeSingleReadsAsZero) {
  // 3.0e10f is beyond the int32 range, so Int gives 0 instead of an undefined conversion, while
  // -1.5f truncates to -1.
  TObjArgs a{3.0e10f, -1.5f};
  EXPECT_EQ(a.Int(0), 0);
  EXPECT_EQ(a.Int(1), -1);
}
