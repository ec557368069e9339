// The object model: collisions between joint figures, score awards, pose easing, handles
// and the two-phase removal of dead objects.
#include <gtest/gtest.h>

#include <vector>

#include "objects/Object.h"
#include "hud/ScorePopups.h"
#include "objects/WorldBase.h"

namespace {

struct SoundCall {
  int32_t Index, Channel, Volume;
};

// A world with no renderer. It counts submitted sprites and records sound requests, so draws and
// sounds can be checked without output.
class TestWorld : public TWorldBase {
 public:
  void SubmitSprite(TSpriteEX&) override { ++Submitted; }
  void PlaySoundEffect(int32_t i, int32_t c, int32_t v) override { Sounds.push_back({i, c, v}); }
  int Submitted = 0;
  std::vector<SoundCall> Sounds;
};

// An object made of square joints, each a hit quad covering the whole sprite.
class Box : public TOBJ {
 public:
  Box(TWorldBase& w, std::initializer_list<std::pair<int, int>> corners, int size = 10) : TOBJ(w) {
    for (const auto& [x, y] : corners) {
      // Joints fill slots in order. Once AddJoint has run, JointCount - 1 is the joint just added.
      AddJoint(JointCount, x, y, size, size, 100, 1);
      TSpriteEX& s = Joints[static_cast<size_t>(JointCount - 1)]->Sprite();
      const float f = static_cast<float>(size);
      // The hit quad covers the whole size × size sprite, from (0, 0) to (size, size).
      s.AddHitArea({0, 0}, {f, 0}, {f, f}, {0, f}, 1);
      s.HitEnabled = true;
    }
  }
};

template <class T>
std::vector<T*> All(TWorldBase& w) {
  // Objects are collected in list order by dynamic_cast, so the counts include only type T and its
  // subclasses.
  std::vector<T*> out;
  for (int32_t i = 0; i < w.Objects.Count(); ++i)
    if (auto* o = dynamic_cast<T*>(w.Objects.Item(i))) out.push_back(o);
  return out;
}

TEST(HitTest, DeadSecondObjectNeverCollidesButDeadFirstDoes) {
  TestWorld w;
  Box a(w, {{0, 0}}), b(w, {{5, 5}});
  b.Touched[0] = true;
  b.Dead = true;
  // A dead second object returns false before any Touched flag is cleared.
  EXPECT_FALSE(HitTest(a, b));
  EXPECT_TRUE(b.Touched[0]) << "a dead second object is left untouched";
  b.Dead = false;
  a.Dead = true;
  EXPECT_TRUE(HitTest(a, b));
  EXPECT_TRUE(a.Touched[0] && b.Touched[0]);
}

TEST(HitTest, TouchedMarksEveryOverlappingJointAndIsClearedFirst) {
  TestWorld w;
  // Joint 0 of a is far away, joint 1 overlaps b's joint 1 only.
  Box a(w, {{500, 500}, {0, 0}}), b(w, {{200, 0}, {8, 8}, {300, 0}});
  // These flags are set beforehand to show that HitTest clears all flags before marking the
  // overlaps.
  a.Touched[0] = b.Touched[2] = true;
  // Joint 1 of a covers 0..10 and joint 1 of b covers 8..18, so they overlap in 8..10.
  EXPECT_TRUE(HitTest(a, b));
  EXPECT_FALSE(a.Touched[0]);
  EXPECT_TRUE(a.Touched[1]);
  EXPECT_FALSE(b.Touched[0]);
  EXPECT_TRUE(b.Touched[1]);
  EXPECT_FALSE(b.Touched[2]);

  Box far(w, {{100, 100}});
  EXPECT_FALSE(HitTest(a, far));
  // A call that finds no hit still clears the flag set by the previous call.
  EXPECT_FALSE(a.Touched[1]);
}

TEST(HitTest, NoJointsOrEmptySlotsNeverCollide) {
  TestWorld w;
  TOBJ empty(w);
  Box b(w, {{0, 0}});
  EXPECT_FALSE(HitTest(empty, b));
  EXPECT_FALSE(HitTest(b, empty));
  // Draw returns how many joints it drew.
  EXPECT_EQ(empty.Draw(), 0);
  EXPECT_EQ(w.Submitted, 0);

  Box holes(w, {{0, 0}, {0, 0}});
  holes.Joints[0].reset();  // a slot in use by count but empty
  // The empty slot is skipped, while joint 1, still at (0, 0), hits.
  EXPECT_TRUE(HitTest(holes, b));
  EXPECT_FALSE(holes.Touched[0]);
  EXPECT_EQ(holes.Draw(), 1);
}

TEST(AwardScore, PopupsAreClampedIntoThePlayfield) {
  struct Case {
    int32_t X, Y, WantX, WantY;
  };
  // X is clamped into 64..576 and Y into 64..448. For example, (700, -20) becomes (576, 64) and
  // (10, 500) becomes (64, 448).
  const Case cases[] = {{700, -20, 576, 64}, {10, 500, 64, 448}, {300, 200, 300, 200}};
  for (const Case& c : cases) {
    TestWorld w;
    auto* e = w.Spawn<TOBJ>();
    e->X = c.X;
    e->Y = c.Y;
    e->Score = 100;
    e->AwardScore();
    EXPECT_EQ(e->X, c.WantX);
    EXPECT_EQ(e->Y, c.WantY);
    const auto scores = All<TEnemyScore>(w);
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0]->X, c.WantX);
    EXPECT_EQ(scores[0]->Y, c.WantY);
    EXPECT_EQ(scores[0]->Value, 100);
    EXPECT_TRUE(All<TMultiple>(w).empty()) << "no multiplier popup at multiplier 1";
    ASSERT_EQ(All<THitCount>(w).size(), 1u);
    // The hit-count popup sits at x 640, whatever the enemy's position.
    EXPECT_EQ(All<THitCount>(w)[0]->X, 640);
    EXPECT_EQ(w.GameScore, 100);
    EXPECT_EQ(w.KillCount, 1);
  }
}

