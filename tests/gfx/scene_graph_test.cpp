// The 3D scene graph: matrix conventions, bounds, ".sx" loading and its damage checks, the
// traversal's hiding and queueing, the transparent queue's order, the scene manager's screen
// mapping and the frame handles' lifetime.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/GraphicsDevice.h"
#include "gfx/scene/FrameManager.h"
#include "gfx/scene/PolyLine.h"
#include "gfx/scene/SXFrame.h"
#include "gfx/scene/SXMath.h"
#include "gfx/scene/SXMesh.h"
#include "gfx/scene/SXScene.h"
#include "gfx/scene/SceneManager.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/RecordingDevice.h"

namespace {

constexpr float kEps = 1e-4f;

struct TVertex {
  float pos[3], normal[3];
  uint32_t diffuse, specular;
  float uv[2];
};

// A ".sx" file: `signature`, the header counts as given, then the vertices and indices.
std::vector<uint8_t> SxFile(const char* signature, uint16_t vertexCount, uint16_t indexCount,
                            const std::vector<TVertex>& v, const std::vector<uint16_t>& idx, uint32_t fvf = 0,
                            uint32_t vertexSize = 0) {
  std::vector<uint8_t> out(256, 0);
  std::memcpy(out.data(), signature, 16);
  std::memcpy(out.data() + 16, &vertexCount, 2);
  std::memcpy(out.data() + 18, &indexCount, 2);
  std::memcpy(out.data() + 20, &fvf, 4);
  std::memcpy(out.data() + 24, &vertexSize, 4);
  const auto* vb = reinterpret_cast<const uint8_t*>(v.data());
  out.insert(out.end(), vb, vb + v.size() * sizeof(TVertex));
  const auto* ib = reinterpret_cast<const uint8_t*>(idx.data());
  out.insert(out.end(), ib, ib + idx.size() * 2);
  return out;
}

std::vector<TVertex> Triangle(float z = 0.0f) {
  return {TVertex{{-1, 0, z}, {0, 0, -1}, 0xFFFFFFFF, 0, {0, 0}}, TVertex{{0, 1, z}, {0, 0, -1}, 0xFFFFFFFF, 0, {1, 0}},
          TVertex{{1, 0, z}, {0, 0, -1}, 0xFFFFFFFF, 0, {1, 1}}};
}

std::shared_ptr<TSXMesh> TriangleMesh(TDGCarad* device = nullptr) {
  auto m = std::make_shared<TSXMesh>(device, "tri", "tri.index");
  m->SetData(ParseSXMesh(SxFile(kSXSignature00, 3, 3, Triangle(), {0, 1, 2}), "tri"));
  return m;
}

void ExpectNear(const TSXVector& a, const TSXVector& b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  EXPECT_NEAR(a.z, b.z, kEps);
}

}  // namespace

