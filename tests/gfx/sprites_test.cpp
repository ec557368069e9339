// Sprite transforms, the rotated-quad overlap test and joint trees.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/SpriteJoint.h"
#include "gfx/Sprite.h"

namespace {

// Builds a descriptor with only position and size set; every other field keeps its default.
TSpriteEXDesc Desc(int16_t x, int16_t y, uint16_t w, uint16_t h) {
  TSpriteEXDesc d;
  d.X = x;
  d.Y = y;
  d.Width = w;
  d.Height = h;
  return d;
}

// A sprite whose single hit quad covers it.
TSpriteEX HitBox(int16_t x, int16_t y, uint16_t size, uint8_t kind = 1) {
  TSpriteEX s(Desc(x, y, size, size));
  const float f = size;
  // The corners run clockwise from the top left, (0, 0), (f, 0), (f, f), (0, f), and the pivot is
  // left where the descriptor puts it.
  s.AddHitArea({0, 0}, {f, 0}, {f, f}, {0, f}, kind);
  s.HitEnabled = true;
  return s;
}

// Compares the four corners one by one; a tolerance of 0 demands exact equality.
void ExpectSameQuad(const TSpriteEX& a, const TSpriteEX& b, float tol) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(a.Corner(i).X, b.Corner(i).X, tol) << "corner " << i;
    EXPECT_NEAR(a.Corner(i).Y, b.Corner(i).Y, tol) << "corner " << i;
  }
}

TEST(Sprite, AnglesWrapAndZoomUndoes) {
  TSpriteEX a(Desc(10, 20, 32, 16)), b(Desc(10, 20, 32, 16));
  // A full turn is 4096 units, so 4106 wraps to 10 and must give exactly the same quad as 10.
  a.SetAngle(4096 + 10);
  b.SetAngle(10);
  EXPECT_EQ(a.Angle, 10);
  ExpectSameQuad(a, b, 0.0f);

  TSpriteEX z(Desc(10, 20, 32, 16)), ref(Desc(10, 20, 32, 16));
  z.MovePivot(16, 8);
  ref.MovePivot(16, 8);
  // Zoom multiplies about the pivot (16, 8), so the width goes from 32 to 64; SetZoom then sets
  // the zoom outright, and 1 must restore the untouched reference.
  z.Zoom(2, 2);
  EXPECT_NEAR(z.Corner(3).X - z.Corner(0).X, 64.0f, 1e-4);
  z.SetZoom(1, 1);
  ExpectSameQuad(z, ref, 1e-4f);
}

TEST(Sprite, ZeroZoomCanBeUndone) {
  // A gauge bar shrunk to nothing and grown again keeps a finite, correct extent.
  TSpriteEX bar(Desc(100, 10, 200, 8));
  // With the default pivot the left edge stays at 100: zoom 0 gives width 0, then 0.5 gives 200 ×
  // 0.5 = 100, so the right edge lands at 200.
  bar.SetZoom(0, 1);
  EXPECT_EQ(bar.Corner(3).X - bar.Corner(0).X, 0.0f);
  bar.SetZoom(0.5f, 1);
  EXPECT_FLOAT_EQ(bar.Corner(0).X, 100.0f);
  EXPECT_FLOAT_EQ(bar.Corner(3).X, 200.0f);
  EXPECT_FLOAT_EQ(bar.ZoomX, 0.5f);
  bar.SetZoom(1, 1);
  EXPECT_FLOAT_EQ(bar.Corner(3).X, 300.0f);
}

TEST(Sprite, OverlapOfHitQuads) {
  struct Case {
    const char* What;
    int16_t BX, BY;
    uint16_t BSize;
    uint8_t KindA, KindB;
    bool Hit;
  };
  // Kinds 0 and 1 never collide, while kind 2 meets kind 0; boxes that share only the edge x = 20
  // do not count as overlapping.
  const Case cases[] = {
      {"kind 0 against kind 1 never touch", 0, 0, 20, 0, 1, false},
      {"two kind-1 areas", 0, 0, 20, 1, 1, true},
      {"two kind-0 areas", 5, 5, 20, 0, 0, true},
      {"kind 2 against kind 0", 5, 5, 20, 2, 0, true},
      {"fully inside, no edge crossing", 5, 5, 4, 1, 1, true},
      {"edges only touching", 20, 0, 20, 1, 1, false},
      {"apart", 50, 50, 10, 1, 1, false},
  };
  for (const Case& c : cases) {
    TSpriteEX a = HitBox(0, 0, 20, c.KindA), b = HitBox(c.BX, c.BY, c.BSize, c.KindB);
    EXPECT_EQ(a.HitTest(b), c.Hit) << c.What;
    EXPECT_EQ(b.HitTest(a), c.Hit) << c.What;
  }
  TSpriteEX a = HitBox(0, 0, 20), b = HitBox(5, 5, 20);
  // Turning hits off on either sprite is enough to make the test fail, even though the quads
  // overlap.
  b.HitEnabled = false;
  EXPECT_FALSE(a.HitTest(b));
}

