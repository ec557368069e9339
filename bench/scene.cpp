// The 3D scene's costs: the scene graph alone (a traversal of 500 mesh frames with their
// world matrices and frustum tests, no device), and the title's sea scene drawn on the
// software rasterizer at 640 x 480 (the sea under fog, the sea floor and the dawn-cloud
// sheet, cleared and presented), beside the plain clear-and-present cost of the same device.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gfx/GraphicsDevice.h"
#include "gfx/scene/FrameManager.h"
#include "gfx/scene/SXMesh.h"
#include "gfx/scene/SceneManager.h"
#include "fixtures/GridPlane.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gl/GlDevice.h"

using namespace plat::gfx;

namespace {

using fixtures::GridPlane;

void BM_SceneGraph500Frames(benchmark::State& state) {
  // The scene manager has no device here, so only the traversal, matrices and frustum tests run.
  TSceneManager scene(nullptr);
  // One 4-subdivision grid mesh, shared by all 500 frames.
  auto mesh = std::make_shared<TSXMesh>(nullptr, "grid", "grid.index");
  mesh->SetData(GridPlane(4, 1));
  std::vector<std::unique_ptr<TFrameManager>> frames;
  for (int i = 0; i < 500; ++i) {
    // One frame in three is created with mode 2, the rest with 0.
    frames.push_back(std::make_unique<TFrameManager>(scene, false, true, true, i % 3 == 0 ? 2 : 0, nullptr, mesh));
    frames.back()->SetScale(2, 1, 2);
    frames.back()->SetAngles(i * 37, i * 11, 0);
    // Laid out as 25 columns by 20 rows: x from -12 to 12, y from 0 to 9.5 in steps of 0.5, and z
    // cycling from 5 to 11.
    frames.back()->SetPosition(static_cast<float>(i % 25) - 12.0f, static_cast<float>(i / 25) * 0.5f, 5.0f + (i % 7));
  }
  int32_t t = 0;
  for (auto _ : state) {
    // The camera shifts by up to 0.99 and turns through 64 angle steps, so successive iterations
    // test the frames against changing views.
    scene.SetCameraPosition(static_cast<float>(t % 100) * 0.01f, 0, 0);
    scene.SetCameraAngles(0, t % 64, 0);
    scene.DrawMainScene();
    ++t;
  }
  // A fixed count, reported so the per-frame cost can be read off the time.
  state.counters["frames"] = 500;
}
BENCHMARK(BM_SceneGraph500Frames)->Unit(benchmark::kMillisecond);

struct TSeaScene {
  std::unique_ptr<TDGCarad> carad;
  std::unique_ptr<TSceneManager> scene;
  std::unique_ptr<TDGTexture> texture;
  std::vector<std::unique_ptr<TFrameManager>> frames;
};

// With withMeshes false, the device, fog and texture are made but no frames are added. Drawing
// then measures only the clear, the empty scene and the present.
bool MakeSea(TSeaScene& s, benchmark::State& state, bool withMeshes) {
  std::string error;
  auto dev = CreateHeadlessGlDevice(640, 480, &error);
  if (!dev) {
    state.SkipWithError(("no OpenGL: " + error).c_str());
    return false;
  }
  s.carad = std::make_unique<TDGCarad>(std::move(dev));
  if (!s.carad->Loaded(640, 480)) {
    state.SkipWithError("device creation failed");
    return false;
  }
  s.scene = std::make_unique<TSceneManager>(s.carad.get(), 640, 480);
  // Fog colour, then start and end distances of 5 and 20.
  s.scene->SetFogParams(0xFF9F4242u, 5.0f, 20.0f);
  s.texture = std::make_unique<TDGTexture>(*s.carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "sea");
  s.texture->SetSize(256, 256);
  int32_t pitch;
  uint8_t* bits;
  s.texture->LockRect(0, nullptr, 0, pitch, bits);
  // A red and green gradient with alpha 0xC0 and blue 0x80, shared by every sea frame.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      PackArgb(D3DFMT_A8R8G8B8, bits + y * pitch + x * 4,
               0xC0000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | 0x80u);
  s.texture->UnlockRect();
  if (!withMeshes) return true;
  auto plane = [&](int n) {
    auto m = std::make_shared<TSXMesh>(s.carad.get(), "plane", "plane.index");
    m->SetData(GridPlane(n, 8));
    return m;
  };
  // Three grid meshes of 32, 8 and 16 subdivisions. The floor mesh serves three frames.
  auto sea = plane(32), floor = plane(8), cloud = plane(16);
  auto add = [&](std::shared_ptr<TSXMesh> m, int32_t mode, float sx, float sy, float sz, float x, float y, float z) {
    s.frames.push_back(std::make_unique<TFrameManager>(*s.scene, false, false, false, mode, s.texture.get(), m));
    s.frames.back()->SetScale(sx, sy, sz);
    s.frames.back()->SetPosition(x, y, z);
    return s.frames.back().get();
  };
  // The sea is created with mode 4 and moved under the fog layer root; it is the first frame,
  // which DrawSea relies on.
  add(sea, 4, 10, 1, 4, 0, -0.8f, 3)->MoveUnder(s.scene->FogLayerRoot());
  add(floor, 0, 5, 1, 16, 0, -0.81f, 14);
  add(floor, 0, 9, 1, 16, -14, -0.81f, 14);
  add(floor, 0, 9, 1, 16, 14, -0.81f, 14);
  // A large sheet far along z (800), tilted by SetAngles.
  TFrameManager* sheet = add(cloud, 2, 100, 150, 20, 0, -150, 800);
  sheet->SetAngles(3176, 0, 0);
  return true;
}

// Order per draw: begin the scene, move the camera and the sea, clear, draw the main and texture
// scenes, end, present, and finish so the rasterizer's work is inside the timing.
void DrawSea(TSeaScene& s, int32_t t) {
  Device& d = *s.carad->D3DDevice();
  d.BeginScene();
  s.scene->SetCameraPosition(static_cast<float>(t) * 0.02f, 0.3f, 0);
  // frames[0] is the sea. It moves in x by the same 0.02 per draw as the camera, keeping the same
  // offset from it. An empty scene (argument 0) skips this step.
  s.frames.empty() ? void() : s.frames[0]->SetPosition(static_cast<float>(t) * 0.02f, -0.8f, 3);
  s.scene->ClearFrame();
  s.scene->DrawMainScene();
  s.scene->DrawTextureScene();
  d.EndScene();
  d.Present();
  glFinish();
}

void BM_SeaScene640(benchmark::State& state) {
  TSeaScene s;
  if (!MakeSea(s, state, state.range(0) != 0)) return;
  int32_t t = 0;
  // One untimed draw first. t keeps counting, so the timed draws continue the motion.
  DrawSea(s, t++);  // first use
  for (auto _ : state) DrawSea(s, t++);
}
// Argument 0: clear, empty scene and present only (the plain fill of the device); 1: the sea.
BENCHMARK(BM_SeaScene640)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