TEST(SceneMath, ConventionsTable) {
  struct Case {
    const char* what;
    TSXMatrix m;
    TSXVector in, out;
  };
  const Case cases[] = {
      // Row vectors: the position row moves points; rotations follow the stated rows.
      {"translation", sx::Translation(1, 2, 3), {1, 1, 1}, {2, 3, 4}},
      {"quarter turn about z takes x to y", sx::RotationZ(1024), {1, 0, 0}, {0, 1, 0}},
      {"quarter turn about x takes y to z", sx::RotationX(1024), {0, 1, 0}, {0, 0, 1}},
      {"quarter turn about y takes z to x", sx::RotationY(1024), {0, 0, 1}, {1, 0, 0}},
      {"a full turn is no turn", sx::RotationY(4096 + 512), {1, 0, 0}, sx::TransformPoint({1, 0, 0}, sx::RotationY(512))},
      // A followed by B is A x B: scale first, then move.
      {"scale then move", sx::Multiply(sx::Scaling(2, 2, 2), sx::Translation(1, 0, 0)), {1, 1, 1}, {3, 2, 2}},
      {"move then scale", sx::Multiply(sx::Translation(1, 0, 0), sx::Scaling(2, 2, 2)), {1, 1, 1}, {4, 2, 2}},
      {"inverse undoes", sx::Multiply(sx::Multiply(sx::RotationX(300), sx::Translation(4, 5, 6)),
                                      sx::Inverse(sx::Multiply(sx::RotationX(300), sx::Translation(4, 5, 6)))),
       {7, -2, 3}, {7, -2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(sx::TransformPoint(c.in, c.m), c.out);
  }
  // The 12-bit table: entry i is the angle i x pi / 2048.
  EXPECT_FLOAT_EQ(sx::Sin(1024), 1.0f);
  EXPECT_NEAR(sx::Cos(2048), -1.0f, 1e-7);
  EXPECT_NEAR(sx::Sin(512), std::sqrt(0.5f), 1e-6);
  EXPECT_EQ(sx::Sin(-1024), sx::Sin(3072));
}

TEST(SceneMath, PerspectiveMapsDepthToUnitRange) {
  const TSXMatrix p = sx::Perspective(true, 1.5707963f, 0.75f, 0.01f, 100.0f);
  float c[4];
  sx::TransformPoint4({0, 0, 0.01f}, p, c);
  EXPECT_NEAR(c[2] / c[3], 0.0f, 1e-5);
  sx::TransformPoint4({0, 0, 100.0f}, p, c);
  EXPECT_NEAR(c[2] / c[3], 1.0f, 1e-5);
  // A horizontal 90 degrees: the edge of the view at x = z; the vertical one is 4:3 narrower.
  sx::TransformPoint4({10, 7.5f, 10}, p, c);
  EXPECT_NEAR(c[0] / c[3], 1.0f, 1e-5);
  EXPECT_NEAR(c[1] / c[3], 1.0f, 1e-5);
}

TEST(SceneBounds, SpheresMerge) {
  TSXVector c{0, 0, 0};
  float r = 2.0f;
  MergeSpheres(c, r, {10, 0, 0}, 3.0f);
  EXPECT_FLOAT_EQ(r, 7.5f);
  ExpectNear(c, {5.5f, 0, 0});
  // One inside the other: the larger stays; an empty sphere changes nothing.
  TSXVector big{0, 0, 0};
  float rb = 10.0f;
  MergeSpheres(big, rb, {1, 0, 0}, 2.0f);
  EXPECT_FLOAT_EQ(rb, 10.0f);
  MergeSpheres(big, rb, {50, 0, 0}, -1.0f);
  EXPECT_FLOAT_EQ(rb, 10.0f);
}

TEST(SXMeshFile, ThreeVerticesMakeOneTriangle) {
  TSXMesh m(nullptr, "t", "t.index");
  m.SetData(ParseSXMesh(SxFile(kSXSignature00, 3, 3, Triangle(), {0, 1, 2}), "t.sx"));
  EXPECT_EQ(m.TriangleCount(), 1u);
  EXPECT_EQ(m.Data().VertexSize, 40u);
  ExpectNear(m.BoxMin(), {-1, 0, 0});
  ExpectNear(m.BoxMax(), {1, 1, 0});
  ExpectNear(m.SphereCentre(), {0, 0.5f, 0});
  EXPECT_NEAR(m.SphereRadius(), std::sqrt(5.0f) / 2.0f, kEps);
  // The capsule runs along x, one radius inside each end.
  EXPECT_NEAR(m.CapsuleRadius(), 0.5f, kEps);
  ExpectNear(m.CapsuleStart(), {-0.5f, 0.5f, 0});
  ExpectNear(m.CapsuleEnd(), {0.5f, 0.5f, 0});
}

TEST(SXMeshFile, DamagedFilesAreRejectedWithTheEntryNamed) {
  const auto tri = Triangle();
  std::vector<uint8_t> truncated = SxFile(kSXSignature00, 3, 3, tri, {0, 1, 2});
  truncated.resize(truncated.size() - 1);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"unknown signature", SxFile("Simplified_X01  ", 3, 3, tri, {0, 1, 2})},
      {"shorter than a signature", std::vector<uint8_t>(10, 'S')},
      {"index beyond the vertices", SxFile(kSXSignature00, 3, 3, tri, {0, 1, 65535})},
      {"indices cut short", truncated},
      {"more vertices than the file holds", SxFile(kSXSignature00, 60000, 3, tri, {0, 1, 2})},
      {"vertex size 8", SxFile(kSXSignature02, 3, 3, tri, {0, 1, 2}, 0x002, 8)},
      {"format disagrees with the size", SxFile(kSXSignature02, 3, 3, tri, {0, 1, 2}, 0x002, 40)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ParseSXMesh(c.bytes, "broken.sx");
      ADD_FAILURE() << "accepted";
    } catch (const ESXError& e) {
      EXPECT_NE(std::string(e.what()).find("broken.sx"), std::string::npos) << e.what();
    }
  }
  // The other signature with its own format and size reads the same triangle.
  const TSXMeshData d = ParseSXMesh(SxFile(kSXSignature02, 3, 3, tri, {0, 1, 2}, kSXFvf00, 40), "ok.sx");
  EXPECT_EQ(d.VertexCount, 3u);
}