TEST(AwardScore, ChainBonusDoublesWithMultiplierAndPaysPerKill) {
  TestWorld w;
  w.GameScore = 1000;
  w.KillCount = 1;
  auto* e = w.Spawn<TOBJ>();
  e->X = 300;
  e->Y = 200;
  e->Score = 50;
  e->Multiplier = 3;
  e->BonusCarrier = true;
  e->BonusValue = 5000;
  e->AwardScore();
  EXPECT_EQ(w.KillCount, 2);
  // 50 × 3 = 150 is added, plus the chain bonus of base 10000 times bonus multiplier 2, as the
  // bonus popup reports.
  EXPECT_EQ(w.GameScore, 1000 + 150 + 2 * 10000);
  const auto mult = All<TMultiple>(w);
  ASSERT_EQ(mult.size(), 1u);
  EXPECT_EQ(mult[0]->Value, 3);
  EXPECT_EQ(mult[0]->Y, 200 - 48);
  const auto bonus = All<TComBonus2>(w);
  ASSERT_EQ(bonus.size(), 1u);
  EXPECT_EQ(bonus[0]->Base, 10000);
  EXPECT_EQ(bonus[0]->BonusMultiplier, 2);
  EXPECT_EQ(bonus[0]->Y, 224);
  ASSERT_EQ(w.Sounds.size(), 1u);
  EXPECT_EQ(w.Sounds[0].Index, 31);
  EXPECT_EQ(w.Sounds[0].Channel, 13);
  EXPECT_EQ(w.Sounds[0].Volume, 100);
}

TEST(AwardScore, ScoreArithmeticWrapsAt32Bits) {
  TestWorld w;
  w.GameScore = 2147483000;
  auto* e = w.Spawn<TOBJ>();
  e->Score = 1000;
  e->AwardScore();
  // 2147483000 + 1000 is 353 past INT32_MAX. The expected value wraps to negative, computed in
  // unsigned to avoid signed overflow in the test itself.
  EXPECT_EQ(w.GameScore, static_cast<int32_t>(2147483000u + 1000u));
}

TEST(Defeat, AwardsThenKillsAndPopupsEndThemselves) {
  TestWorld w;
  auto* e = w.Spawn<TOBJ>();
  e->Score = 10;
  e->Defeat();
  EXPECT_TRUE(e->Dead);
  EXPECT_EQ(w.GameScore, 10);
  // Removes the defeated enemy and leaves its two popups.
  w.Objects.RemoveDead();
  EXPECT_EQ(All<TEnemyScore>(w).size(), 1u);
  EXPECT_EQ(All<THitCount>(w).size(), 1u);
  // The pop-ups (with the lines of text they made) end by themselves: the points after 50
  // updates, the hit count after 150.
  for (int u = 0; u < THitCount::kLife && w.Objects.Count() > 0; ++u) {
    for (int32_t i = 0; i < w.Objects.Count(); ++i)
      if (TOBJ* o = w.Objects.Item(i); !o->Dead) o->Move();
    w.Objects.RemoveDead();
  }
  EXPECT_EQ(w.Objects.Count(), 0);
}

