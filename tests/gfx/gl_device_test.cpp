// The OpenGL device on a real (surfaceless, software) context: pixel alignment, blending,
// the 16-bit screenshot rule, window scaling, and textures surviving resets and mode changes.
// Skips cleanly where no surfaceless EGL context can be made.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <tuple>

#include "BmpFixtures.h"
#include "fixtures/GoldenPng.h"
#include "fixtures/ReadTarget.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/WindowDevice.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gl/GlDevice.h"

using namespace plat::gfx;

namespace {

// Field order follows kSpriteFvf: a position already in pixels with rhw, then diffuse, then
// specular, then two uv pairs; if the order differs from the flags, the device reads the wrong
// bytes.
struct SpriteVertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v, u2, v2;
};
// TEX2 gives the second uv pair, which stage 2 of the distortion test reads through TEXCOORDINDEX
// 1.
constexpr uint32_t kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;

// Draws an axis-aligned quad as two triangles with one colour and a uv rectangle; the defaults map
// the whole texture once. A failed ASSERT here only returns from this helper, and the test goes
// on.
void DrawQuad(Device& d, float x1, float y1, float x2, float y2, uint32_t color, float u1 = 0, float v1 = 0,
              float u2 = 1, float v2 = 1) {
  const SpriteVertex tl{x1, y1, 1, 1, color, 0, u1, v1, 0, 0}, tr{x2, y1, 1, 1, color, 0, u2, v1, 0, 0},
      bl{x1, y2, 1, 1, color, 0, u1, v2, 0, 0}, br{x2, y2, 1, 1, color, 0, u2, v2, 0, 0};
  // tl-tr-bl and tr-bl-br wind in opposite directions on screen, so the quad shows fully only with
  // culling off, as ModulateStage sets it.
  const SpriteVertex v[6] = {tl, tr, bl, tr, bl, br};
  d.SetFVF(kSpriteFvf);
  ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v, sizeof(SpriteVertex)), D3D_OK);
}

// The sprite pass's stage-0 set-up: texture times diffuse, colour and alpha.
void ModulateStage(Device& d) {
  d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // Lighting is off so the vertex colour is used as given, culling is off for DrawQuad's opposite
  // windings, and depth is off so repeated draws at z = 1 all land.
  d.SetRenderState(D3DRS_LIGHTING, 0);
  d.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d.SetRenderState(D3DRS_ZENABLE, 0);
}

// Magnification and minification get the same filter, so a quad that is stretched or shrunk uses
// the one filter the test asked for.
void SetFilter(Device& d, uint32_t f) {
  d.SetSamplerState(0, D3DSAMP_MAGFILTER, f);
  d.SetSamplerState(0, D3DSAMP_MINFILTER, f);
}

void SetBlend(Device& d, uint32_t src, uint32_t dst) {
  d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  d.SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  d.SetRenderState(D3DRS_SRCBLEND, src);
  d.SetRenderState(D3DRS_DESTBLEND, dst);
}

// Writes level 0 row by row through the locked pitch; px is indexed by ActualWidth, so it must
// hold ActualWidth × ActualHeight ARGB values, top row first.
void Fill(TDGTexture& t, const std::vector<uint32_t>& px) {
  int32_t pitch;
  uint8_t* bits;
  ASSERT_TRUE(t.LockRect(0, nullptr, 0, pitch, bits));
  for (uint32_t y = 0; y < t.ActualHeight(); ++y)
    for (uint32_t x = 0; x < t.ActualWidth(); ++x)
      PackArgb(t.Format(), bits + y * pitch + x * BytesPerPixel(t.Format()), px[y * t.ActualWidth() + x]);
  t.UnlockRect();
}

// Each test gets a fresh headless GL device with a 128×96 window and a 64×48 back buffer, so
// render state never carries over from one test to the next.
class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto dev = CreateHeadlessGlDevice(128, 96, &error);
    // GTEST_SKIP inside SetUp also skips the test body, so no test runs with a null carad.
    if (!dev) GTEST_SKIP() << "no surfaceless OpenGL context: " << error;
    carad = std::make_unique<TDGCarad>(std::move(dev));
    // The 64×48 back buffer is why the pixel indices below use y * 64 + x, except where a mode
    // change alters the size.
    ASSERT_TRUE(carad->Loaded(64, 48));
  }

  Device& D() { return *carad->D3DDevice(); }

  // The back buffer as ARGB, row 0 at the top.
  std::vector<uint32_t> ReadBack() { return ReadTargetArgb(D(), carad->GetBackBuffer(0)); }

  std::unique_ptr<TDGCarad> carad;
};

