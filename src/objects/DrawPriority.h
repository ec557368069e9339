#pragma once
// The rolling draw-priority counters the effect families share, so that effects of one family
// made one after another overlap in the order they were made. Main thread only.
#include <cstdint>

// Rolling draw-priority counters 1..7 shared by the effect families.
inline constexpr int kDrawCounterCount = 7;
extern int32_t DrawCounters[kDrawCounterCount];  // counter n is DrawCounters[n - 1]
void ResetDrawCounters();
// Takes counter n's value as a draw priority, then advances it; once it passes WrapAbove
// it is set back to WrapTo. The first form uses the counter's usual band.
int32_t TakeDrawPriority(int Counter);
int32_t TakeDrawPriority(int Counter, int32_t WrapAbove, int32_t WrapTo);