TEST(SteerDirection, NormalisesAndKeepsZero) {
  TestWorld w;
  TOBJ o(w);
  o.SteerDirection(3, 4);
  EXPECT_FLOAT_EQ(o.Direction.X, 0.6f);
  EXPECT_FLOAT_EQ(o.Direction.Y, 0.8f);
  // This exactly cancels the current direction. The result stays zero instead of becoming NaN from
  // normalising a zero vector.
  o.SteerDirection(-0.6f, -0.8f);
  EXPECT_EQ(o.Direction.X, 0.0f);
  EXPECT_EQ(o.Direction.Y, 0.0f);
}

TEST(PoseStep, ModesTurnAsSpecifiedAndBadDataStaysPut) {
  struct Case {
    int32_t Current, Target, Speed, Mode, Step;
  };
  // In mode 0 the step is the shortest difference divided by speed, plus one toward the target.
  // For example, 4090 to 10 is 16, 16 / 4 + 1 = 5; 100 to 0 is -100, -25 - 1 = -26.
  const Case cases[] = {
      {0, 1, 4, 1, 1},          // a difference of 1 closes in one step
      {0, 100, 10, 1, 11},
      {4090, 10, 4, 0, 5},      // across the wrap
      {100, 0, 4, 0, -26},
      {0, 2048, 4, 0, 513},     // exactly half a turn
      {0, 100, 10, -1, -9},     // turns away first
      {100, 0, 10, -1, -11},
      {100, 90, 2, 1, 4},       // mode 1 goes the long way
      {5, 5, 4, 0, 0},
      {0, 100, 0, 0, 0},        // a zero speed does not divide
      {0, 100, -3, 1, 0},
      {0, 100, 4, 2, 0},        // unknown mode
  };
  for (const Case& c : cases) {
    TPartsMotionData p;
    p.TargetAngle = c.Target;
    p.Speed = c.Speed;
    p.Mode = c.Mode;
    EXPECT_EQ(PoseStep(c.Current, p), c.Step) << c.Current << "->" << c.Target << " v" << c.Speed << " m" << c.Mode;
  }
}

TEST(AnimatePose, JointsSettleOnTheirTargetsAndExtraPartsAreSkipped) {
  TestWorld w;
  TMotionData row;
  // Sixty parts against six joints: AnimatePose must ignore the parts beyond JointCount.
  for (int i = 0; i < 60; ++i) {  // more parts than the object has joints
    TPartsMotionData p;
    p.TargetAngle = (i * 997) % 4096;
    p.Speed = 2 + i % 7;
    p.Mode = i % 3 - 1;
    row.Parts.push_back(p);
  }
  w.MotionData.push_back(row);
  Box o(w, {{0, 0}, {20, 0}, {40, 0}, {60, 0}, {80, 0}, {100, 0}});
  // 5000 steps are enough for every joint to settle, even the slowest one at speed 2.
  for (int step = 0; step < 5000; ++step) o.AnimatePose(0);
  for (int i = 0; i < o.JointCount; ++i) {
    EXPECT_EQ(o.Joints[static_cast<size_t>(i)]->Angle, row.Parts[static_cast<size_t>(i)].TargetAngle) << "joint " << i;
    EXPECT_EQ(o.Joints[static_cast<size_t>(i)]->Sprite().Angle, row.Parts[static_cast<size_t>(i)].TargetAngle);
  }
  // Out-of-range rows must leave the object alone.
  o.AnimatePose(999);  // no such row
  o.AnimatePose(-1);
}

TEST(AnimatePose, StepsTurnTheJoint) {
  TestWorld w;
  TMotionData row;
  TPartsMotionData p;
  p.TargetAngle = 100;
  p.Speed = 10;
  p.Mode = 1;
  row.Parts = {p};
  w.MotionData.push_back(row);
  Box o(w, {{0, 0}});
  o.AnimatePose(0);
  // One step from 0 toward 100 at speed 10 in mode 1 gives 100 / 10 + 1 = 11.
  EXPECT_EQ(o.Joints[0]->Angle, 11);
  o.ApplyPose(0);
  EXPECT_EQ(o.Joints[0]->Angle, 111);
}

