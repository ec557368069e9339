// The title's 3D scene from the built map archive on the OpenGL device: the lists, meshes,
// textures and stage map load through the real loaders, the camera flies along the map's
// path, and the picture changes as it goes. With VL_PREVIEW_DIR set, the three frames (a
// second of play apart) are saved there as title-scene-<n>.bmp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "fixtures/GlScratch.h"
#include "platform/image/Bmp.h"
#include "platform/sys/Fs.h"
#include "gfx/scene/SceneManager.h"
#include "platform/gfx/PixelFormat.h"
#include "world/Background3D.h"

using namespace plat::gfx;

TEST(TitleSceneGl, CameraFliesAlongThePathOverTheMapScenery) {
  TGlScratch scratch("title3d", {"map.BIN"});
  if (!scratch.Skip.empty()) GTEST_SKIP() << scratch.Skip;
  worldtest::Fixture f;
  TDGCarad& carad = *scratch.Device;
  TSceneManager scene(&carad, 640, 480);
  TBG3DManager bg(f.W(), scene, &carad, scratch.Dir.string());
  std::string error;
  ASSERT_TRUE(bg.LoadStageMap("stage100.stg", &error)) << error;
  Device& d = *carad.D3DDevice();
  std::vector<TSXVector> cameras;
  std::set<uint32_t> colours;
  for (int n = 0; n < 3; ++n) {
    // A second of play: 60 updates of 5 scrolled units.
    bg.Update(1 + n * 300);
    cameras.push_back(scene.GetCameraPosition());
    bg.PrepareFrame();
    d.BeginScene();
    scene.ClearFrame();
    scene.DrawMainScene();
    scene.DrawTextureScene();
    d.EndScene();
    SurfacePtr bb = carad.GetBackBuffer(0), sys;
    ASSERT_EQ(d.CreateOffscreenPlainSurface(bb->Width(), bb->Height(), bb->Format(), D3DPOOL_SYSTEMMEM, &sys), D3D_OK);
    ASSERT_EQ(d.GetRenderTargetData(bb, sys), D3D_OK);
    std::vector<uint32_t> px(static_cast<size_t>(bb->Width()) * bb->Height());
    const uint32_t bpp = BytesPerPixel(bb->Format());
    for (uint32_t y = 0; y < bb->Height(); ++y)
      for (uint32_t x = 0; x < bb->Width(); ++x)
        px[y * bb->Width() + x] = UnpackArgb(bb->Format(), sys->Pixels().data() + y * sys->Pitch() + x * bpp);
    for (size_t i = 0; i < px.size(); i += 97) colours.insert(px[i] & 0xFFFFFFu);
    if (const char* dir = std::getenv("VL_PREVIEW_DIR")) {
      const auto bmp = plat::image::WriteBmp24({static_cast<int>(bb->Width()), static_cast<int>(bb->Height()), px});
      plat::WriteFileAtomic(std::string(dir) + "/title-scene-" + std::to_string(n) + ".bmp", bmp.data(), bmp.size());
    }
  }
  EXPECT_GT(colours.size(), 20u) << "the scenery draws more than a cleared screen";
  EXPECT_NE(cameras[0].x, cameras[2].x) << "the camera moves along its path";
  int spawned = 0;
  for (const FrameData& e : bg.Map().Elements) spawned += e.Spawned;
  EXPECT_GT(spawned, 0);
}