TEST_F(GlDeviceTest, QuadsFollowTheHalfPixelAlignmentRule) {
  // A 4-texel strip drawn over pixels 0..3: pixel centres sit on texel edges, so linear
  // filtering blends each texel with its left neighbour (wrapping), point picks the texel.
  TDGTexture strip(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "strip");
  // With four texels over four pixels, each pixel maps to exactly one texel width.
  ASSERT_TRUE(strip.SetSize(4, 1));
  Fill(strip, {0xFF000000, 0xFF505050, 0xFFA0A0A0, 0xFFF0F0F0});
  struct Case {
    uint32_t filter;
    uint32_t expected[4];
  };
  // Pixel x has its centre at u = x/4, which is the left edge of texel x. Linear takes half of
  // texel x−1 and half of texel x: pixel 0 mixes 240 (wrapped) and 0 to give 120, and pixel 1
  // mixes 0 and 80 to give 40. Point takes texel x itself: 0, 80, 160, 240.
  for (const Case c : {Case{D3DTEXF_LINEAR, {120, 40, 120, 200}}, Case{D3DTEXF_POINT, {0, 80, 160, 240}}}) {
    D().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    ModulateStage(D());
    D().SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    SetFilter(D(), c.filter);
    D().SetTexture(0, strip.Texture());
    DrawQuad(D(), 0, 0, 4, 4, 0xFFFFFFFF);
    const auto px = ReadBack();
    for (int x = 0; x < 4; ++x) {
      EXPECT_NEAR(static_cast<int>(px[x] & 255), static_cast<int>(c.expected[x]), 1) << "filter " << c.filter << " x " << x;
      // Row 3 matches row 0, so the values do not change down the quad's four rows.
      EXPECT_NEAR(static_cast<int>(px[3 * 64 + x] & 255), static_cast<int>(c.expected[x]), 1);
    }
    EXPECT_EQ(px[4] & 0xFFFFFF, 0u);           // nothing right of the quad
    EXPECT_EQ(px[4 * 64] & 0xFFFFFF, 0u);      // nor below it
  }
}

// Golden image: a few textured, blended quads on a 64 x 48 back buffer.
TEST_F(GlDeviceTest, BlendedQuadsMatchTheGoldenImage) {
  // An 8×8 texture of 2×2 cells alternating between translucent (alpha 0x80) and opaque texels, so
  // the first pass mixes with the background in half of its cells.
  TDGTexture checker(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "checker");
  ASSERT_TRUE(checker.SetSize(8, 8));
  std::vector<uint32_t> cells;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) cells.push_back(((x / 2 + y / 2) & 1) ? 0x80FFFF00 : 0xFFE02020);
  Fill(checker, cells);
  TDGTexture ramp(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "ramp");
  ASSERT_TRUE(ramp.SetSize(4, 1));
  Fill(ramp, {0xFF000000, 0xFF505050, 0xFFA0A0A0, 0xFFF0F0F0});

  Device& d = D();
  d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1, 0);
  ModulateStage(d);
  // First pass is ordinary alpha over, second is additive with the diffuse alpha 0xC0 scaling the
  // ramp, and third multiplies the screen by an untextured colour.
  SetBlend(d, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  SetFilter(d, D3DTEXF_LINEAR);
  d.SetTexture(0, checker.Texture());
  DrawQuad(d, 4, 4, 36, 36, 0xFFFFFFFF);
  SetBlend(d, D3DBLEND_SRCALPHA, D3DBLEND_ONE);
  SetFilter(d, D3DTEXF_POINT);
  d.SetTexture(0, ramp.Texture());
  DrawQuad(d, 20, 12, 60, 44, 0xC0FFFFFF);
  SetBlend(d, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR);  // multiply
  // With no texture bound, the quad's colour is its diffuse alone, which the blend-formula test
  // also relies on.
  d.SetTexture(0, nullptr);
  DrawQuad(d, 30, 2, 50, 22, 0xFF80FF80);
  const auto px = ReadBack();

  ExpectMatchesGolden(px, 64, 48, std::string(VL_SOURCE_DIR) + "/tests/gfx/golden/gfx_blended_quads.png",
                      "gfx_blended_quads_actual.png");
}

// The back buffer is 16-bit, yet the saved file is 24-bit, as the bit count check below shows.
TEST_F(GlDeviceTest, SixteenBitScreenshotsWidenComponentsByTheIntegerRule) {
  ASSERT_TRUE(carad->SetFullScreenMode(320, 240, 0, D3DFMT_R5G6B5, 60));
  // 0x18 keeps 3 in five bits and 6 in six bits: both widen to 24 (GL's rounding gives 25).
  D().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF181818, 1, 0);
  // A relative path, so the folder is made under the working directory.
  const std::string path = "Screenshots_gfx_test/VL000000.BMP";  // the folder is made on demand
  ASSERT_TRUE(carad->SaveScreenshot(path));
  std::ifstream f(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), {});
  // The file is a 54-byte header plus three bytes per pixel; 320 × 3 = 960 is a multiple of four,
  // so the rows carry no padding.
  ASSERT_EQ(b.size(), 54u + 320u * 240u * 3u);
  // Byte 28 of a BMP header holds the bit count, the same place BmpFixtures writes it.
  EXPECT_EQ(b[28], 24);  // bit count
  // Bytes 54 to 56 are the first pixel, stored blue, green, red. In 5 bits 0x18 is 3, and 3 × 255
  // / 31 is 24.68; the test wants 24, not the rounded 25.
  EXPECT_EQ(b[54], 24);
  EXPECT_EQ(b[55], 24);
  EXPECT_EQ(b[56], 24);
}

