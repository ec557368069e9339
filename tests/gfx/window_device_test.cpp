// The device on the real game window (SDL, its own GL context): the picture reaches the
// window's surface and mode changes resize the back buffer. Skips where no SDL window with
// OpenGL can be opened.
#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/WindowDevice.h"
#include "platform/Platform.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gl/GlContext.h"

using namespace plat::gfx;

TEST(WindowDevice, DrawsThroughTheGameWindowAndFollowsModeChanges) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keep an existing choice
  // The window's own display unloads the GL driver when SDL shuts down, which leaves the
  // driver's small allocations behind for the leak checker. A surfaceless display that stays
  // open for the rest of the process keeps the driver loaded.
  static auto keepDriverLoaded = plat::gl::CreateSurfacelessContext(nullptr);
  plat::Platform platform;
  std::string error;
  if (!plat::CreateDesktop(platform, "device test", error)) GTEST_SKIP() << "no SDL window: " << error;
  auto carad = CreateWindowDevice(*platform.window, &error);
  if (!carad) GTEST_SKIP() << error;
  ASSERT_TRUE(carad->Loaded());
  EXPECT_EQ(carad->Width(), platform.window->ClientWidth());

  TDGTexture tex(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "card");
  ASSERT_TRUE(tex.SetSize(4, 4));
  tex.FillRect(nullptr, 0xFF20C040, false);
  DrawDiagnosticFrame(*carad, &tex, 10, 10, 4, 0xFF000000);

  SurfacePtr bb = carad->GetBackBuffer(0), sys;
  Device& d = *carad->D3DDevice();
  ASSERT_EQ(d.CreateOffscreenPlainSurface(bb->Width(), bb->Height(), bb->Format(), D3DPOOL_SYSTEMMEM, &sys), D3D_OK);
  ASSERT_EQ(d.GetRenderTargetData(bb, sys), D3D_OK);
  const float sx = static_cast<float>(bb->Width()) / 640.0f;
  const uint32_t x = static_cast<uint32_t>(12 * sx), y = static_cast<uint32_t>(12 * sx);
  EXPECT_EQ(UnpackArgb(bb->Format(), sys->Pixels().data() + y * sys->Pitch() + x * 4) & 0xFFFFFF, 0x20C040u);

  ASSERT_TRUE(carad->SetWindowMode(320, 240));
  EXPECT_EQ(carad->Width(), 320);
  EXPECT_EQ(platform.window->ClientWidth(), 320);
  EXPECT_TRUE(tex.Texture());
  DrawDiagnosticFrame(*carad, &tex, 10, 10, 4, 0xFF000000);
  EXPECT_EQ(d.TestCooperativeLevel(), D3D_OK);
}
