/*
 * Hands out draw priorities from seven rolling counters, each held to its own band. counterInit
 * sets every counter to its reset value during static start-up, and ResetDrawCounters restores
 * them later.
 */
#include "objects/DrawPriority.h"

namespace {

struct CounterBand {
  int32_t Reset;
  int32_t WrapAbove;
  int32_t WrapTo;
};
// Counter 6 starts above its band on purpose: its first user wraps it into the band.
constexpr CounterBand kBands[kDrawCounterCount] = {
    {5000, 7000, 5000},   {2200, 4900, 2200},   {3000, 6000, 3000},   {19500, 19600, 19500},
    {12100, 14900, 12100}, {3000, 1099, 1000},  {18000, 22000, 18000},
};

struct CounterInit {
  CounterInit() { ResetDrawCounters(); }
};
const CounterInit counterInit;

}  // namespace

int32_t DrawCounters[kDrawCounterCount];

void ResetDrawCounters() {
  for (int i = 0; i < kDrawCounterCount; ++i) DrawCounters[i] = kBands[i].Reset;
}

int32_t TakeDrawPriority(int Counter) {
  if (Counter < 1 || Counter > kDrawCounterCount) return 0;
  const CounterBand& b = kBands[Counter - 1];
  return TakeDrawPriority(Counter, b.WrapAbove, b.WrapTo);
}

int32_t TakeDrawPriority(int Counter, int32_t WrapAbove, int32_t WrapTo) {
  if (Counter < 1 || Counter > kDrawCounterCount) return 0;
  int32_t& c = DrawCounters[Counter - 1];
  const int32_t value = c;
  ++c;
  // Counter 1 hands out 7000, steps to 7001, passes 7000 and restarts at 5000; counter 6 hands out
  // 3000 first and then wraps to 1000.
  if (c > WrapAbove) c = WrapTo;
  return value;
}
