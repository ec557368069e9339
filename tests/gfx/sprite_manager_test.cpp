// The sprite pass on the recording device: which target each sprite lands in, the layer
// actions that run once per pass, state runs, and the vertex stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "gfx/GraphicsDevice.h"
#include "gfx/SpriteManager.h"
#include "gfx/Texture.h"
#include "platform/gfx/RecordingDevice.h"

using namespace plat::gfx;

namespace {

class SpritePass : public ::testing::Test {
 protected:
  void SetUp() override { Make(640, 480, true, true); }

  void Make(int W, int H, bool Effects, bool Glow) {
    mgr.reset();
    sprites.clear();
    carad.reset();
    auto dev = CreateRecordingDevice();
    rec = dev.get();
    carad = std::make_unique<TDGCarad>(std::move(dev));
    ASSERT_TRUE(carad->Loaded(W, H));
    mgr = std::make_unique<TSpriteEXManager>(*carad, Effects, Glow);
  }

  TSpriteEX& Sprite(uint16_t Depth, uint8_t Blend = 1, int16_t X = 10, int16_t Y = 10) {
    TSpriteEXDesc d;
    d.Device = carad.get();
    d.X = X;
    d.Y = Y;
    d.Width = d.Height = 8;
    d.BlendMode = Blend;
    d.Depth = Depth;
    sprites.push_back(std::make_unique<TSpriteEX>(d));
    sprites.back()->Depth = Depth;
    sprites.back()->BlendMode = Blend;
    return *sprites.back();
  }

  void Frame(bool Markers = true) {
    mgr->Clear();
    for (auto& s : sprites) mgr->Add(*s);
    if (Markers) mgr->AddLayerMarkers();
    mgr->Sort();
    mgr->BuildVertices();
    rec->ClearLog();
    mgr->Draw();
  }

  // Sprites that show what the off-screen layers hold (both soft layers, the glow) or look
  // through the screen copies (a distortion and a lens), so that the pass makes them all.
  void Readers() {
    for (TDGTexture* t : {mgr->SoftAlphaLayer(), mgr->SoftAdditiveLayer(), mgr->GlowResult()})
      if (t) Sprite(10).AddTexture(t, 0, 0, 8, 8);
    Sprite(10).SecondStageMode = 1;
    Sprite(10).SecondStageMode = 2;
  }

  // A frame as the world draws it: held when nothing changed. Answers whether it was held.
  bool HeldFrame() {
    mgr->Clear();
    for (auto& s : sprites) mgr->Add(*s);
    mgr->AddLayerMarkers();
    mgr->Sort();
    mgr->BuildVertices();
    const bool held = mgr->PassUnchanged();
    rec->ClearLog();
    if (held)
      mgr->SkipPass();
    else
      mgr->Draw();
    return held;
  }

  static uint32_t Id(TDGTexture* T) { return T->Texture()->Serial(); }

  // The target of the draw that covers the sprite at sorted position Index.
  uint32_t TargetOf(size_t Index) const {
    for (const RecordedCall& c : rec->Draws())
      if (c.op == "Draw" && c.userVertices == nullptr && c.firstVertex <= Index * 6 &&
          Index * 6 < c.firstVertex + c.vertexCount)
        return c.target;
    return 0xFFFFFFFFu;
  }
  size_t Position(const TSpriteEX& S) const {
    const auto& l = mgr->List();
    return static_cast<size_t>(std::find(l.begin(), l.end(), &S) - l.begin());
  }
  int Count(const std::string& Op) const {
    return static_cast<int>(std::count_if(rec->Calls().begin(), rec->Calls().end(),
                                          [&](const RecordedCall& c) { return c.op == Op; }));
  }

