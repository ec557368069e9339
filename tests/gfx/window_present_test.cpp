// Presenting into a window whose size is asked at every frame: the picture keeps 4:3 with
// black bars at any size the window reports, and follows a size change at the next frame.
// The window is an EGL pbuffer of each size in turn on one software context; skips where
// none can be made.
#include <epoxy/egl.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/GraphicsDevice.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/GlDevice.h"

using namespace plat::gfx;

namespace {

struct LetterboxCase {
  const char* name;
  int w, h;          // the drawable size the window reports
  int x, y, pw, ph;  // where the picture must land, from the top left (an odd row left over
                     // goes to the top bar)
};

TEST(WindowPresent, PictureFitsEachReportedDrawableSizeAtFourToThree) {
  std::string error;
  auto context = plat::gl::CreateSurfacelessContext(&error);
  if (!context) GTEST_SKIP() << "no surfaceless OpenGL context: " << error;
  const EGLDisplay display = eglGetCurrentDisplay();
  const EGLContext eglContext = eglGetCurrentContext();
  EGLint configId = 0, count = 0;
  EGLConfig config = nullptr;
  ASSERT_TRUE(eglQueryContext(display, eglContext, EGL_CONFIG_ID, &configId));
  const EGLint pick[] = {EGL_CONFIG_ID, configId, EGL_NONE};
  ASSERT_TRUE(eglChooseConfig(display, pick, &config, 1, &count) && count == 1);

  int drawW = 0, drawH = 0;
  GlDeviceOptions o;
  o.drawableSize = [&](int& w, int& h) {
    w = drawW;
    h = drawH;
  };
  o.warmUp = false;
  o.context = std::move(context);
  auto device = CreateGlDevice(std::move(o));
  ASSERT_TRUE(device);
  TDGCarad carad(std::move(device));
  ASSERT_TRUE(carad.Loaded(640, 480));
  Device& d = *carad.D3DDevice();

  // One device through every size in turn: each row is a size change from the one before.
  const LetterboxCase cases[] = {
      {"the mode's own size", 640, 480, 0, 0, 640, 480},
      {"a 1280 x 1024 desktop: bars above and below", 1280, 1024, 0, 32, 1280, 960},
      {"odd size", 1001, 767, 0, 9, 1001, 750},
      {"very wide", 1600, 300, 600, 0, 400, 300},
      {"very tall", 300, 1600, 0, 688, 300, 225},
      {"one pixel off 4:3", 641, 480, 0, 0, 640, 480},
      {"back to a smaller 4:3 window", 320, 240, 0, 0, 320, 240},
      {"a single pixel: too small for any picture", 1, 1, 0, 0, 0, 0},
  };
  for (const LetterboxCase& c : cases) {
    SCOPED_TRACE(c.name);
    const EGLint size[] = {EGL_WIDTH, c.w, EGL_HEIGHT, c.h, EGL_NONE};
    const EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    ASSERT_NE(surface, EGL_NO_SURFACE);
    ASSERT_TRUE(eglMakeCurrent(display, surface, surface, eglContext));
    drawW = c.w;
    drawH = c.h;
    ASSERT_EQ(d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0), D3D_OK);
    ASSERT_EQ(d.Present(), D3D_OK);

    std::vector<uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, c.w, c.h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Red inside the picture, black outside, read from the top left.
    auto red = [&](int x, int y) {
      const uint8_t* p = &rgba[(static_cast<size_t>(c.h - 1 - y) * c.w + x) * 4];
      return p[0] > 200 && p[1] < 50 && p[2] < 50;
    };
    auto black = [&](int x, int y) {
      const uint8_t* p = &rgba[(static_cast<size_t>(c.h - 1 - y) * c.w + x) * 4];
      return p[0] < 10 && p[1] < 10 && p[2] < 10;
    };
    if (c.pw == 0) {
      EXPECT_TRUE(black(0, 0));
    } else {
      const int x1 = c.x + c.pw - 1, y1 = c.y + c.ph - 1, mx = c.x + c.pw / 2, my = c.y + c.ph / 2;
      EXPECT_TRUE(red(c.x, my) && red(x1, my) && red(mx, c.y) && red(mx, y1)) << "picture edges";
      if (c.x > 0) {
        EXPECT_TRUE(black(c.x - 1, my) && black(x1 + 1, my)) << "side bars";
      }
      if (c.y > 0) {
        EXPECT_TRUE(black(mx, c.y - 1) && black(mx, y1 + 1)) << "top and bottom bars";
      }
    }
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, eglContext);
    eglDestroySurface(display, surface);
  }
}

}  // namespace