// The window and the back buffer are both 4:3, so the picture scales by exactly 2 with no bars.
TEST_F(GlDeviceTest, PresentScalesToTheWindowAtFourToThreeWithBars) {
  // The headless window is 128 x 96 (4:3); make the back buffer 4:3 and fill it.
  D().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0);
  // The band covers back buffer rows 0 to 11, which become window rows 0 to 23: row 5 is blue and
  // row 80 is red.
  D().Clear(1, std::vector<D3DRECT>{{0, 0, 64, 12}}.data(), D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);  // blue top band
  ASSERT_EQ(D().Present(), D3D_OK);
  int w = 0, h = 0;
  auto px = ReadHeadlessWindow(D(), &w, &h);
  ASSERT_EQ(w, 128);
  EXPECT_EQ(px[5 * w + 64] & 0xFFFFFF, 0x0000FFu);   // top of the window is the top band
  EXPECT_EQ(px[80 * w + 64] & 0xFFFFFF, 0xFF0000u);

  // A window wider than 4:3 gets black bars left and right; a taller one above and below.
  struct Case {
    int w, h;
    int barX, barY, insideX, insideY;
  };
  // At 160×96 the 4:3 picture is 128 wide, leaving bars of 16 at each side, so (8, 48) is black
  // and (80, 48) is red. At 128×128 it is 96 high, leaving bars of 16 above and below, so (64, 8)
  // is black and (64, 64) is red.
  for (const Case c : {Case{160, 96, 8, 48, 80, 48}, Case{128, 128, 64, 8, 64, 64}}) {
    std::string error;
    auto other = CreateHeadlessDevice(true, c.w, c.h, &error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(other->Loaded(64, 48));
    other->D3DDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0);
    ASSERT_EQ(other->D3DDevice()->Present(), D3D_OK);
    auto shown = ReadHeadlessWindow(*other->D3DDevice(), &w, &h);
    ASSERT_EQ(w, c.w);
    EXPECT_EQ(shown[c.barY * w + c.barX] & 0xFFFFFF, 0u) << c.w << "x" << c.h;
    EXPECT_EQ(shown[c.insideY * w + c.insideX] & 0xFFFFFF, 0xFF0000u) << c.w << "x" << c.h;
  }
}