TEST(SXMeshFile, WeldAndReorderKeepTheTriangles) {
  // A quad as two triangles with its shared corners written twice.
  std::vector<TVertex> v = Triangle();
  v.push_back(v[0]);
  v.push_back(v[2]);
  v.push_back(TVertex{{0, -1, 0}, {0, 0, -1}, 0xFFFFFFFF, 0, {0, 1}});
  TSXMesh m(nullptr, "q", "q.index");
  m.SetData(ParseSXMesh(SxFile(kSXSignature00, 6, 6, v, {0, 1, 2, 3, 4, 5}), "q.sx"));
  m.WeldVertices();
  EXPECT_EQ(m.VertexCount(), 4u);
  EXPECT_EQ(m.Data().Indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
  m.ReorderTriangles();
  EXPECT_EQ(m.TriangleCount(), 2u);
  // Colour and texture scrolls rewrite every vertex.
  m.SetColor(0x80604020u);
  m.ScrollUV(0.25f, -0.5f);
  uint32_t colour;
  float uv[2];
  std::memcpy(&colour, m.Data().Vertices.data() + 40 + 24, 4);
  std::memcpy(uv, m.Data().Vertices.data() + 40 + 32, 8);
  EXPECT_EQ(colour, 0x80604020u);
  EXPECT_FLOAT_EQ(uv[0], 1.25f);
  EXPECT_FLOAT_EQ(uv[1], -0.5f);
}

TEST(SceneTraversal, HiddenNodeHidesItsSubtree) {
  TSXScene scene(nullptr, "test", 640, 480);
  TSXFrame root, camera(&root), hidden(&root), child(&hidden), shown(&root);
  scene.Camera = &camera;
  auto mesh = TriangleMesh();
  for (TSXFrame* f : {&hidden, &child, &shown}) {
    f->Mesh = mesh;
    f->LocalMatrix = sx::Translation(0, 0, 5);
  }
  hidden.Kind = TSXFrameKind::Hidden;
  scene.Render(root);
  EXPECT_FALSE(child.VisibleLastTraversal);
  EXPECT_TRUE(shown.VisibleLastTraversal);
  EXPECT_EQ(scene.LastQueuedMeshes(), 1u);
  // Behind the camera: out of the frustum, not queued.
  shown.LocalMatrix = sx::Translation(0, 0, -5);
  scene.Render(root);
  EXPECT_EQ(scene.LastQueuedMeshes(), 0u);
}

TEST(SceneTraversal, TransparentMeshesDrawAfterOpaqueOnesFarthestFirst) {
  auto carad = std::make_unique<TDGCarad>(plat::gfx::CreateNullDevice());
  ASSERT_TRUE(carad->Loaded());
  TSXScene scene(carad.get(), "test", 640, 480);
  TSXFrame root, camera(&root), nearGlass(&root), farGlass(&root), wall(&root), midGlass(&root);
  scene.Camera = &camera;
  auto mesh = TriangleMesh(carad.get());
  const std::pair<TSXFrame*, float> placed[] = {{&nearGlass, 3}, {&farGlass, 9}, {&wall, 6}, {&midGlass, 5}};
  for (auto [f, z] : placed) {
    f->Mesh = mesh;
    f->LocalMatrix = sx::Translation(0, 0, z);
    f->RenderMode = 2;
  }
  wall.RenderMode = 0;
  scene.Render(root);
  const std::vector<const TSXFrame*> want{&wall, &farGlass, &midGlass, &nearGlass};
  EXPECT_EQ(scene.LastDrawOrder(), want);
}

TEST(SceneManagerScreen, WorldToScreenKnownPoints) {
  TSceneManager s(nullptr);
  struct Case {
    TSXVector p;
    int32_t x, y;
  };
  // 90 degrees across 640 pixels: at depth 10 a unit is 32 pixels across and down.
  const Case looking[] = {{{0, 0, 10}, 320, 240}, {{10, 0, 10}, 640, 240}, {{0, 7.5f, 10}, 320, 0},
                          {{-5, -3.75f, 10}, 160, 360}, {{0, 0, 1000}, 320, 240}};
  for (const Case& c : looking) {
    int32_t x, y;
    EXPECT_TRUE(s.WorldToScreen(c.p, x, y));
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  // The camera moved and turned a quarter to the right: +x is straight ahead.
  s.SetCameraPosition(5, 0, 0);
  s.SetCameraAngles(0, 1024, 0);
  int32_t x, y;
  EXPECT_TRUE(s.WorldToScreen({15, 0, 0}, x, y));
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 240);
  // A point on the camera plane has no picture: the centre, and no undefined conversion.
  s.SetCameraAngles(0, 0, 0);
  s.SetCameraPosition(0, 0, 0);
  EXPECT_FALSE(s.WorldToScreen({3, 0, 0}, x, y));
  EXPECT_EQ(x, 320);
  // Screen to world at the calibrated depth comes back to the same pixel.
  const TSXVector w = s.ScreenToWorld(400, 100);
  EXPECT_NEAR(w.z, 10.0f, kEps);
  EXPECT_TRUE(s.WorldToScreen(w, x, y));
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 100);
}

