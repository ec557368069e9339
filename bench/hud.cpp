// The HUD's cost: the play screen's gauges, clock, score panels and missile lamps, plus 200
// score pop-ups, chain bonuses and a screen of text (14 lines), drawn as one still frame. The
// sprite manager's CPU time per frame on the null device (collect, sort, vertex stream and
// state runs), and the draw pass on OpenGL (llvmpipe here) at 640 x 480, each against the same
// frame with the gauges alone (no text, no pop-ups).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchWorld.h"
#include "app/GameWorldShell.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/WindowDevice.h"
#include "objects/ObjectFactory.h"
#include "platform/Platform.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Stage : benchworld::Stage {
  explicit Stage(bool Gl) : benchworld::Stage(Gl, "hud") {}
};

void Populate(TOBJList& w, bool Text) {
  w.PlayerY = 300;
  w.PlayerShield = 3500;
  w.MothershipShield = 9000;
  w.MissileStock = 5;
  w.TimeLeft = 123450;
  w.GameScore = 123450;
  SpawnObject(w, "THPGauge2", {8, 8, 0});
  SpawnObject(w, "TMSGauge2", {8, 32, 0});
  SpawnObject(w, "TMiSGauge2", {8, 56, 0});
  SpawnObject(w, "TLimitTime", {216, 450});
  SpawnObject(w, "TMojiBack", {344, 18, 296});
  SpawnObject(w, "TMojiBack", {376, 42, 296});
  SpawnObject(w, "TScoreDisplay");
  if (!Text) return;
  for (int32_t i = 0; i < 200; ++i)
    SpawnObject(w, "TEnemyScore", {40 + (i * 71) % 560, 60 + (i * 37) % 380, 100 * (1 + i % 50)});
  for (int32_t i = 0; i < 8; ++i) SpawnObject(w, "TComBonus2", {80 + 60 * i, 100 + 40 * i, 2000, 3});
  for (int32_t l = 0; l < 14; ++l)
    SpawnObject(w, "TSprSentence", {std::string("the quick brown fox jumps over 123"), 320, 16 + 32 * l, 0, l % 5});
}

void Run(benchmark::State& state, bool Gl) {
  Stage s(Gl);
  if (!s.Error.empty()) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  TOBJList& w = s.W();
  Populate(w, state.range(0) != 0);
  for (int i = 0; i < 3; ++i) s.Shell->Update();  // everything placed and its sprites made
  s.Shell->Draw();
  const bool text = state.range(0) != 0;
  for (auto _ : state) {
    // The update (which clears the last frame's layer markers and lets pop-ups go) is not
    // timed; pop-ups that went are made again so that 200 are always up.
    state.PauseTiming();
    s.Shell->Update();
    int32_t popups = 0;
    for (int32_t i = 0; i < w.Count(); ++i) popups += !w.Item(i)->Dead && w.Item(i)->Name == "TEnemyScore";
    for (int32_t i = popups; text && i < 200; ++i) SpawnObject(w, "TEnemyScore", {40 + (i * 71) % 560, 60 + (i * 37) % 380, 1500});
    state.ResumeTiming();
    s.Shell->Draw();
    if (Gl) glFinish();
  }
  state.counters["objects"] = w.Count();
}

void BM_HudDrawNullDevice(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_HudDrawNullDevice)->ArgName("text")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_HudDrawGl640(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_HudDrawGl640)
    ->ArgName("text")
    ->Arg(0)
    ->Arg(1)
    ->MinTime(2.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