// A managed texture and a default-pool render target are both checked after each of a mode switch,
// a simulated loss with reset, and a return to a window.
TEST_F(GlDeviceTest, LockedPixelsSurviveResetAndModeChangesOnScreen) {
  TDGTexture t(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "painted");
  ASSERT_TRUE(t.SetSize(2, 2));
  Fill(t, {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00});
  // In Direct3D 9, default-pool resources are lost on reset; the probe after the reset expects
  // this one to be usable again.
  TDGTexture target(*carad, {carad->BackBufferFormat()}, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 1, "target");
  ASSERT_TRUE(target.SetSize(16, 16));

  auto drawAndProbe = [&](const char* when) {
    ModulateStage(D());
    D().SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    SetFilter(D(), D3DTEXF_POINT);
    D().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    D().SetTexture(0, t.Texture());
    DrawQuad(D(), 0, 0, 8, 8, 0xFFFFFFFF);
    // Texel (3, 3) of the 8×8 quad comes from the green 2×2 texture; the row length is
    // carad->Width() because the mode calls may change the back buffer width.
    EXPECT_EQ(ReadBack()[3 * carad->Width() + 3] & 0xFFFFFF, 0x00FF00u) << when;
    // The render target is back too, and can be drawn into.
    EXPECT_EQ(D().SetRenderTarget(0, target.Texture()->GetSurfaceLevel(0)), D3D_OK) << when;
    EXPECT_EQ(D().Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0), D3D_OK);
    // The back buffer goes back as the target, so the next probe draws to the screen again.
    D().SetRenderTarget(0, carad->GetBackBuffer(0));
  };
  drawAndProbe("start");
  ASSERT_TRUE(carad->SetFullScreenMode(640, 480, 0, D3DFMT_X8R8G8B8, 60));
  drawAndProbe("full screen");
  // After the loss, TestCooperativeLevel reports lost once and then not-reset, the order in which
  // Direct3D 9 expects ResetDevice to be called.
  D().SimulateDeviceLoss(1);
  EXPECT_EQ(D().TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(D().TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  ASSERT_TRUE(carad->ResetDevice());
  drawAndProbe("reset");
  ASSERT_TRUE(carad->SetWindowMode(320, 240));
  drawAndProbe("window");
}

// Source alpha is 0x80, so sa is 0.502. For red in alpha mode: 0.753 × 0.502 + 0.251 × 0.498 =
// 0.503, which is about 128.
TEST_F(GlDeviceTest, BlendModesMatchTheirFormulas) {
  // Background and source colours (ARGB); every mode is checked against its formula.
  const uint32_t dst = 0xFF4080C0, src = 0x80C06020;
  // Gives the 8-bit channel at shift sh as a value from 0 to 1.
  auto ch = [](uint32_t c, int sh) { return static_cast<double>((c >> sh) & 255) / 255.0; };
  struct Case {
    const char* name;
    uint32_t op, srcFactor, dstFactor;
  };
  const Case cases[] = {
      {"alpha", D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
      {"premultiplied", D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
      {"additive", D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
      {"brighten", D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_DESTCOLOR},
      {"maximum", D3DBLENDOP_MAX, D3DBLEND_ONE, D3DBLEND_ONE},
      {"multiply", D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR},
      {"subtract", D3DBLENDOP_SUBTRACT, D3DBLEND_ONE, D3DBLEND_ONE},
  };
  for (const Case& c : cases) {
    D().Clear(0, nullptr, D3DCLEAR_TARGET, dst, 1, 0);
    ModulateStage(D());
    SetBlend(D(), c.srcFactor, c.dstFactor);
    D().SetRenderState(D3DRS_BLENDOP, c.op);
    D().SetTexture(0, nullptr);
    DrawQuad(D(), 0, 0, 8, 8, src);
    // Pixel (2, 2) lies well inside the 8×8 quad, away from its edges.
    const uint32_t got = ReadBack()[2 * 64 + 2];
    const double sa = ch(src, 24);
    for (int sh : {16, 8, 0}) {
      const double s = ch(src, sh), d = ch(dst, sh);
      auto factor = [&](uint32_t f) {
        switch (f) {
          case D3DBLEND_ZERO: return 0.0;
          case D3DBLEND_ONE: return 1.0;
          case D3DBLEND_SRCALPHA: return sa;
          case D3DBLEND_INVSRCALPHA: return 1.0 - sa;
          case D3DBLEND_DESTCOLOR: return d;
          case D3DBLEND_SRCCOLOR: return s;
        }
        // -1 marks a factor the switch does not list; none of the cases uses one.
        return -1.0;
      };
      // MAX leaves out the factors, and subtract is source minus destination before the clamp: for
      // red, 0.753 − 0.251 = 0.502, about 128.
      double want = c.op == D3DBLENDOP_MAX        ? std::max(s, d)
                    : c.op == D3DBLENDOP_SUBTRACT ? s * factor(c.srcFactor) - d * factor(c.dstFactor)
                                                  : s * factor(c.srcFactor) + d * factor(c.dstFactor);
      want = std::clamp(want, 0.0, 1.0) * 255.0;
      // The tolerance of a little over one step allows either rounding of the 8-bit result.
      EXPECT_NEAR(static_cast<double>((got >> sh) & 255), want, 1.01) << c.name << " shift " << sh;
    }
  }
}

// Untransformed vertex with a normal; the field order matches XYZ | NORMAL | DIFFUSE.
struct MeshVertex {
  float x, y, z, nx, ny, nz;
  uint32_t diffuse;
};

TEST_F(GlDeviceTest, LightingFogAndCullingFollowTheFixedPipeline) {
  Device& d = D();
  ModulateStage(d);
  d.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  d.SetTexture(0, nullptr);
  // Identity world, view and projection: clip space is the vertex position, z in 0..1.
  const D3DMATRIX identity;
  d.SetTransform(D3DTS_WORLD, identity);
  d.SetTransform(D3DTS_VIEW, identity);
  d.SetTransform(D3DTS_PROJECTION, identity);
  D3DLIGHT9 light;
  light.Type = D3DLIGHT_DIRECTIONAL;
  // The light travels along +z, so a normal of −z faces it fully and +z faces away.
  light.Direction = {0, 0, 1};
  light.Diffuse = {1.0f, 0.5f, 0.25f, 1};
  light.Ambient = {0.1f, 0.1f, 0.1f, 1};
  d.SetLight(0, light);
  d.LightEnable(0, true);
  D3DMATERIAL9 mat;
  // Only the material's ambient is set; the expected values take the vertex colour as the diffuse.
  mat.Ambient = {1, 1, 1, 1};
  d.SetMaterial(mat);
  d.SetRenderState(D3DRS_LIGHTING, 1);
  d.SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
  struct LightCase {
    float nz;
    double r, g, b;
  };
  // Facing the light: vertex colour x light + ambient. Facing away: ambient only.
  const double grey = 128.0 / 255.0;
  // Facing the light, red is 0.502 × 1.0 + 0.1 = 0.602 (about 154) and green is 0.502 × 0.5 + 0.1
  // = 0.351 (about 90); facing away, each channel is 0.1 (about 26).
  for (const LightCase lc : {LightCase{-1, grey + 0.1, grey * 0.5 + 0.1, grey * 0.25 + 0.1},
                             LightCase{1, 0.1, 0.1, 0.1}}) {
    d.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    // The corners (−1, −1), (−1, 3) and (3, −1) cover the whole clip square, so pixel (32, 24) is
    // always inside.
    const MeshVertex tri[3] = {{-1, -1, 0.5f, 0, 0, lc.nz, 0xFF808080},
                               {-1, 3, 0.5f, 0, 0, lc.nz, 0xFF808080},
                               {3, -1, 0.5f, 0, 0, lc.nz, 0xFF808080}};
    ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(MeshVertex)), D3D_OK);
    const uint32_t got = ReadBack()[24 * 64 + 32];
    EXPECT_NEAR((got >> 16) & 255, lc.r * 255, 1.5) << lc.nz;
    EXPECT_NEAR((got >> 8) & 255, lc.g * 255, 1.5) << lc.nz;
    EXPECT_NEAR(got & 255, lc.b * 255, 1.5) << lc.nz;
  }

  // Linear fog by view-space depth: fully clear at the start, fog colour at the end.
  d.SetRenderState(D3DRS_LIGHTING, 0);
  d.SetRenderState(D3DRS_FOGENABLE, 1);
  d.SetRenderState(D3DRS_FOGCOLOR, 0xFFFFFFFF);
  const float start = 0.2f, end = 0.8f;
  uint32_t bits;
  // Float render states are passed as the float's bit pattern in a uint32, so memcpy copies the
  // bits rather than converting the value.
  std::memcpy(&bits, &start, 4);
  d.SetRenderState(D3DRS_FOGSTART, bits);
  std::memcpy(&bits, &end, 4);
  d.SetRenderState(D3DRS_FOGEND, bits);
  // The fog amount is (z − 0.2) / (0.8 − 0.2); at z = 0.5 it is 0.5, so the black vertex colour
  // turns halfway to white in blue, 127.5. The green clear colour has no blue, so the blue channel
  // shows only the fog.
  for (const auto& [z, want] : {std::pair{0.2f, 0.0}, std::pair{0.5f, 127.5}, std::pair{0.8f, 255.0}}) {
    d.Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF00FF00, 1, 0);
    const MeshVertex tri[3] = {{-1, -1, z, 0, 0, -1, 0xFF000000},
                               {-1, 3, z, 0, 0, -1, 0xFF000000},
                               {3, -1, z, 0, 0, -1, 0xFF000000}};
    ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(MeshVertex)), D3D_OK);
    const uint32_t got = ReadBack()[24 * 64 + 32];
    EXPECT_NEAR(got & 255, want, 1.5) << "fog at z " << z;
  }
  d.SetRenderState(D3DRS_FOGENABLE, 0);

  // A triangle clockwise on screen is kept by counter-clockwise culling and dropped by
  // clockwise culling.
  for (const auto& [cull, drawn] : {std::pair{D3DCULL_CCW, true}, std::pair{D3DCULL_CW, false},
                                    std::pair{D3DCULL_NONE, true}}) {
    // On a screen with y pointing down, (0, 0), (16, 0), (0, 16) runs clockwise, and pixel (2, 2)
    // is inside it.
    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    d.SetRenderState(D3DRS_CULLMODE, cull);
    const SpriteVertex tri[3] = {{0, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0},
                                 {16, 0, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0},
                                 {0, 16, 0.5f, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0}};
    d.SetFVF(kSpriteFvf);
    ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, tri, sizeof(SpriteVertex)), D3D_OK);
    EXPECT_EQ((ReadBack()[2 * 64 + 2] & 255) != 0, drawn) << "cull " << cull;
  }
}