TEST(Joints, SlotsBeyondTheLastAreRefused) {
  TestWorld w;
  TOBJ o(w);
  // Sixty requests are made, but JointCount stops at kMaxJoints.
  for (int i = 0; i < 60; ++i) o.AddJoint(o.JointCount, i, 0, 4, 4, 100, 1);
  EXPECT_EQ(o.JointCount, kMaxJoints);
  // A negative slot is refused as well, so the draw count stays at kMaxJoints.
  o.AddJoint(-1, 0, 0, 4, 4, 100, 1);
  EXPECT_EQ(o.Draw(), kMaxJoints);
}

TEST(Joints, BuildFromSpriteDataLinksPartsAndSurvivesBadParents) {
  TestWorld w;
  TSpriteDataList list;
  auto part = [](int parent, int offX) {
    TSpriteData d;
    d.Parent = parent;
    d.X2 = 16;
    d.Y2 = 8;
    d.PivotX = 8;
    d.PivotY = 4;
    d.OffsetX = offX;
    return d;
  };
  // Part 0 is the root and part 1 hangs off it. Part 2 names a missing parent and part 3 names
  // itself, while parts 4 and 5 name each other.
  list.Parts = {part(-1, 0), part(0, 30), part(99, 60), part(3, 90), part(5, 0), part(4, 0)};
  list.Parts[1].HitX[1] = 16;  // a hit quad (corner 1 x differs from corner 4 x)
  list.Parts[1].HitX[2] = 16;
  list.Parts[1].HitY[2] = 8;
  list.Parts[1].HitY[3] = 8;
  list.Parts[1].HitX[3] = 1;
  w.SpriteData.push_back(list);
  TOBJ o(w);
  o.X = 100;
  o.Y = 50;
  // Passing true adds one copy per part after the six parts, so the count is 6 + 6 = 12.
  o.BuildJointsFromSprite(0, nullptr, true, 1000);
  ASSERT_EQ(o.JointCount, 12);
  EXPECT_EQ(o.Joints[1]->Parent(), o.Joints[0].get());
  EXPECT_EQ(o.Joints[2]->Parent(), nullptr) << "a parent outside the list leaves a root";
  EXPECT_EQ(o.Joints[3]->Parent(), nullptr) << "a part cannot be its own parent";
  // Parts 4 and 5 name each other: one link is made, the loop is refused.
  EXPECT_TRUE((o.Joints[4]->Parent() == nullptr) != (o.Joints[5]->Parent() == nullptr));
  // The pivot is the object's X, 100, plus the part's offset, 30, giving 130; Y stays 50.
  EXPECT_FLOAT_EQ(o.Joints[1]->Sprite().PivotX, 130.0f);
  EXPECT_FLOAT_EQ(o.Joints[1]->Sprite().PivotY, 50.0f);
  EXPECT_TRUE(o.Joints[1]->Sprite().HitEnabled);
  // Part 0's hit corners are all zero, so it gets no hit quad.
  EXPECT_FALSE(o.Joints[0]->Sprite().HitEnabled);
  EXPECT_EQ(o.Joints[0]->Sprite().Depth, 1000);
  // The copies ride on their parts, one depth step in front.
  EXPECT_EQ(o.Joints[6]->Parent(), o.Joints[0].get());
  EXPECT_TRUE(o.Joints[6]->Rigid);
  EXPECT_EQ(o.Joints[6]->Sprite().Depth, 999);
  EXPECT_EQ(o.Joints[6]->Sprite().GetColorComponent(0), 160);
  o.Joints[0]->MoveBy(5, 0);
  // Moving the root carries its child's pivot from 130 to 135.
  EXPECT_FLOAT_EQ(o.Joints[1]->Sprite().PivotX, 135.0f);

  TOBJ big(w);  // a second build that runs out of slots keeps what fits
  // Each build adds six joints, and the ninth one stops at kMaxJoints.
  for (int i = 0; i < 9; ++i) big.BuildJointsFromSprite(0, nullptr, false, 0);
  EXPECT_EQ(big.JointCount, kMaxJoints);
}

// Keeps a handle to another object and reaches it from its destructor behaviour.
class Owner : public TOBJ {
 public:
  // Keeps a handle rather than a pointer, so a removed child resolves to nullptr instead of
  // dangling.
  Owner(TWorldBase& w, ObjectHandle c, bool* saw = nullptr) : TOBJ(w), child(c), sawChild(saw) {}
  void Destroy() override {
    TOBJ* c = World.Resolve(child);
    // Records whether the child's Destroy had already run when the owner's runs.
    if (sawChild) *sawChild = c != nullptr && c->Destroyed;
    if (c) c->Kill();
    TOBJ::Destroy();
  }
  ObjectHandle child;
  bool* sawChild;
};

