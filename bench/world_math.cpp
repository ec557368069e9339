// Costs of the per-frame object work: point rotation, the rotated-quad overlap test, the
// joint-against-joint hit test between jointed figures, and the removal step.
#include <benchmark/benchmark.h>

#include <vector>

#include "objects/GameMath.h"
#include "objects/Object.h"
#include "objects/WorldBase.h"

namespace {

void BM_RotatePoint(benchmark::State& state) {
  float x = 10.0f, y = 5.0f;
  int32_t a = 0;
  for (auto _ : state) {
    RotatePoint(x, y, a++, 320.0f, 240.0f);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_RotatePoint);

// A figure of N turned square joints in a row, each with one hit quad.
class Figure : public TOBJ {
 public:
  Figure(TWorldBase& w, int n, int x0, int y0) : TOBJ(w) {
    for (int i = 0; i < n; ++i) {
      AddJoint(JointCount, x0 + 12 * i, y0, 16, 16, 100, 1);
      TSpriteEX& s = Joints[static_cast<size_t>(JointCount - 1)]->Sprite();
      s.AddHitArea({0, 0}, {16, 0}, {16, 16}, {0, 16}, 1);
      s.HitEnabled = true;
      s.MovePivot(8, 8);
      s.Rotate(300 * i);
    }
  }
};

void BM_HitTestFigures(benchmark::State& state) {
  TWorldBase w;
  const int n = static_cast<int>(state.range(0));
  Figure a(w, n, 0, 0), b(w, n, 6, 6);
  for (auto _ : state) benchmark::DoNotOptimize(HitTest(a, b));
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_HitTestFigures)->Arg(1)->Arg(8)->Arg(24);

void BM_RemoveDead(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    TWorldBase w;
    for (int i = 0; i < n; ++i) w.Spawn<TOBJ>()->Dead = (i % 3 == 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(w.Objects.RemoveDead());
    state.PauseTiming();
    w.Objects.Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RemoveDead)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
