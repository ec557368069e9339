// The sprite manager's cost: CPU only (2000 sprites on the null device: list, sort, vertex
// stream and state runs) and the full sprite pass on OpenGL at 640 x 480 (500 sprites in the
// soft alpha layer, 500 in the soft additive layer, 1000 on the screen, both captures, glow
// with six passes, four full-screen composites, present and finish). The OpenGL cases report
// the CPU time of all threads (llvmpipe renders on worker threads) beside the wall time.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "gfx/GraphicsDevice.h"
#include "spritelab/SpriteLab.h"
#include "gfx/SpriteManager.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gl/GlDevice.h"

using namespace plat::gfx;

namespace {

struct Rng {
  uint32_t seed = 12345;
  uint32_t Next() {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  }
};

struct Scene {
  std::unique_ptr<TDGCarad> carad;
  std::unique_ptr<TSpriteEXManager> manager;
  std::vector<std::unique_ptr<TDGTexture>> textures;
  std::vector<std::unique_ptr<TSpriteEX>> sprites;
};

std::unique_ptr<TDGTexture> Sheet(TDGCarad& C, uint32_t Tint) {
  auto t = std::make_unique<TDGTexture>(C, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "bench");
  t->SetSize(256, 256);
  int32_t pitch;
  uint8_t* bits;
  if (t->LockRect(0, nullptr, 0, pitch, bits)) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        PackArgb(t->Format(), bits + y * pitch + x * BytesPerPixel(t->Format()),
                 0xFF000000u | ((static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8) ^ Tint));
    t->UnlockRect();
  }
  return t;
}

// 2000 rotated 32 x 32 sprites (alpha 0xC0): a quarter deep (soft alpha layer), a quarter in the soft
// additive layer, half on the screen. Mixed: four sheets and three blend modes in ten depths
// per layer (about 370 draws, as a busy stage gives); plain: one sheet and one blend mode, so
// each depth draws as one run (the state changes of the pass alone).
void Populate(Scene& S, bool Mixed) {
  for (uint32_t i = 0; i < 4; ++i) S.textures.push_back(Sheet(*S.carad, i * 0x305070u));
  Rng r;
  for (int i = 0; i < 2000; ++i) {
    TSpriteEXDesc d;
    d.Device = S.carad.get();
    d.Width = d.Height = 32;
    d.Colour = 0xC0FFFFFFu;
    d.BlendMode = static_cast<uint8_t>(1 + r.Next() % 3);
    if (!Mixed) d.BlendMode = 1;
    // Ten depths per layer, as objects of one kind share theirs.
    const uint16_t band = static_cast<uint16_t>(r.Next() % 10);
    d.Depth = static_cast<uint16_t>(i < 500 ? 52000 + band * 700 : i < 1000 ? 26000 + band * 2000 : 3000 + band * 2000);
    auto s = std::make_unique<TSpriteEX>(d);
    s->Depth = d.Depth;
    s->BlendMode = d.BlendMode;
    const uint32_t sheet = r.Next() % 4;
    s->AddTexture(S.textures[Mixed ? sheet : 0].get(), 0, 0, 256, 256);
    s->MovePivot(16, 16);
    s->MoveTo(static_cast<float>(r.Next() % 640), static_cast<float>(r.Next() % 480));
    s->Rotate(static_cast<int32_t>(r.Next() % 4096));
    S.sprites.push_back(std::move(s));
  }
  // Four full-screen composites: the two soft layers and the glow (twice).
  struct Composite {
    uint16_t depth;
    uint8_t blend;
    TDGTexture* tex;
  } comps[] = {{19001, 1, S.manager->SoftAlphaLayer()},
               {12000, 3, S.manager->SoftAdditiveLayer()},
               {2000, 3, S.manager->GlowResult()},
               {1999, 1, S.manager->GlowResult()}};
  for (const Composite& c : comps) {
    TSpriteEXDesc d;
    d.Device = S.carad.get();
    d.Width = 640;
    d.Height = 480;
    d.Colour = 0x60FFFFFFu;
    d.BlendMode = c.blend;
    d.Depth = c.depth;
    auto s = std::make_unique<TSpriteEX>(d);
    s->Depth = c.depth;
    s->BlendMode = c.blend;
    if (c.tex) s->AddTexture(c.tex, 0, 0, static_cast<int32_t>(c.tex->Width()), static_cast<int32_t>(c.tex->Height()));
    S.sprites.push_back(std::move(s));
  }
}