// Left half red and right half blue (x 32 to 63) are scaled from 64×48 down to 16×16, so x 2
// samples near source x 8 (red) and x 13 near source x 52 (blue).
TEST_F(GlDeviceTest, StretchRectCopiesTheScreenIntoATarget) {
  Device& d = D();
  TDGTexture capture(*carad, {carad->BackBufferFormat()}, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 1, "capture");
  ASSERT_TRUE(capture.SetSize(16, 16));
  d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFF0000, 1, 0);
  const D3DRECT right{32, 0, 64, 48};
  d.Clear(1, &right, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0);
  SurfacePtr target = capture.Texture()->GetSurfaceLevel(0), sys;
  ASSERT_EQ(d.StretchRect(carad->GetBackBuffer(0), nullptr, target, nullptr, D3DTEXF_LINEAR), D3D_OK);
  // The target is read through a system-memory copy made by GetRenderTargetData, the Direct3D 9
  // way of reading back a render target.
  ASSERT_EQ(d.CreateOffscreenPlainSurface(16, 16, target->Format(), D3DPOOL_SYSTEMMEM, &sys), D3D_OK);
  ASSERT_EQ(d.GetRenderTargetData(target, sys), D3D_OK);
  // Each pixel is read as 4 bytes, which takes the target as a 32-bit format.
  auto at = [&](int x, int y) { return UnpackArgb(sys->Format(), sys->Pixels().data() + y * sys->Pitch() + x * 4); };
  EXPECT_EQ(at(2, 8) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(at(13, 8) & 0xFFFFFF, 0x0000FFu);
  // A copy onto itself is refused, as is a rectangle outside the source.
  EXPECT_EQ(d.StretchRect(target, nullptr, target, nullptr, D3DTEXF_POINT), D3DERR_INVALIDCALL);
  // A right edge of 65 is one past the 64-pixel-wide back buffer.
  const RECT outside{0, 0, 65, 48};
  EXPECT_EQ(d.StretchRect(carad->GetBackBuffer(0), &outside, target, nullptr, D3DTEXF_POINT), D3DERR_INVALIDCALL);
}

TEST_F(GlDeviceTest, MakingResourcesBetweenDrawsKeepsTheBoundTexture) {
  TDGTexture green(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "green");
  ASSERT_TRUE(green.SetSize(2, 2));
  green.FillRect(nullptr, 0xFF00FF00, false);
  Device& d = D();
  d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
  ModulateStage(d);
  d.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  d.SetTexture(0, green.Texture());
  DrawQuad(d, 0, 0, 8, 8, 0xFFFFFFFF);
  // New objects mid-frame (a per-frame vertex buffer, a texture loaded late) must not
  // disturb what is bound.
  TDGTexture red(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "red");
  ASSERT_TRUE(red.SetSize(2, 2));
  red.FillRect(nullptr, 0xFFFF0000, false);
  // Both the new texture and the dynamic vertex buffer are made after the first draw and before
  // the second.
  TDGVertexBuffer vb(*carad, "frame", D3DPOOL_DEFAULT, kSpriteFvf, D3DUSAGE_DYNAMIC, sizeof(SpriteVertex), 6);
  // Drawn without touching any state in between.
  const SpriteVertex tl{16, 0, 1, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0}, tr{24, 0, 1, 1, 0xFFFFFFFF, 0, 1, 0, 0, 0},
      bl{16, 8, 1, 1, 0xFFFFFFFF, 0, 0, 1, 0, 0}, br{24, 8, 1, 1, 0xFFFFFFFF, 0, 1, 1, 0, 0};
  const SpriteVertex quad[6] = {tl, tr, bl, tr, bl, br};
  ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(SpriteVertex)), D3D_OK);
  // (20, 4) is inside the second quad (x 16 to 24); green there means the first texture and FVF
  // stayed bound through the resource creation.
  EXPECT_EQ(ReadBack()[4 * 64 + 20] & 0xFFFFFF, 0x00FF00u);
}

