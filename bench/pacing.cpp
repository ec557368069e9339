// Pacing of the real main loop on the real clock with an empty world: how far each batch's
// start lands from the period it waited for (17/17/16 ms in turn), over 10 s
// (VL_PACING_SECONDS overrides). Reported as counters: median and 99th percentile deviation,
// the worst case, updates per second and how many batches ran more than one update.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/MainWindow.h"
#include "platform/movie/NullMovie.h"
#include "platform/window/NullWindow.h"

namespace {

using Steady = std::chrono::steady_clock;

// Notes when each batch's first update starts.
class TimingWorld final : public app::IShellWorld {
 public:
  // One start time per batch, taken at the batch's first update, and the update count of every
  // batch, in the order they ran.
  std::vector<Steady::time_point> batchStarts;
  std::vector<int32_t> batchSizes;

  // frame_ counts every update, but a time is taken only on the first update after
  // SetUpdatesThisFrame. A batch of three updates therefore adds one entry.
  void Update() override {
    ++frame_;
    if (newBatch_) batchStarts.push_back(Steady::now());
    newBatch_ = false;
  }
  void Draw() override {}
  void MarkFrameSkipped() override {}
  int32_t Frame() const override { return frame_; }
  int SpeedMode() const override { return kSpeedNormal; }
  bool SkipDraw() const override { return false; }
  // The loop announces each batch here before running its updates; this arms the timestamp for the
  // next Update.
  void SetUpdatesThisFrame(int32_t n) override {
    newBatch_ = true;
    batchSizes.push_back(n);
  }
  bool PausesOnFocusLoss() const override { return false; }
  void RequestPause() override {}
  void MuteMusic(bool) override {}
  void RequestScreenshot() override {}
  void ReleaseDeviceObjects() override {}
  void RestoreDeviceObjects() override {}
  app::WorldSummary Summary() const override { return {}; }

 private:
  int32_t frame_ = 0;
  bool newBatch_ = false;
};

// Nearest-rank percentile on a sorted copy, so the caller's order is untouched. The index is
// ceil(q * n) - 1, clamped to the last element. With 200 values, 0.5 picks index 99, 0.99 picks
// 197 and 1.0 picks the maximum. An empty list gives 0.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

void BM_MainLoopPacing(benchmark::State& state) {
  const char* env = std::getenv("VL_PACING_SECONDS");
  // The environment value is parsed with atof; without it the run lasts 10 s.
  const double seconds = env ? std::atof(env) : 10.0;
  for (auto _ : state) {
    plat::Platform platform;
    platform.clock = std::make_unique<plat::RealClock>();
    platform.window = std::make_unique<plat::NullWindow>();
    platform.movie = std::make_unique<plat::NullMovie>();
    app::ShellSettings settings;
    TimingWorld* world = nullptr;
    app::TForm1Hooks hooks;
    hooks.ReadDisplaySettings = [](app::ShellSettings&) {};
    // The form owns the world; the hook keeps a raw pointer so the loop can read the recorded
    // times.
    hooks.CreateWorld = [&world](app::TForm1&) {
      auto w = std::make_unique<TimingWorld>();
      world = w.get();
      return w;
    };
    app::TForm1 form(platform, settings, std::move(hooks));
    // world is null until the form calls CreateWorld, and the loop below dereferences it after
    // FormCreate.
    form.FormCreate();
    std::vector<uint32_t> periods;
    const auto end = Steady::now() + std::chrono::duration<double>(seconds);
    size_t seen = 0;
    // Calls AppIdle without pause. Whenever a new batch start appears, it records the period that
    // batch waited for, so periods[k] pairs with batchStarts[k] as long as each AppIdle call
    // begins at most one batch.
    while (Steady::now() < end) {
      form.AppIdle();
      if (world->batchStarts.size() != seen) {
        seen = world->batchStarts.size();
        periods.push_back(form.LastBatchPeriod());
      }
    }
    std::vector<double> dev;
    // Each gap between consecutive batch starts is compared with the period recorded for the later
    // batch. For example, starts 17.4 ms apart against a period of 17 give a deviation of 0.4.
    for (size_t i = 1; i < world->batchStarts.size(); ++i) {
      const double ms = std::chrono::duration<double, std::milli>(world->batchStarts[i] - world->batchStarts[i - 1]).count();
      dev.push_back(std::fabs(ms - static_cast<double>(periods[i])));
    }
    const int multi = static_cast<int>(std::count_if(world->batchSizes.begin(), world->batchSizes.end(),
                                                     [](int32_t n) { return n > 1; }));
    state.counters["median_dev_ms"] = Percentile(dev, 0.5);
    state.counters["p99_dev_ms"] = Percentile(dev, 0.99);
    state.counters["max_dev_ms"] = Percentile(dev, 1.0);
    // Divides by the requested duration, not the measured one.
    state.counters["updates_per_s"] = static_cast<double>(world->Frame()) / seconds;
    state.counters["batches"] = static_cast<double>(world->batchSizes.size());
    state.counters["multi_update_batches"] = multi;
  }
}
// The whole timed loop runs exactly once.
BENCHMARK(BM_MainLoopPacing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
