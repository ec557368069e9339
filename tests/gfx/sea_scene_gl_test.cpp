// The 3D scene drawn on the OpenGL device: a small sea scene (a multiplied sea plane under
// fog, an opaque floor, an alpha-blended sheet) against its golden picture. Skips cleanly
// where no surfaceless EGL context can be made.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/GoldenPng.h"
#include "fixtures/GridPlane.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/scene/FrameManager.h"
#include "gfx/scene/SXMesh.h"
#include "gfx/scene/SceneManager.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gl/GlDevice.h"

using namespace plat::gfx;

// Builds one frame of the scene from three frame handles that share one grid-plane mesh and one
// texture, then reads the back buffer back and compares it pixel for pixel with the stored
// picture.
TEST(SeaSceneGl, MatchesTheGoldenPicture) {
  constexpr int kW = 160, kH = 120;
  std::string error;
  auto dev = CreateHeadlessGlDevice(kW, kH, &error);
  // Without a headless context the test is skipped, with the device's reason, rather than failed.
  if (!dev) GTEST_SKIP() << "no OpenGL here: " << error;
  TDGCarad carad(std::move(dev));
  ASSERT_TRUE(carad.Loaded(kW, kH));
  TSceneManager scene(&carad, kW, kH);
  TDGTexture waves(carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "waves");
  ASSERT_TRUE(waves.SetSize(8, 8));
  int32_t pitch;
  uint8_t* bits;
  ASSERT_TRUE(waves.LockRect(0, nullptr, 0, pitch, bits));
  // The texels form two-by-two checks: texel (2,0) gives (1 + 0) & 1 = 1 and takes the first
  // colour, while texel (0,0) takes the second; both colours carry alpha 0xC0, and rows are
  // reached through the pitch the lock returned.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      PackArgb(D3DFMT_A8R8G8B8, bits + y * pitch + x * 4, ((x / 2 + y / 2) & 1) ? 0xC060A0E0u : 0xC0F0C080u);
  waves.UnlockRect();
  auto plane = std::make_shared<TSXMesh>(&carad, "plane", "plane.index");
  plane->SetData(fixtures::GridPlane(8, 2));
  scene.SetFogParams(0xFF9F4242u, 2.0f, 12.0f);
  scene.SetCameraPosition(0, 0.5f, 0);
  scene.SetCameraAngles(64, 0, 0);
  TFrameManager floor(scene, false, false, false, 0, &waves, plane);
  floor.SetScale(12, 1, 24);
  floor.SetPosition(0, -0.81f, 12);
  TFrameManager sea(scene, false, false, false, 4, &waves, plane);
  sea.MoveUnder(scene.FogLayerRoot());
  sea.SetScale(10, 1, 20);
  sea.SetPosition(0, -0.8f, 10);
  TFrameManager sheet(scene, false, false, false, 2, &waves, plane);
  sheet.SetScale(4, 1, 2);
  // 3176 of the 4096 steps in a full turn is about 279 degrees.
  sheet.SetAngles(3176, 0, 0);
  sheet.SetPosition(1, 1, 6);

  Device& d = *carad.D3DDevice();
  // Clearing and both scene passes sit between BeginScene and EndScene; the texture pass still
  // runs, though none of these three frames was created for it.
  d.BeginScene();
  scene.ClearFrame();
  scene.DrawMainScene();
  scene.DrawTextureScene();
  d.EndScene();
  EXPECT_TRUE(floor.WasVisible());
  EXPECT_TRUE(sea.WasVisible());
  EXPECT_TRUE(sheet.WasVisible());

  // The back buffer is copied into a system-memory surface of the same size and format, and each
  // pixel is unpacked using that format's byte size and the copy's pitch.
  SurfacePtr bb = carad.GetBackBuffer(0), sys;
  ASSERT_EQ(d.CreateOffscreenPlainSurface(bb->Width(), bb->Height(), bb->Format(), D3DPOOL_SYSTEMMEM, &sys), D3D_OK);
  ASSERT_EQ(d.GetRenderTargetData(bb, sys), D3D_OK);
  std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
  const uint32_t bpp = BytesPerPixel(bb->Format());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      px[static_cast<size_t>(y) * kW + x] = UnpackArgb(bb->Format(), sys->Pixels().data() + y * sys->Pitch() + x * bpp);
  ExpectMatchesGolden(px, kW, kH, std::string(VL_SOURCE_DIR) + "/tests/gfx/golden/sea_scene.png",
                      "sea_scene_actual.png");
}