TEST(FrameHandles, AnglesResetWhateverTheScale) {
  TSceneManager s(nullptr);
  TFrameManager f(s, false, true, true, 0, nullptr, TriangleMesh());
  f.SetPosition(1, 2, 3);
  const TSXMatrix start = f.Frame()->LocalMatrix;
  f.SetScale(3, 4, 5);
  f.SetAngles(1024, 0, 0);
  f.SetAngles(0, 0, 0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(f.Frame()->LocalMatrix.m[i][j], start.m[i][j], kEps);
  EXPECT_FLOAT_EQ(f.GetScaleX(), 3.0f);
}

TEST(FrameHandles, TextureSceneAndMainPictureStayApart) {
  TSceneManager s(nullptr);
  auto mesh = TriangleMesh();
  TFrameManager main(s, false, true, true, 0, nullptr, mesh), offscreen(s, true, true, true, 0, nullptr, mesh);
  main.SetPosition(0, 0, 5);
  offscreen.SetPosition(0, 0, 5);
  s.DrawMainScene();
  EXPECT_TRUE(main.WasVisible());
  EXPECT_FALSE(offscreen.WasVisible());
  s.DrawTextureScene();
  EXPECT_TRUE(offscreen.WasVisible());
  EXPECT_EQ(s.Scene().LastDrawOrder().size(), 1u);
  EXPECT_EQ(s.Scene().LastDrawOrder()[0], offscreen.Frame());
}

TEST(FrameHandles, AHiddenMainSceneIsWalkedAndCountedButNotDrawn) {
  TDGCarad carad(plat::gfx::CreateRecordingDevice());
  ASSERT_TRUE(carad.Loaded(640, 480));
  TSceneManager s(&carad, 640, 480);
  auto mesh = TriangleMesh();
  TFrameManager main(s, false, true, true, 0, nullptr, mesh);
  main.SetPosition(0, 0, 5);
  int sent = 0;  // meshes sent to the device
  main.Frame()->DrawFunction = [&](TSXFrame&) { ++sent; };
  auto draws = [&] { return std::exchange(sent, 0); };
  s.DrawMainScene(true);
  EXPECT_EQ(draws(), 0);
  EXPECT_TRUE(s.MainSceneDrew()) << "it would have drawn: the backdrop choice stays as when drawn";
  EXPECT_TRUE(main.WasVisible());
  s.DrawMainScene(false);
  EXPECT_GT(draws(), 0);
  EXPECT_TRUE(s.MainSceneDrew());
  // Out of sight, hidden or not, it draws nothing.
  main.SetPosition(0, 0, -50);
  s.DrawMainScene(true);
  EXPECT_FALSE(s.MainSceneDrew());
}

TEST(FrameHandles, ColourIsSharedByEveryUserOfTheMesh) {
  TSceneManager s(nullptr);
  auto mesh = TriangleMesh();
  TFrameManager a(s, false, true, true, 0, nullptr, mesh), b(s, false, true, true, 0, nullptr, mesh);
  a.SetColor(128, 96, 96, 96);
  uint32_t colour;
  std::memcpy(&colour, b.Mesh()->Data().Vertices.data() + 24, 4);
  EXPECT_EQ(colour, 0x80606060u);
}

TEST(FrameHandles, FreeingTwiceOrOutOfOrderIsHarmless) {
  auto scene = std::make_unique<TSceneManager>(nullptr);
  auto parent = std::make_unique<TFrameManager>(*scene, false, true, true, 0, nullptr, TriangleMesh());
  TFrameManager child(*scene, false, true, true, 0, nullptr, TriangleMesh(), parent.get());
  parent->SetPosition(1, 0, 0);
  child.SetPosition(2, 0, 5);
  parent->Free();
  parent->Free();
  parent->Move(1, 1, 1);  // used after being freed: nothing happens
  EXPECT_FALSE(parent->WasVisible());
  parent.reset();
  // The child stays where it was, under the root, hidden.
  ASSERT_TRUE(child.Alive());
  EXPECT_EQ(child.Frame()->Parent(), &scene->Root());
  EXPECT_EQ(child.Frame()->Kind, TSXFrameKind::Hidden);
  ExpectNear(child.Frame()->GetPosition(nullptr), {2, 0, 5});
  child.Move(1, 0, 0);
  scene.reset();  // the handle outlives its scene manager
  child.Move(1, 0, 0);
  child.Free();
}

TEST(PolyLines, RibbonFacesTheCamera) {
  TSceneManager s(nullptr);
  TPolyLine line(s, 1, {0, 0, 1, 1}, nullptr, 2.0f, 2);
  line.SetPoint(0, {-1, 0, 10});
  line.SetPoint(1, {0, 0, 10});
  line.SetPoint(2, {1, 0, 10});
  line.SetTaper(0.5f);
  line.Rebuild();
  // Seen from the origin down +z, a ribbon along x spreads in y: half-width 1, then 0.5.
  float p[3];
  std::memcpy(p, line.Mesh().Data().Vertices.data(), 12);
  EXPECT_NEAR(std::fabs(p[1]), 1.0f, kEps);
  std::memcpy(p, line.Mesh().Data().Vertices.data() + 40, 12);
  EXPECT_NEAR(std::fabs(p[1]), 0.5f, kEps);
  EXPECT_NEAR(p[2], 10.0f, kEps);
}
