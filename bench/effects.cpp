// The cost of a heavy explosion stretch: a wave of stage-1 fighters blown apart by a missile
// salvo over and over (every 8 updates a large, two middle and six small cascades, all with
// their fireballs, smoke, sparks, fragments and flashes), at effect level 0 and 2. Reported:
// the objects alive, the world update's CPU time and the draw pass on OpenGL (llvmpipe here)
// at 640 x 480 with the shared effect sheets, beside the same frame with no explosions.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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
  explicit Stage(bool Gl) : benchworld::Stage(Gl, "fx") {}
};

// One update of the stretch: every 8th update a salvo's worth of cascades across the wave.
void Salvo(TOBJList& w, int32_t Update) {
  if (Update % 8 != 0) return;
  const int32_t k = Update / 8;
  const int32_t cx = 200 + (k * 97) % 300, cy = 120 + (k * 53) % 240;
  SpawnObject(w, "TExplarge", {cx, cy, 1});
  SpawnObject(w, "TExpmiddle", {cx - 80, cy + 40, 1});
  SpawnObject(w, "TExpmiddle", {cx + 70, cy - 50, 1});
  for (int32_t i = 0; i < 6; ++i) SpawnObject(w, "TExpSmall", {cx - 150 + 60 * i, cy + ((i * 37) % 120) - 60, 1});
}

void Run(benchmark::State& state, bool Gl) {
  const int32_t level = static_cast<int32_t>(state.range(0));  // -1: no explosions
  Stage s(Gl);
  if (!s.Error.empty()) {
    state.SkipWithError(s.Error.c_str());
    return;
  }
  TOBJList& w = s.W();
  w.Settings.EffectLevel = level < 0 ? 0 : level;
  int32_t u = 0;
  for (; u < 120; ++u) {  // the stretch in full swing
    if (level >= 0) Salvo(w, u);
    s.Shell->Update();
    if (Gl) s.Shell->Draw();
  }
  double update = 0, draw = 0, objects = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (level >= 0) Salvo(w, u);
    s.Shell->Update();
    const auto t1 = Clock::now();
    if (Gl) {
      s.Shell->Draw();
      glFinish();
    }
    const auto t2 = Clock::now();
    ++u;
    update += std::chrono::duration<double, std::milli>(t1 - t0).count();
    draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
    objects += w.Count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  // VL_BENCH_SCREENSHOT=FILE keeps a picture of the stretch at level 2 (for a look at it).
  if (const char* shot = std::getenv("VL_BENCH_SCREENSHOT"); shot && Gl && level == 2) {
    s.Shell->RequestScreenshot();
    s.Shell->Update();
    s.Shell->Draw();
    std::error_code ec;
    fs::copy_file(s.Dir / "Screenshots" / "VL000000.BMP", shot, fs::copy_options::overwrite_existing, ec);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["objects"] = objects / n;
  state.counters["update_ms"] = update / n;
  if (Gl) state.counters["draw_ms"] = draw / n;
}

// The update alone (the draw pass of the null device is not counted).
void BM_ExplosionStretchUpdate(benchmark::State& state) { Run(state, false); }
BENCHMARK(BM_ExplosionStretchUpdate)->ArgName("level")->Arg(0)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Update and draw on OpenGL at 640 x 480; level -1 is the same frame without explosions.
void BM_ExplosionStretchGl640(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_ExplosionStretchGl640)
    ->ArgName("level")
    ->Arg(-1)
    ->Arg(0)
    ->Arg(2)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