// Draws that keep one shader but change its values (texture factor, target size) must each
// use their own values, also when a value returns to one sent before.
TEST_F(GlDeviceTest, DrawsSharingAShaderKeepTheirOwnFactorAndTargetSize) {
  Device& d = D();
  d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
  ModulateStage(d);
  d.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  // SELECTARG1 with TFACTOR makes each quad the texture factor alone, whatever its diffuse colour.
  d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
  d.SetTexture(0, nullptr);
  TDGTexture small(*carad, {carad->BackBufferFormat()}, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, 1, "small");
  ASSERT_TRUE(small.SetSize(16, 16));
  SurfacePtr screen = carad->GetBackBuffer(0);
  // factors[2] repeats factors[0], which checks a value returning to one sent earlier.
  const uint32_t factors[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFFFF0000u, 0xFF0000FFu};
  for (int i = 0; i < 4; ++i) {
    // Only before the fourth quad: a white draw into a 16×16 target, then the screen again; the
    // blue quad must use its own factor and the 64×48 size.
    if (i == 3) {  // a smaller target in between, then the screen again
      ASSERT_EQ(d.SetRenderTarget(0, small.Texture()->GetSurfaceLevel(0)), D3D_OK);
      d.SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
      DrawQuad(d, 0, 0, 16, 16, 0xFFFFFFFF);
      ASSERT_EQ(d.SetRenderTarget(0, screen), D3D_OK);
    }
    d.SetRenderState(D3DRS_TEXTUREFACTOR, factors[i]);
    DrawQuad(d, static_cast<float>(i * 8), 0, static_cast<float>(i * 8 + 8), 8, 0xFFFFFFFF);
  }
  const std::vector<uint32_t> px = ReadBack();
  // (i × 8 + 4, 4) is the centre of quad i.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(px[4 * 64 + i * 8 + 4] & 0xFFFFFF, factors[i] & 0xFFFFFF) << i;
  // Row 20 and column 40 lie outside all four quads; black there means no quad was scaled by the
  // 16×16 target's size.
  EXPECT_EQ(px[20 * 64 + 4] & 0xFFFFFF, 0u);  // the quads kept their place on the screen
  EXPECT_EQ(px[4 * 64 + 40] & 0xFFFFFF, 0u);
}

TEST_F(GlDeviceTest, DistortionStageShiftsTheScreenLookupByRedAndGreen) {
  // Stage 1 bump-maps with a 1 x 1 distortion texture; stage 2 doubles a 4-texel strip read
  // through the second coordinate set, moved by (strength x red, strength x green).
  TDGTexture strip(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "strip");
  ASSERT_TRUE(strip.SetSize(4, 1));
  Fill(strip, {0xFF101010, 0xFF404040, 0xFF707070, 0xFFA0A0A0});
  TDGTexture bump(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "bump");
  ASSERT_TRUE(bump.SetSize(1, 1));
  Device& d = D();
  ModulateStage(d);
  d.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  d.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
  d.SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
  d.SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
  d.SetTextureStageState(2, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d.SetTextureStageState(2, D3DTSS_COLORARG2, D3DTA_CURRENT);
  d.SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 1);
  const float strength = 0.25f;
  uint32_t bits;
  std::memcpy(&bits, &strength, 4);
  d.SetTextureStageState(1, D3DTSS_BUMPENVMAT00, bits);
  d.SetTextureStageState(1, D3DTSS_BUMPENVMAT11, bits);
  d.SetTexture(0, nullptr);
  d.SetTexture(1, bump.Texture());
  d.SetTexture(2, strip.Texture());
  struct Case {
    uint32_t bumpTexel;
    uint32_t expected;  // grey level at pixel (1, 4)
  };
  // Pixel 1 has second-set u = 1/8, which is texel 0 (0x10), doubled to 0x20. A red of 255 adds
  // 0.25 to u, giving 0.375, which is texel 1 (0x40), doubled to 0x80.
  for (const Case c : {Case{0xFF000000, 0x20}, Case{0xFFFF0000, 0x80}}) {
    bump.FillRect(nullptr, c.bumpTexel, false);
    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    const SpriteVertex tl{0, 0, 1, 1, 0xFFFFFFFF, 0, 0, 0, 0, 0}, tr{8, 0, 1, 1, 0xFFFFFFFF, 0, 1, 0, 1, 0},
        bl{0, 8, 1, 1, 0xFFFFFFFF, 0, 0, 1, 0, 1}, br{8, 8, 1, 1, 0xFFFFFFFF, 0, 1, 1, 1, 1};
    const SpriteVertex quad[6] = {tl, tr, bl, tr, bl, br};
    d.SetFVF(kSpriteFvf);
    ASSERT_EQ(d.DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, quad, sizeof(SpriteVertex)), D3D_OK);
    EXPECT_NEAR(static_cast<int>(ReadBack()[4 * 64 + 1] & 255), static_cast<int>(c.expected), 1) << std::hex << c.bumpTexel;
  }
  d.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d.SetTextureStageState(2, D3DTSS_COLOROP, D3DTOP_DISABLE);
}