void Frame(Scene& S, bool Gl) {
  Device& d = *S.carad->D3DDevice();
  TSpriteEXManager& m = *S.manager;
  d.BeginScene();
  d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102040u, 1.0f, 0);
  m.Clear();
  for (auto& s : S.sprites) m.Add(*s);
  m.AddLayerMarkers();
  m.Sort();
  m.BuildVertices();
  m.Draw();
  d.EndScene();
  if (Gl) {
    d.Present();
    glFinish();
  }
}

void BM_SpriteManagerCpu2000(benchmark::State& state) {
  Scene s;
  s.carad = std::make_unique<TDGCarad>(CreateNullDevice());
  if (!s.carad->Loaded(640, 480)) {
    state.SkipWithError("null device creation failed");
    return;
  }
  s.manager = std::make_unique<TSpriteEXManager>(*s.carad, true, true);
  Populate(s, true);
  Frame(s, false);
  for (auto _ : state) Frame(s, false);
  state.counters["draws"] = s.manager->DrawCallCount;
}
BENCHMARK(BM_SpriteManagerCpu2000)->Unit(benchmark::kMillisecond);

void BM_SpritePassGl640(benchmark::State& state) {
  std::string error;
  auto dev = CreateHeadlessGlDevice(640, 480, &error);
  if (!dev) {
    state.SkipWithError(("no OpenGL: " + error).c_str());
    return;
  }
  Scene s;
  s.carad = std::make_unique<TDGCarad>(std::move(dev));
  if (!s.carad->Loaded(640, 480)) {
    state.SkipWithError("device creation failed");
    return;
  }
  s.manager = std::make_unique<TSpriteEXManager>(*s.carad, true, true);
  s.manager->SetGlowPasses(5);  // six passes
  s.manager->SetGlowThreshold(64, 64, 64);
  Populate(s, state.range(0) != 0);
  for (int i = 0; i < 3; ++i) Frame(s, true);  // shader variants compiled and warmed
  for (auto _ : state) Frame(s, true);
  state.counters["draws"] = s.manager->DrawCallCount;
  if (const char* shot = std::getenv("VL_BENCH_SCREENSHOT")) {
    s.manager->RequestScreenshot(shot);
    Frame(s, true);
  }
}
BENCHMARK(BM_SpritePassGl640)->ArgName("mixed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime()->UseRealTime();

// The sprite lab scene at 640 x 480, for a look at it (VL_BENCH_SCREENSHOT=... also saves it).
void BM_SpriteLab640(benchmark::State& state) {
  std::string error;
  auto dev = CreateHeadlessGlDevice(640, 480, &error);
  if (!dev) {
    state.SkipWithError(("no OpenGL: " + error).c_str());
    return;
  }
  TDGCarad carad(std::move(dev));
  if (!carad.Loaded(640, 480)) {
    state.SkipWithError("device creation failed");
    return;
  }
  TSpriteLab lab(carad);
  for (int i = 0; i < 99; ++i) lab.Update();
  for (auto _ : state) {
    lab.Render();
    carad.D3DDevice()->Present();
    glFinish();
  }
  if (const char* shot = std::getenv("VL_BENCH_SCREENSHOT")) {
    lab.RequestScreenshot(std::string(shot) + ".lab.bmp");
    lab.Render();
  }
}
BENCHMARK(BM_SpriteLab640)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