TEST(Removal, DestructorBehaviourRunsBeforeAnythingIsFreed) {
  TestWorld w;
  // The child sits earlier in the list, as children created by their owner's constructor do.
  TOBJ* child = w.Spawn<TOBJ>();
  const ObjectHandle ch = child->Handle();
  bool sawDestroyedChild = false;
  w.Spawn<Owner>(ch, &sawDestroyedChild);
  EXPECT_EQ(w.Resolve(ch), child);
  EXPECT_EQ(w.ResolveLive(ch), child);
  w.Objects.KillAll();
  EXPECT_EQ(w.Resolve(ch), child) << "a dead object resolves until it is removed";
  EXPECT_EQ(w.ResolveLive(ch), nullptr);
  child->Kill();  // killing twice is harmless
  // RemoveDead returns the number removed. It runs Destroy on every dead object before freeing any
  // of them.
  EXPECT_EQ(w.Objects.RemoveDead(), 2);
  EXPECT_EQ(w.Objects.Count(), 0);
  EXPECT_TRUE(sawDestroyedChild) << "the owner reached its child after the child's destructor behaviour, before any free";
  EXPECT_EQ(w.Resolve(ch), nullptr);
}

TEST(Removal, ObjectsKilledByADestructorGoInTheSameStep) {
  TestWorld w;
  TOBJ* before = w.Spawn<TOBJ>();
  // The owner kills `before`, which lies earlier in the list, from its Destroy.
  auto* owner = w.Spawn<Owner>(before->Handle());
  TOBJ* keep = w.Spawn<TOBJ>();
  const ObjectHandle keepH = keep->Handle();
  const ObjectHandle ownerH = owner->Handle();
  owner->Kill();
  // The object killed during removal goes in the same call, so the count is 2.
  EXPECT_EQ(w.Objects.RemoveDead(), 2);
  ASSERT_EQ(w.Objects.Count(), 1);
  EXPECT_EQ(w.Objects.Item(0), keep);
  EXPECT_EQ(w.Resolve(ownerH), nullptr);
  EXPECT_EQ(w.Resolve(keepH), keep);

  // A slot freed by removal is reused under a new generation.
  TOBJ* fresh = w.Spawn<TOBJ>();
  // The fresh object may reuse the freed slot, but the old handle's generation no longer matches.
  EXPECT_EQ(w.Resolve(ownerH), nullptr);
  EXPECT_EQ(w.Resolve(fresh->Handle()), fresh);
  EXPECT_EQ(w.Resolve(ObjectHandle{}), nullptr);
  EXPECT_EQ(w.Resolve(ObjectHandle{12345, 1}), nullptr);
}

TEST(Removal, JointsLinkedAcrossObjectsFreeInEitherOrder) {
  for (const bool ownerFirst : {true, false}) {
    TestWorld w;
    // The initializer_list type is spelled out because a braced list cannot be deduced through
    // Spawn's template arguments.
    auto* a = w.Spawn<Box>(std::initializer_list<std::pair<int, int>>{{0, 0}});
    auto* b = w.Spawn<Box>(std::initializer_list<std::pair<int, int>>{{20, 0}});
    a->Joints[0]->AddChild(b->Joints[0].get());
    (ownerFirst ? a : b)->Kill();
    w.Objects.RemoveDead();
    TOBJ* left = w.Objects.Item(0);
    ASSERT_NE(left, nullptr);
    if (ownerFirst) {
      EXPECT_EQ(left->Joints[0]->Parent(), nullptr);
    } else {
      EXPECT_EQ(left->Joints[0]->ChildCount(), 0);
    }
    left->Joints[0]->Rotate(100);  // no dangling link left to follow
  }
}

// Spawns a new object from its destructor behaviour.
class Spawner : public TOBJ {
 public:
  using TOBJ::TOBJ;
  void Destroy() override {
    // Creates an object while the list is being destroyed.
    World.Spawn<TOBJ>();
    TOBJ::Destroy();
  }
};

TEST(Removal, ClearEndsEmptyEvenWhenDestructorsSpawn) {
  TestWorld w;
  for (int i = 0; i < 5; ++i) w.Spawn<Spawner>();
  // Clear must also remove the objects that Destroy creates during the clear, so the list ends
  // empty.
  w.Objects.Clear();
  EXPECT_EQ(w.Objects.Count(), 0);
}

}  // namespace
