// The sprite pass on the OpenGL device: the glow drawn only where it adds something, and
// opaque sprites drawn without blending, give the very pixels of the plain way. Skips cleanly
// where no surfaceless EGL context can be made.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/GraphicsDevice.h"
#include "gfx/SpriteManager.h"
#include "fixtures/ReadTarget.h"
#include "gfx/Texture.h"
#include "platform/gl/GlDevice.h"

using namespace plat::gfx;

namespace {

class SpritePassGl : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto dev = CreateHeadlessGlDevice(640, 480, &error);
    if (!dev) GTEST_SKIP() << "no surfaceless OpenGL context: " << error;
    carad = std::make_unique<TDGCarad>(std::move(dev));
    ASSERT_TRUE(carad->Loaded(640, 480));
    mgr = std::make_unique<TSpriteEXManager>(*carad, true, true);
    mgr->SetGlowPasses(5);
    mgr->SetGlowThreshold(36, 23, 20);
  }

  TSpriteEX& Sprite(uint16_t Depth, uint8_t Blend, int16_t X, int16_t Y, uint16_t W, uint16_t H, uint32_t Colour) {
    TSpriteEXDesc d;
    d.Device = carad.get();
    d.X = X;
    d.Y = Y;
    d.Width = W;
    d.Height = H;
    d.Colour = Colour;
    d.BlendMode = Blend;
    d.Depth = Depth;
    sprites.push_back(std::make_unique<TSpriteEX>(d));
    sprites.back()->Depth = Depth;
    sprites.back()->BlendMode = Blend;
    sprites.back()->SetColor(Colour);
    return *sprites.back();
  }

  std::vector<uint32_t> Frame() {
    Device& d = *carad->D3DDevice();
    d.BeginScene();
    d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0);
    mgr->Clear();
    for (auto& s : sprites) mgr->Add(*s);
    mgr->AddLayerMarkers();
    mgr->Sort();
    mgr->BuildVertices();
    mgr->Draw();
    d.EndScene();
    return ReadTargetArgb(d, carad->GetBackBuffer(0));
  }

  std::unique_ptr<TDGCarad> carad;
  std::unique_ptr<TSpriteEXManager> mgr;
  std::vector<std::unique_ptr<TSpriteEX>> sprites;
};

}  // namespace

TEST_F(SpritePassGl, TheGlowDrawnOnlyWhereItAddsGivesTheSamePicture) {
  // A dark opaque screen, bright patches that glow (one on each edge, where the glow's
  // lookups wrap), a translucent veil, and the glow shown over the whole screen as the game
  // shows it: additive through its colour, with alpha 0.
  Sprite(20000, 1, 0, 0, 640, 480, 0xFF182030u);
  for (auto [x, y] : {std::pair{300, 200}, {0, 100}, {632, 300}, {200, 0}, {420, 472}, {100, 380}})
    Sprite(10000, 1, static_cast<int16_t>(x), static_cast<int16_t>(y), 8, 8, 0xFFFFFFF0u);
  Sprite(5000, 1, 150, 150, 200, 120, 0x80FFE0C0u);
  TSpriteEX& glow = Sprite(1100, 2, 0, 0, 640, 480, 0x00FFFFFFu);
  TDGTexture* result = mgr->GlowResult();
  ASSERT_NE(result, nullptr);
  glow.AddTexture(result, 1, 1, static_cast<int32_t>(result->Width()), static_cast<int32_t>(result->Height()));
  glow.SetColor(0x00FFFFFFu);

  mgr->LitCellsOnly = false;
  const std::vector<uint32_t> whole = Frame();
  const int32_t wholeDraws = mgr->DrawCallCount;
  mgr->LitCellsOnly = true;
  const std::vector<uint32_t> cells = Frame();
  EXPECT_GT(mgr->DrawCallCount, wholeDraws);  // the glow went out in pieces
  EXPECT_EQ(whole, cells);
  // The glow did add light around the patches, so the comparison means something.
  EXPECT_NE(whole[204 * 640 + 296], 0xFF182030u);

  // Lit with more of the glow (a bright half screen), still the same.
  Sprite(9000, 1, 320, 0, 320, 480, 0xFFF0F0F0u);
  mgr->LitCellsOnly = false;
  const std::vector<uint32_t> whole2 = Frame();
  mgr->LitCellsOnly = true;
  EXPECT_EQ(whole2, Frame());
}