TEST(Sprite, HitQuadsFollowRotationAndZoom) {
  // A long thin bar turned a quarter turn about its left end reaches down, not right.
  TSpriteEX bar(Desc(100, 100, 60, 4));
  bar.AddHitArea({0, 0}, {60, 0}, {60, 4}, {0, 4}, 1);
  bar.HitEnabled = true;
  // The pivot (100, 102) is the bar's left end: unturned it reaches x 160 and crosses the box at
  // 140..146; a quarter turn swings it down to y 162 across the box at 140..146; half zoom
  // shortens it to x 130, short of 140.
  bar.MovePivot(0, 2);
  TSpriteEX right = HitBox(140, 98, 6), below = HitBox(96, 140, 6);
  EXPECT_TRUE(bar.HitTest(right));
  EXPECT_FALSE(bar.HitTest(below));
  bar.Rotate(1024);
  EXPECT_FALSE(bar.HitTest(right));
  EXPECT_TRUE(bar.HitTest(below));
  bar.Rotate(-1024);
  bar.Zoom(0.5f, 1);
  EXPECT_FALSE(bar.HitTest(right));
}

TEST(Sprite, AnimatedFramesCycle) {
  TSpriteEX s(Desc(0, 0, 8, 8));
  // Three frames with no texture; when animated, NextFrame steps 0, 1, 2 and then wraps back to 0.
  for (int i = 0; i < 3; ++i) s.AddTexture(nullptr, 0, 0, 8, 8);
  s.NextFrame();
  EXPECT_EQ(s.Frame, 0) << "frames only advance when animated";
  s.Animated = true;
  int seen[4];
  for (int& f : seen) {
    s.NextFrame();
    f = s.Frame;
  }
  EXPECT_EQ(seen[0], 1);
  EXPECT_EQ(seen[1], 2);
  EXPECT_EQ(seen[2], 0);
  EXPECT_EQ(seen[3], 1);
}

TEST(Joint, ChildrenKeepOrientationUnlessRigid) {
  TJoint parent(Desc(0, 0, 10, 10)), loose(Desc(0, 0, 4, 4)), rigid(Desc(0, 0, 4, 4));
  parent.MoveTo(100, 100);
  loose.MoveTo(110, 100);
  rigid.MoveTo(110, 100);
  rigid.Rigid = true;
  parent.AddChild(&loose);
  parent.AddChild(&rigid);
  // The offset (10, 0) turned by 1024 becomes (0, 10), so both children end at (100, 110); only
  // the rigid one also takes the angle.
  parent.Rotate(1024);
  EXPECT_EQ(parent.Angle, 1024);
  for (TJoint* c : {&loose, &rigid}) {
    EXPECT_NEAR(c->Sprite().PivotX, 100.0f, 1e-4);
    EXPECT_NEAR(c->Sprite().PivotY, 110.0f, 1e-4);
  }
  EXPECT_EQ(loose.Angle, 0);
  EXPECT_EQ(loose.Sprite().Angle, 0);
  EXPECT_NEAR(loose.Sprite().Corner(3).X - loose.Sprite().Corner(0).X, 4.0f, 1e-4) << "still upright";
  EXPECT_EQ(rigid.Angle, 1024);
  EXPECT_EQ(rigid.Sprite().Angle, 1024);
}

TEST(Joint, ZoomSpreadsChildrenButKeepsTheirSize) {
  TJoint parent(Desc(0, 0, 10, 10)), child(Desc(0, 0, 4, 4));
  parent.MoveTo(100, 100);
  child.MoveTo(110, 95);
  parent.AddChild(&child);
  // The child's offset (10, -5) doubles to (20, -10), giving (120, 90), while its own 4-pixel
  // width is unchanged.
  parent.Zoom(2, 2);
  EXPECT_FLOAT_EQ(child.Sprite().PivotX, 120.0f);
  EXPECT_FLOAT_EQ(child.Sprite().PivotY, 90.0f);
  EXPECT_FLOAT_EQ(child.Sprite().Corner(3).X - child.Sprite().Corner(0).X, 4.0f);
  parent.SetZoom(1, 1);
  EXPECT_FLOAT_EQ(child.Sprite().PivotX, 110.0f);
}

TEST(Joint, MovesCarryTheSubtreeAndApproachEases) {
  TJoint root(Desc(0, 0, 8, 8)), mid(Desc(0, 0, 8, 8)), leaf(Desc(0, 0, 8, 8));
  root.AddChild(&mid);
  mid.AddChild(&leaf);
  EXPECT_FALSE(leaf.AddChild(&root)) << "a loop is refused";
  root.MoveTo(50, 60);
  EXPECT_FLOAT_EQ(leaf.Sprite().PivotX, 50.0f);
  root.RotateSelf(1024);
  // After the quarter turn, a local +10 in x moves the whole tree +10 in y, from 60 to 70.
  root.MoveLocal(10, 0);  // turned a quarter: moves down
  EXPECT_NEAR(leaf.Sprite().PivotY, 70.0f, 1e-4);
  root.SetTarget(150, 70, 4);
  // Each Approach step covers a quarter of the remaining distance: (150 - 50) / 4 = 25, and the
  // leaf is carried from 50 to 75.
  root.Approach();
  EXPECT_FLOAT_EQ(root.LastStepX, 25.0f);
  EXPECT_FLOAT_EQ(leaf.Sprite().PivotX, 75.0f);
  root.Divisor = 0;  // treated as 1: arrives
  root.Approach();
  EXPECT_FLOAT_EQ(root.Sprite().PivotX, 150.0f);
}

}  // namespace