TEST_F(GlDeviceTest, AlphaTestComparesEightBitAlphaWithTheReference) {
  Device& d = D();
  ModulateStage(d);
  d.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  d.SetRenderState(D3DRS_ALPHATESTENABLE, 1);
  // The reference is 128, compared against the 8-bit alpha taken from the diffuse top byte below.
  d.SetRenderState(D3DRS_ALPHAREF, 128);
  d.SetTexture(0, nullptr);
  struct Case {
    uint32_t func, alpha;
    bool drawn;
  };
  // GREATER passes 129 but not 128, GREATEREQUAL passes 128, and LESS passes 127 but not 128.
  for (const Case c : {Case{D3DCMP_GREATER, 128, false}, Case{D3DCMP_GREATER, 129, true},
                       Case{D3DCMP_GREATEREQUAL, 128, true}, Case{D3DCMP_LESS, 127, true},
                       Case{D3DCMP_LESS, 128, false}}) {
    d.SetRenderState(D3DRS_ALPHAFUNC, c.func);
    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    DrawQuad(d, 0, 0, 8, 8, (c.alpha << 24) | 0xFFFFFF);
    // A drawn quad is opaque white over the black clear, so blue reads 255 only if the pixel
    // passed the test.
    EXPECT_EQ((ReadBack()[2 * 64 + 2] & 255) == 255, c.drawn) << c.func << " " << c.alpha;
  }
  d.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
}

// Not a check: renders a BMP through the whole path and saves the screenshot, for a person
// to look at. VL_GFX_DIAG_BMP picks a BMP file, VL_GFX_DIAG_ARCHIVE and VL_GFX_DIAG_ENTRY an
// archive entry (default: a generated test card).
TEST_F(GlDeviceTest, DiagnosticSceneScreenshot) {
  TDGTexture tex(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "diag");
  // A BMP file path takes priority over an archive; with neither set, a test card is generated.
  if (const char* bmp = std::getenv("VL_GFX_DIAG_BMP")) {
    ASSERT_TRUE(tex.LoadFromFile(bmp));
  } else if (const char* archive = std::getenv("VL_GFX_DIAG_ARCHIVE")) {
    const char* entry = std::getenv("VL_GFX_DIAG_ENTRY");
    // With no entry name given, an empty name is passed.
    ASSERT_TRUE(tex.LoadFromArchive(archive, entry ? entry : ""));
  } else {
    std::vector<uint32_t> card;
    // 48×32 card: red rises with x (5 per column), green with y (8 per row), and blue alternates
    // 0xFF and 0x40 in 8-pixel cells.
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x)
        card.push_back(0xFF000000u | (static_cast<uint32_t>(x * 5) << 16) | (static_cast<uint32_t>(y * 8) << 8) |
                       (((x / 8 + y / 8) & 1) ? 0xFFu : 0x40u));
    bmpfix::Layout s;
    s.width = 48;
    s.height = 32;
    s.bitCount = 24;
    // The card goes through bmpfix::Make as a 24-bit BMP in memory, so it uses the same stream
    // loading path as a file.
    plat::MemoryStream stream(bmpfix::Make(s, card));
    ASSERT_TRUE(tex.LoadFromStream(stream));
  }
  ASSERT_TRUE(carad->SetWindowMode(640, 480));
  Device& d = D();
  d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102040, 1, 0);
  ModulateStage(d);
  SetBlend(d, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
  SetFilter(d, D3DTEXF_POINT);
  d.SetTexture(0, tex.Texture());
  // The largest zoom up to 4 that fits 320×240; for the 48×32 card that is min(4, 6.67, 7.5) = 4.
  const float zoom = std::min(4.0f, std::min(320.0f / static_cast<float>(tex.Width()), 240.0f / static_cast<float>(tex.Height())));
  DrawQuad(d, 64, 48, 64 + tex.Width() * zoom, 48 + tex.Height() * zoom, 0xFFFFFFFF, 0, 0, tex.MaxU(), tex.MaxV());
  SetFilter(d, D3DTEXF_LINEAR);
  // A second copy at zoom 2, with linear filtering and half alpha, to compare against the
  // point-filtered one.
  DrawQuad(d, 400, 300, 400 + tex.Width() * 2.0f, 300 + tex.Height() * 2.0f, 0x80FFFFFF, 0, 0, tex.MaxU(), tex.MaxV());
  ASSERT_TRUE(carad->SaveScreenshot("gfx_diag.bmp"));
  EXPECT_EQ(d.Present(), D3D_OK);

  // The stand-in frame the window shows until sprites exist: texel (1, 2) lands at
  // logical (100 + 2, 100 + 4) at zoom 2.
  DrawDiagnosticFrame(*carad, &tex, 100, 100, 2, 0xFF000000);
  // Only an opaque texel is compared, because a translucent one would mix with the cleared frame.
  // Row 105 and column 103 is the last pixel of the 2×2 block at (102, 104), in the 640-wide
  // window mode.
  if ((tex.ReadPixel(1, 2) >> 24) == 255) {
    EXPECT_EQ(ReadBack()[105 * 640 + 103], tex.ReadPixel(1, 2));
  }
}

}  // namespace

