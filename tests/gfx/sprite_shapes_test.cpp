// Overlap of turned and mirrored hit quads, and joint transforms through a three-level tree.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/SpriteJoint.h"
#include "gfx/Sprite.h"

namespace {

TSpriteEXDesc Desc(int16_t X, int16_t Y, uint16_t W, uint16_t H) {
  TSpriteEXDesc d;
  d.X = X;
  d.Y = Y;
  d.Width = W;
  d.Height = H;
  return d;
}

// A square sprite with one kind-1 hit quad over all of it, pivot in the middle. The corners
// start at the top right, as the figure files write them.
TSpriteEX Box(int16_t X, int16_t Y, uint16_t Size) {
  TSpriteEX s(Desc(X, Y, Size, Size));
  const float w = Size;
  s.AddHitArea({w, 0}, {w, w}, {0, w}, {0, 0}, 1);
  s.HitEnabled = true;
  s.MovePivot(w / 2, w / 2);
  return s;
}

TEST(TurnedQuads, OverlapTable) {
  // A: 20 x 20 about (100, 100), turned an eighth: a diamond with tips 14.14 from the centre
  // and edges on x + y = 214.14 (lower right) and the like.
  struct Case {
    const char* what;
    int16_t x, y;
    uint16_t size;
    int32_t turnB;
    bool hit;
  } cases[] = {
      {"box over the right tip", 113, 98, 4, 0, true},
      {"box just right of the tip", 115, 98, 4, 0, false},
      {"corner just inside the lower-right edge", 108, 104, 4, 0, true},
      {"corner just outside it (boxes still overlap)", 109, 106, 4, 0, false},
      {"small box inside, no edges cross", 98, 98, 4, 0, true},
      {"big box around the diamond", 70, 70, 60, 0, true},
      {"turned box inside", 97, 97, 6, 300, true},
      {"turned box overlapping the upper-left edge", 88, 88, 6, 512, true},
      {"parallel turned box just short of it", 87, 87, 6, 512, false},
  };
  for (const Case& c : cases) {
    TSpriteEX a = Box(90, 90, 20);
    a.Rotate(512);
    TSpriteEX b = Box(c.x, c.y, c.size);
    b.Rotate(c.turnB);
    EXPECT_EQ(a.HitTest(b), c.hit) << c.what;
    EXPECT_EQ(b.HitTest(a), c.hit) << c.what;
  }
}

TEST(TurnedQuads, MirroredSpriteStillContains) {
  TSpriteEX a = Box(90, 90, 20);
  a.Zoom(-1.0f, 1.0f);  // facing the other way: the quad's winding flips
  TSpriteEX inner = Box(98, 98, 4);
  EXPECT_TRUE(a.HitTest(inner));
  EXPECT_TRUE(inner.HitTest(a));
  TSpriteGroup group;
  TSpriteEX far = Box(300, 300, 4);
  group.Members = {&far, &inner};
  EXPECT_TRUE(a.HitTest(group));
  group.Members = {&far};
  EXPECT_FALSE(a.HitTest(group));
}

TEST(CornerShading, CornersDarkenAwayFromTheLight) {
  struct Case {
    int32_t spriteAngle, lightAngle;
    float strength;
    uint32_t tl, tr, bl, br;
  } cases[] = {
      // Factors ((cos a + 1) / 2)^2: 1 at the top left, 1/4 at the sides, 0 at the bottom right.
      {0, 0, 1.0f, 0xC0404040u, 0xC0707070u, 0xC0707070u, 0xC0808080u},
      {1024, 1024, 1.0f, 0xC0404040u, 0xC0707070u, 0xC0707070u, 0xC0808080u},
      {2048, 0, 1.0f, 0xC0808080u, 0xC0707070u, 0xC0707070u, 0xC0404040u},
      {0, 0, 3.0f, 0xC0000000u, 0xC0505050u, 0xC0505050u, 0xC0808080u},  // not below 0
  };
  for (const Case& c : cases) {
    TSpriteEX s(Desc(0, 0, 8, 8));
    s.SetColor(0xC0808080u);
    s.Rotate(c.spriteAngle);
    s.ShadeCorners(c.lightAngle, 0xFF404040u, c.strength);
    EXPECT_EQ(s.Vertices[0].Diffuse, c.tl) << c.spriteAngle << " " << c.strength;
    EXPECT_EQ(s.Vertices[1].Diffuse, c.tr);
    EXPECT_EQ(s.Vertices[3].Diffuse, c.tr);
    EXPECT_EQ(s.Vertices[2].Diffuse, c.bl);
    EXPECT_EQ(s.Vertices[4].Diffuse, c.bl);
    EXPECT_EQ(s.Vertices[5].Diffuse, c.br);
  }
}

struct Tree {
  // root pivot (100, 100); child 20 right of it; grandchild 10 right of the child.
  TJoint root{Desc(100, 100, 8, 8)}, child{Desc(120, 100, 8, 8)}, grand{Desc(130, 100, 8, 8)};
  Tree() {
    root.AddChild(&child);
    child.AddChild(&grand);
  }
};

void ExpectAt(const TJoint& j, float X, float Y, int32_t Angle, const char* What) {
  EXPECT_NEAR(j.Sprite().PivotX, X, 1e-3) << What;
  EXPECT_NEAR(j.Sprite().PivotY, Y, 1e-3) << What;
  EXPECT_EQ(j.Angle, Angle) << What;
  EXPECT_EQ(j.Sprite().Angle, Angle) << What;
}

TEST(JointTree, ThreeLevelsFollowTurnsMovesAndZooms) {
  {
    Tree t;  // orientation kept: the child's subtree is carried round as a block
    t.root.Rotate(1024);
    ExpectAt(t.child, 100, 120, 0, "child carried below");
    ExpectAt(t.grand, 110, 120, 0, "grandchild keeps its place beside the child");
    EXPECT_EQ(t.root.Angle, 1024);
  }
  {
    Tree t;
    t.child.Rigid = true;  // turns with the parent, and so does its subtree
    t.root.Rotate(1024);
    ExpectAt(t.child, 100, 120, 1024, "rigid child");
    ExpectAt(t.grand, 100, 130, 1024, "grandchild of a rigid child");
  }
  {
    Tree t;
    t.root.RotateRigid(2048);
    ExpectAt(t.child, 80, 100, 2048, "rigid turn, child");
    ExpectAt(t.grand, 70, 100, 2048, "rigid turn, grandchild");
    t.child.Rotate(-1024);  // the middle joint turns only its own subtree
    ExpectAt(t.root, 100, 100, 2048, "root untouched");
    ExpectAt(t.grand, 80, 110, 2048, "grandchild swung about the child");
  }
  {
    Tree t;
    t.root.MoveTo(50, 60);
    ExpectAt(t.grand, 80, 60, 0, "moved with the root");
    t.root.Zoom(2, 2);
    ExpectAt(t.child, 90, 60, 0, "spread by the zoom");
    ExpectAt(t.grand, 100, 60, 0, "carried by the spread, not spread again");
    EXPECT_NEAR(t.grand.Sprite().Corner(3).X - t.grand.Sprite().Corner(0).X, 8.0f, 1e-4) << "own size kept";
    t.root.SetZoom(1, 1);
    ExpectAt(t.child, 50 + 20, 60, 0, "zoom undone");
  }
  {
    Tree t;
    t.child.SetAngleSelf(512);
    t.root.MoveLocal(0, 10);
    ExpectAt(t.grand, 130, 110, 0, "local move of an unturned root");
    t.root.RotateSelf(1024);
    t.root.MoveLocal(10, 0);  // now turned: local x points down the screen
    ExpectAt(t.root, 100, 120, 1024, "turned root moved along its own axis");
    ExpectAt(t.grand, 130, 120, 0, "subtree moved with it");
    EXPECT_EQ(t.child.Angle, 512);
  }
}

}  // namespace