  RecordingDevice* rec = nullptr;
  std::unique_ptr<TDGCarad> carad;
  std::unique_ptr<TSpriteEXManager> mgr;
  std::vector<std::unique_ptr<TSpriteEX>> sprites;
};

TEST_F(SpritePass, DepthRoutesSpritesToTheSoftLayersAndTheScreen) {
  struct Case {
    uint16_t depth;
    int layer;  // 0 soft alpha, 1 soft additive, 2 back buffer, 3 the half-size far backdrop
  } cases[] = {{65535, 0}, {60000, 0}, {51201, 0}, {51200, 1}, {30000, 1}, {25602, 1},
               {25601, 3}, {25000, 3}, {24999, 2}, {20000, 2}, {9000, 2},  {0, 2}};
  std::vector<TSpriteEX*> made;
  for (const Case& c : cases) made.push_back(&Sprite(c.depth, 3));
  Readers();
  Frame();
  const uint32_t ids[4] = {Id(mgr->SoftAlphaLayer()), Id(mgr->SoftAdditiveLayer()), 0, Id(mgr->BackdropTarget())};
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(TargetOf(Position(*made[i])), ids[cases[i].layer]) << "depth " << cases[i].depth;
  // With nothing showing the soft layers, what belongs in them is not drawn at all.
  sprites.resize(std::size(cases));
  Frame();
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(TargetOf(Position(*made[i])), cases[i].layer >= 2 ? ids[cases[i].layer] : 0xFFFFFFFFu)
        << "depth " << cases[i].depth;
  // Nor the screen copies and glow nobody reads: only the backdrop's copy down and back up.
  EXPECT_EQ(Count("StretchRect"), 2);
}

TEST_F(SpritePass, ASoftLayerNothingIsDrawnIntoIsNeitherMadeNorShown) {
  Sprite(20000, 1);
  TSpriteEX& alpha = Sprite(19001, 1);
  alpha.AddTexture(mgr->SoftAlphaLayer(), 1, 1, 8, 8);
  TSpriteEX& add = Sprite(12000, 3);
  add.AddTexture(mgr->SoftAdditiveLayer(), 1, 1, 8, 8);
  auto softTargets = [&] {
    int n = 0;
    for (const RecordedCall& c : rec->Calls())
      if (c.op == "SetRenderTarget" && !c.args.empty() &&
          (c.args.back() == Id(mgr->SoftAlphaLayer()) || c.args.back() == Id(mgr->SoftAdditiveLayer())))
        ++n;
    return n;
  };
  // Only the layer markers, off the screen, lie deeper than the screen layers.
  Frame();
  EXPECT_EQ(softTargets(), 0);
  EXPECT_EQ(TargetOf(Position(alpha)), 0xFFFFFFFFu);
  EXPECT_EQ(TargetOf(Position(add)), 0xFFFFFFFFu);
  EXPECT_NE(TargetOf(Position(*sprites[0])), 0xFFFFFFFFu);
  // A sprite on the screen in the soft layer: both layers are made and shown.
  Sprite(60000, 1);
  Frame();
  EXPECT_EQ(softTargets(), 2);
  EXPECT_EQ(TargetOf(Position(alpha)), 0u);
  EXPECT_EQ(TargetOf(Position(add)), 0u);
}

TEST_F(SpritePass, EveryLayerActionRunsOncePerPassAfterItsMarker) {
  for (int i = 0; i < 40; ++i) Sprite(static_cast<uint16_t>(60000 - i * 1500), 1 + i % 3);
  Readers();
  mgr->RequestBlur();
  Frame();
  // The backdrop's copy down and back up, two captures, the glow source, blur source and
  // result, then one copy per glow pass (three by default) and per blur pass (six).
  EXPECT_EQ(Count("StretchRect"), 2 + 2 + 1 + 2 + 3 + 6);
  std::vector<uint32_t> targets;
  for (const RecordedCall& c : rec->Calls())
    if (c.op == "SetRenderTarget") targets.push_back(c.args.empty() ? 0 : c.args.back());
  const uint32_t soft = Id(mgr->SoftAlphaLayer()), add = Id(mgr->SoftAdditiveLayer());
  const uint32_t glow = Id(mgr->GlowResult()), blur = Id(mgr->BlurResult());
  const uint32_t backdrop = Id(mgr->BackdropTarget());
  EXPECT_EQ(targets, (std::vector<uint32_t>{soft, add, 0, backdrop, 0, glow, 0, blur, 0}));
  // The blur request is used up; the next pass does neither blur copies nor its target.
  Frame();
  EXPECT_EQ(Count("StretchRect"), 2 + 2 + 1 + 3);
}

TEST_F(SpritePass, TheBackdropStaysFullSizeOverA3DScene) {
  for (int i = 0; i < 40; ++i) Sprite(static_cast<uint16_t>(60000 - i * 1500), 1 + i % 3);
  Readers();
  mgr->SetBackdropAllowed(false);
  Frame();
  // Only the two captures and the glow's copies: no copy down into the backdrop, none back up.
  EXPECT_EQ(Count("StretchRect"), 2 + 1 + 3);
  for (const RecordedCall& c : rec->Calls()) {
    if (c.op == "SetRenderTarget" && !c.args.empty()) {
      EXPECT_NE(c.args.back(), Id(mgr->BackdropTarget()));
    }
  }
}

TEST_F(SpritePass, AnOpaqueSkyOverTheWholeBackdropSparesItsCopyDown) {
  TDGTexture opaque(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "sky");
  ASSERT_TRUE(opaque.SetSize(64, 64));
  opaque.FillRect(nullptr, 0xFF4080C0u, false);
  TDGTexture holed(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "holed sky");
  ASSERT_TRUE(holed.SetSize(64, 64));
  holed.FillRect(nullptr, 0xFF4080C0u, false);
  const plat::gfx::RECT hole{30, 30, 31, 31};
  holed.FillRect(&hole, 0x804080C0u, false);
  struct Case {
    const char* what;
    TDGTexture* texture;
    uint8_t blend;
    uint32_t colour;
    int16_t width;
    int copies;  // 1: only the copy back up; 2: the screen is copied down first
  } cases[] = {
      {"untextured, opaque, whole screen", nullptr, 1, 0xFFFFFFFFu, 640, 1},
      {"opaque texture", &opaque, 1, 0xFF808080u, 640, 1},
      {"opaque texture, premultiplied blending", &opaque, 2, 0xFFFFFFFFu, 640, 1},
      {"a texel not quite opaque", &holed, 1, 0xFFFFFFFFu, 640, 2},
      {"colour not quite opaque", &opaque, 1, 0xFEFFFFFFu, 640, 2},
      {"added, not laid over", &opaque, 3, 0xFFFFFFFFu, 640, 2},
      {"two pixels short of the right edge", &opaque, 1, 0xFFFFFFFFu, 636, 2},
  };
  for (const Case& c : cases) {
    sprites.clear();
    TSpriteEXDesc d;
    d.Device = carad.get();
    d.Width = c.width;
    d.Height = 480;
    d.BlendMode = c.blend;
    d.Depth = 25500;
    sprites.push_back(std::make_unique<TSpriteEX>(d));
    TSpriteEX& sky = *sprites.back();
    sky.Depth = 25500;
    sky.BlendMode = c.blend;
    if (c.texture) sky.AddTexture(c.texture, 0, 0, 64, 64);
    sky.SetColor(c.colour);
    Sprite(25200, 1);  // a cloud over it
    Frame();
    EXPECT_EQ(Count("StretchRect"), c.copies) << c.what;
    EXPECT_EQ(TargetOf(Position(sky)), Id(mgr->BackdropTarget())) << c.what;
  }
}

TEST_F(SpritePass, AnOpaqueScreenCoverHidesWhatLiesUnderOnlyBeforeAnyScreenCopy) {
  struct Case {
    uint16_t depth;
    bool covered;
  } cases[] = {{60000, false}, {25601, true}, {25500, true}, {20000, true}, {17101, true}, {17100, false}, {500, false}};
  for (const Case& c : cases) {
    sprites.clear();
    TSpriteEXDesc d;
    d.Device = carad.get();
    d.X = d.Y = -8;  // past every edge: no pixel centre on the border
    d.Width = 656;
    d.Height = 496;
    d.BlendMode = 1;
    d.Depth = c.depth;
    sprites.push_back(std::make_unique<TSpriteEX>(d));
    sprites.back()->Depth = c.depth;
    Frame();
    EXPECT_EQ(mgr->ScreenCovered(), c.covered) << "depth " << c.depth;
  }
}

TEST_F(SpritePass, ABackdropPermissionChangedAfterBuildingIsDrawnAsSet) {
  TSpriteEX& sky = Sprite(25500, 1, 100, 100);
  mgr->Clear();
  for (auto& s : sprites) mgr->Add(*s);
  mgr->AddLayerMarkers();
  mgr->Sort();
  mgr->BuildVertices();
  mgr->SetBackdropAllowed(false);  // as when a 3D scene turns out to lie under the sprites
  rec->ClearLog();
  mgr->Draw();
  EXPECT_EQ(TargetOf(Position(sky)), 0u);
  // Full size again, where the sprite stands: its vertices were built anew.
  EXPECT_FLOAT_EQ(mgr->BuiltVertices()[Position(sky) * 6].X, 100.0f);
}

TEST_F(SpritePass, OptionsTurnTheirLayerActionsOff) {
  Make(640, 480, false, false);
  Sprite(20000);
  Frame();
  EXPECT_EQ(Count("StretchRect"), 0);
  EXPECT_EQ(mgr->CaptureATexture(), nullptr);
  EXPECT_EQ(mgr->GlowResult(), nullptr);
  mgr->SetEffects(true, false);
  ASSERT_NE(mgr->CaptureATexture(), nullptr);
  Readers();
  Frame();
  EXPECT_EQ(Count("StretchRect"), 2);
}

TEST_F(SpritePass, ThePassEndsOnTheBackBufferEvenWithoutMarkers) {
  Sprite(60000);
  Frame(false);
  std::vector<uint32_t> targets;
  for (const RecordedCall& c : rec->Calls())
    if (c.op == "SetRenderTarget") targets.push_back(c.args.empty() ? 0 : c.args.back());
  ASSERT_FALSE(targets.empty());
  EXPECT_EQ(targets.back(), 0u);
  sprites.clear();
  Frame(false);  // empty list
  EXPECT_EQ(rec->Draws().size(), 0u);
}

TEST_F(SpritePass, EqualStateSpritesShareOneDrawAndChangesSplitRuns) {
  Make(640, 480, false, false);
  for (int i = 0; i < 50; ++i) Sprite(20000, 1);
  Frame(false);
  EXPECT_EQ(rec->Draws().size(), 1u);
  EXPECT_EQ(rec->Draws()[0].primCount, 100u);
  sprites.clear();
  for (int i = 0; i < 12; ++i) Sprite(static_cast<uint16_t>(20000 - i), static_cast<uint8_t>(1 + i % 6));
  Frame(false);
  const auto draws = rec->Draws();
  ASSERT_EQ(draws.size(), 12u);
  struct Blend {
    uint32_t op, src, dst;
  } expect[6] = {{D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA}, {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_INVSRCALPHA},
                 {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE},         {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_DESTCOLOR},
                 {D3DBLENDOP_MAX, 0, 0},                                    {D3DBLENDOP_ADD, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR}};
  for (size_t i = 0; i < draws.size(); ++i) {
    const Blend& b = expect[i % 6];
    EXPECT_EQ(draws[i].blendOp, b.op) << i;
    if (b.op != D3DBLENDOP_MAX) {
      EXPECT_EQ(draws[i].srcBlend, b.src) << i;
      EXPECT_EQ(draws[i].destBlend, b.dst) << i;
    }
  }
}

TEST_F(SpritePass, HiddenSpritesAreLeftOutButTransparentOnesDraw) {
  Make(640, 480, false, false);
  Sprite(20000).SetColorComponent(0, 0);  // alpha 0: still drawn, invisibly
  Sprite(20000).Visible = false;
  TSpriteGroup group;
  TSpriteEX& member = Sprite(20000);
  TSpriteEX& hiddenMember = Sprite(20000);
  hiddenMember.Visible = false;
  group.Members = {&member, &hiddenMember};
  mgr->Clear();
  mgr->Add(*sprites[0]);
  mgr->Add(*sprites[1]);
  mgr->Add(group);
  EXPECT_EQ(mgr->List(), (std::vector<TSpriteEX*>{sprites[0].get(), &member}));
  mgr->Sort();
  mgr->BuildVertices();
  rec->ClearLog();
  mgr->Draw();
  // Two quads drawn (the opaque member without blending, so in a run of its own).
  uint32_t prims = 0;
  for (const RecordedCall& c : rec->Draws()) prims += c.primCount;
  EXPECT_EQ(prims, 4u);
}

TEST_F(SpritePass, SortPutsTheDeepestFirst) {
  for (uint16_t d : {5, 900, 3, 60000, 900, 25601, 0, 17100}) Sprite(d, static_cast<uint8_t>(1 + d % 5));
  Frame(false);
  const auto& l = mgr->List();
  for (size_t i = 1; i < l.size(); ++i) EXPECT_GE(l[i - 1]->Depth, l[i]->Depth);
}

TEST_F(SpritePass, VerticesGetOffsetScaleAndDepthShade) {
  Make(1280, 960, false, false);
  TSpriteEX& cam = Sprite(100, 1, 10, 20);
  TSpriteEX& hud = Sprite(100, 1, 10, 20);
  hud.Camera = false;
  TSpriteEX& soft = Sprite(60000, 1, 64, 48);
  TSpriteEX& shaded = Sprite(90);
  shaded.DepthShadeEnabled = true;
  shaded.DepthShade = 50;
  shaded.SetColor(0x80010305u);  // halves: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2 (ties to even)
  mgr->ScrollTo(4.0f, -2.0f);
  Frame(false);
  const TSpriteVertex* v = mgr->BuiltVertices();
  const TSpriteVertex& c = v[Position(cam) * 6];
  EXPECT_FLOAT_EQ(c.X, (10 - 4) * 2.0f);
  EXPECT_FLOAT_EQ(c.Y, (20 + 2) * 2.0f);
  const TSpriteVertex& h = v[Position(hud) * 6];
  EXPECT_FLOAT_EQ(h.X, 10 * 2.0f);
  EXPECT_FLOAT_EQ(h.Y, 20 * 2.0f);
  // Deeper than the screen layers: scaled to the reduced soft layer (512 x 256 here).
  const TSpriteVertex& s = v[Position(soft) * 6];
  EXPECT_FLOAT_EQ(s.X, (64 - 4) * 512.0f / 640.0f);
  EXPECT_FLOAT_EQ(s.Y, (48 + 2) * 256.0f / 480.0f);
  EXPECT_EQ(v[Position(shaded) * 6].Diffuse, 0x80000202u);
}

TEST_F(SpritePass, LensLookupAndTopSqueeze) {
  TSpriteEX& lens = Sprite(100, 1, 100, 100);  // 8 x 8
  lens.MovePivot(4, 4);                        // pivot (104, 104)
  lens.SecondStageMode = 2;
  lens.SecondStageScale = 2.0f;
  TSpriteEX& squeezed = Sprite(90, 1, 100, 300);
  squeezed.TopSqueeze = true;
  squeezed.SqueezeDivisor = 4.0f;
  TSpriteEX& edge = Sprite(80, 1, 630, 470);
  edge.SecondStageMode = 1;
  edge.SecondStageScale = 3.0f;
  Frame(false);
  const TSpriteVertex* v = mgr->BuiltVertices();
  const TSpriteVertex* l = &v[Position(lens) * 6];
  EXPECT_FLOAT_EQ(l[0].U2, (104.0f - 4.0f * 2.0f) / 640.0f);  // a zoomed view about the pivot
  EXPECT_FLOAT_EQ(l[5].V2, (104.0f + 4.0f * 2.0f) / 480.0f);
  const TSpriteVertex* q = &v[Position(squeezed) * 6];
  EXPECT_FLOAT_EQ(q[0].X, 100.0f + (320.0f - 100.0f) / 4.0f);  // top edge pulled to the centre
  EXPECT_FLOAT_EQ(q[1].X, q[3].X);
  EXPECT_FLOAT_EQ(q[2].X, 100.0f);  // bottom edge stays
  const TSpriteVertex* e = &v[Position(edge) * 6];
  EXPECT_FLOAT_EQ(e[5].U2, 1.0f);  // clamped to the screen
  EXPECT_FLOAT_EQ(e[5].V2, 1.0f);
}

TEST_F(SpritePass, TargetsComeBackAfterADeviceReset) {
  TSpriteEX& deep = Sprite(60000);
  Sprite(100);
  Readers();
  Frame();
  ASSERT_TRUE(carad->ResetDevice());
  Frame();
  const uint32_t soft = Id(mgr->SoftAlphaLayer());  // the recreated layer
  EXPECT_EQ(TargetOf(Position(deep)), soft);
  EXPECT_EQ(Count("StretchRect"), 2 + 1 + 3);
  EXPECT_GT(rec->Draws().size(), 0u);
}

TEST_F(SpritePass, TargetSizeFollowsTheBackBuffer) {
  struct Case {
    int w, h;
    uint32_t b;
  } cases[] = {{320, 240, 128}, {640, 480, 256}, {512, 384, 128}, {1024, 768, 512}, {1280, 960, 512}};
  for (const Case& c : cases) {
    Make(c.w, c.h, true, true);
    EXPECT_EQ(mgr->TargetSize(), c.b) << c.w;
    EXPECT_EQ(mgr->SoftAlphaLayer()->Height(), c.b / 2);
  }
}

}  // namespace

TEST_F(SpritePass, AFrameWithNothingChangedIsHeldAndAnyChangeDrawsAgain) {
  TSpriteEX& moving = Sprite(100);
  Sprite(20000, 3);
  EXPECT_FALSE(HeldFrame());  // the first frame
  EXPECT_TRUE(HeldFrame());
  EXPECT_EQ(rec->Calls().size(), 0u);  // nothing asked of the device
  struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"a sprite moved", [&] { moving.MoveBy(1.0f, 0.0f); }},
      {"a sprite's colour", [&] { moving.SetColor(0x80FFFFFFu); }},
      {"a sprite's blend", [&] { moving.BlendMode = 3; }},
      {"a texture made", [&] {
         auto t = std::make_unique<TDGTexture>(*carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "new");
         t->SetSize(4, 4);
       }},
      {"a blur asked for", [&] { mgr->RequestBlur(); }},
      {"another draw on the device", [&] {
         const TSpriteVertex q[3] = {};
         carad->D3DDevice()->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, q, sizeof(TSpriteVertex));
       }},
  };
  for (const Change& c : changes) {
    c.make();
    EXPECT_FALSE(HeldFrame()) << c.what;
    EXPECT_TRUE(HeldFrame()) << "after " << c.what;
  }
}
