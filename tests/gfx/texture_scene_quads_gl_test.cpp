// The off-screen 3D picture on the OpenGL device when all it holds is quads queued by the
// objects' drawing (the rain lens's drops): it is drawn anew every frame, so last frame's
// quads never stay in it. Skips cleanly where no surfaceless EGL context can be made.
#include <gtest/gtest.h>

#include <memory>

#include "gfx/GraphicsDevice.h"
#include "gfx/Texture.h"
#include "gfx/scene/SceneManager.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gl/GlDevice.h"

using namespace plat::gfx;

namespace {

constexpr int32_t kAdditive = 1;

// The target's pixel at (x, y) of the target.
uint32_t TargetPixel(TDGCarad& carad, TDGTexture& target, uint32_t x, uint32_t y) {
  Device& d = *carad.D3DDevice();
  SurfacePtr rt = target.Texture()->GetSurfaceLevel(0), sys;
  if (d.CreateOffscreenPlainSurface(rt->Width(), rt->Height(), rt->Format(), D3DPOOL_SYSTEMMEM, &sys) != D3D_OK ||
      d.GetRenderTargetData(rt, sys) != D3D_OK)
    return 0xDEADBEEFu;
  return UnpackArgb(rt->Format(), sys->Pixels().data() + y * sys->Pitch() + x * BytesPerPixel(rt->Format()));
}

}  // namespace

TEST(TextureSceneGl, QueuedQuadsAreDrawnAnewEveryFrame) {
  constexpr int kW = 160, kH = 120;
  std::string error;
  auto dev = CreateHeadlessGlDevice(kW, kH, &error);
  if (!dev) GTEST_SKIP() << "no OpenGL here: " << error;
  TDGCarad carad(std::move(dev));
  ASSERT_TRUE(carad.Loaded(kW, kH));
  TSceneManager scene(&carad, kW, kH);
  TDGTexture* target = scene.GetTextureSceneTexture();
  ASSERT_NE(target, nullptr);
  const uint32_t w = target->Width(), h = target->Height();
  Device& d = *carad.D3DDevice();
  // Frame by frame a white quad over the left half of the screen, then over the right half.
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    const bool left = frame % 2 == 0;
    d.BeginScene();
    scene.ClearFrame();
    scene.DrawMainScene();
    scene.AddTextureSceneQuad(left ? 0.0f : 320.0f, 0.0f, kAdditive, nullptr, 255, {}, 320.0f, 480.0f);
    scene.DrawTextureScene();
    d.EndScene();
    const uint32_t l = TargetPixel(carad, *target, w / 4, h / 2), r = TargetPixel(carad, *target, 3 * w / 4, h / 2);
    EXPECT_EQ(l & 0xFFFFFFu, left ? 0xFFFFFFu : 0u);
    EXPECT_EQ(r & 0xFFFFFFu, left ? 0u : 0xFFFFFFu);
  }
  // A frame with nothing queued leaves the target clear.
  d.BeginScene();
  scene.ClearFrame();
  scene.DrawMainScene();
  scene.DrawTextureScene();
  d.EndScene();
  EXPECT_EQ(TargetPixel(carad, *target, w / 4, h / 2) & 0xFFFFFFu, 0u);
  EXPECT_EQ(TargetPixel(carad, *target, 3 * w / 4, h / 2) & 0xFFFFFFu, 0u);
}