TEST_F(GlDeviceTest, AnOpaqueSourceGivesTheSamePixelsBlendedOrNot) {
  // What lies under: a coloured ramp. On top: an opaque texture of many colours, stretched and
  // shifted so that filtering mixes its texels.
  TDGTexture under(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "under");
  ASSERT_TRUE(under.SetSize(16, 16));
  TDGTexture over(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "over");
  ASSERT_TRUE(over.SetSize(8, 8));
  std::vector<uint32_t> a, b;
  // 256 values for the 16×16 texture, all with alpha 0x40.
  for (uint32_t i = 0; i < 256; ++i) a.push_back(0x40000000u | i * 0x010307u);
  // 64 values for the 8×8 texture, every one opaque, so the blended and unblended draws should not
  // differ.
  for (uint32_t i = 0; i < 64; ++i) b.push_back(0xFF000000u | (i * 0x2F1D0Bu & 0xFFFFFFu));
  Fill(under, a);
  Fill(over, b);
  struct Case {
    const char* name;
    uint32_t src, dst, filter, colour;
  };
  const Case cases[] = {
      {"alpha blending, point", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTEXF_POINT, 0xFFFFFFFFu},
      {"alpha blending, linear, tinted", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, D3DTEXF_LINEAR, 0xFFC08040u},
      {"premultiplied, linear", D3DBLEND_ONE, D3DBLEND_INVSRCALPHA, D3DTEXF_LINEAR, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> pictures[2];
    for (int blended = 0; blended < 2; ++blended) {
      Device& d = D();
      d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0);
      ModulateStage(d);
      SetBlend(d, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
      SetFilter(d, D3DTEXF_LINEAR);
      d.SetTexture(0, under.Texture());
      // Corners at −0.5 and 63.5 put every pixel centre from 0 to 63 inside, covering the whole
      // 64×48 target.
      DrawQuad(d, -0.5f, -0.5f, 63.5f, 47.5f, 0xFFFFFFFFu);
      SetBlend(d, c.src, c.dst);
      // Only the blend enable changes between the two pictures; everything else is drawn the same
      // way.
      d.SetRenderState(D3DRS_ALPHABLENDENABLE, static_cast<uint32_t>(blended));
      SetFilter(d, c.filter);
      d.SetTexture(0, over.Texture());
      // Fractional corners and uv going past 1 (1.2 wraps) make filtering mix neighbouring texels.
      DrawQuad(d, 3.25f, 2.5f, 57.0f, 41.75f, c.colour, 0.05f, 0.1f, 0.97f, 1.2f);
      pictures[blended] = ReadBack();
    }
    // Exact equality, with no tolerance: with alpha 1 each case should give the source pixels
    // unchanged.
    EXPECT_EQ(pictures[0], pictures[1]) << c.name;
  }
}

TEST_F(GlDeviceTest, TheScissorKeepsDrawsInItsRectangleUntilTheTargetChanges) {
  Device& d = D();
  d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0);
  ModulateStage(d);
  d.SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
  d.SetTexture(0, nullptr);
  // Left and top are inside, while right and bottom are exclusive: (29, 19) is in, but (30, 10)
  // and (15, 20) are out.
  ASSERT_EQ(d.SetScissorRect(RECT{10, 5, 30, 20}), D3D_OK);
  d.SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
  DrawQuad(d, -0.5f, -0.5f, 63.5f, 47.5f, 0xFFFFFFFFu);
  // After a draw over the whole target, only the rectangle is white.
  auto px = ReadBack();
  // Row 0 is the top, as for every target here.
  for (auto [x, y, inside] : {std::tuple{10, 5, true}, {29, 19, true}, {9, 5, false}, {30, 10, false},
                              {15, 4, false}, {15, 20, false}, {0, 0, false}, {63, 47, false}})
    EXPECT_EQ(px[y * 64 + x], inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
  // A new target brings back the whole target as the rectangle.
  ASSERT_EQ(d.SetRenderTarget(0, carad->GetBackBuffer(0)), D3D_OK);
  // Setting the render target, even the same back buffer, resets the rectangle to the full 64×48.
  RECT r;
  ASSERT_EQ(d.GetScissorRect(&r), D3D_OK);
  EXPECT_EQ(r.right, 64);
  EXPECT_EQ(r.bottom, 48);
  DrawQuad(d, -0.5f, -0.5f, 63.5f, 47.5f, 0xFFFF0000u);
  px = ReadBack();
  EXPECT_EQ(px[0], 0xFFFF0000u);
  EXPECT_EQ(px[47 * 64 + 63], 0xFFFF0000u);
  // Right 4 is left of left 5, so the rectangle is refused.
  EXPECT_EQ(d.SetScissorRect(RECT{5, 5, 4, 9}), D3DERR_INVALIDCALL);
  d.SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
}
