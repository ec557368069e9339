// Frame pacing of the main loop on a fake clock: the 17/17/16 period table, slow and fast
// speeds, the catch-up rule for late batches and its limit after a long stall.
#include <gtest/gtest.h>

#include "ShellFixture.h"

namespace {

using apptest::Shell;
using apptest::ShellOptions;
using app::IShellWorld;

struct Step {
  uint32_t advanceMs;  // clock advance before the pass
  int updates;         // updates the pass must run (0: it only sleeps)
};

struct PeriodCase {
  const char* name;
  int speed;
  std::vector<Step> steps;  // the first pass (elapsed since "never") always runs one update
};

// Each pass takes the next period of the table, whether it runs a batch or only sleeps.
TEST(Pacing, EachPassTakesTheNextPeriodInTurn) {
  const PeriodCase cases[] = {
      {"on time: 17, 17, 16 then again", IShellWorld::kSpeedNormal,
       {{0, 1}, {17, 1}, {16, 1}, {17, 1}, {17, 1}, {16, 1}, {17, 1}}},
      {"16 ms is short of a 17 ms period", IShellWorld::kSpeedNormal, {{0, 1}, {16, 0}}},
      {"a sleeping pass still moves the table on", IShellWorld::kSpeedNormal,
       {{0, 1}, {16, 0}, {0, 1}}},  // second pass: P 17, third pass: P 16 with 16 ms elapsed
      {"16 ms is short again after the 16 ms period", IShellWorld::kSpeedNormal,
       {{0, 1}, {17, 1}, {16, 1}, {16, 0}, {1, 1}}},
      {"slow speed doubles: 34, 34, 32", IShellWorld::kSpeedSlow,
       {{0, 1}, {34, 1}, {32, 1}, {34, 1}, {34, 1}, {32, 1}}},
      {"slow: 33 ms is short of 34 but enough for 32", IShellWorld::kSpeedSlow, {{0, 1}, {33, 0}, {0, 1}}},
  };
  for (const PeriodCase& c : cases) {
    SCOPED_TRACE(c.name);
    Shell shell;
    shell.world().speed = c.speed;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(shell.Pass(c.steps[i].advanceMs), c.steps[i].updates) << "pass " << i + 1;
    }
  }
}

TEST(Pacing, OnlySleepsOneMillisecondWhenEarly) {
  Shell shell;
  shell.Pass(0);
  const uint32_t sleepsBefore = shell.clock().Sleeps();
  EXPECT_EQ(shell.Pass(5), 0);
  EXPECT_EQ(shell.clock().Sleeps(), sleepsBefore + 1);
  EXPECT_EQ(shell.world().draws, 1);  // no draw without a batch
}

struct CountCase {
  const char* name;
  uint32_t startMs;
  int speed;
  int32_t frameLimit;
  int onTimePasses;  // passes run on time before the steps (the first at the start time)
  std::vector<Step> steps;
};

// Runs `passes` on-time passes: the first at the start time, then each exactly its period later
// (pass k takes table entry k mod 3).
void RunOnTime(Shell& shell, int passes, int speed) {
  for (int k = 0; k < passes; ++k) {
    const uint32_t p = app::TForm1::kPeriods[k % 3] * (speed == IShellWorld::kSpeedSlow ? 2 : 1);
    shell.Pass(k == 0 ? 0 : p);
  }
}

TEST(Pacing, UpdateCountCatchesUpLateBatches) {
  constexpr int kNormal = IShellWorld::kSpeedNormal;
  constexpr int kFast = IShellWorld::kSpeedFast;
  // After 13 on-time passes the next pass has P = 17, the last batch took 17 ms and ran 1.
  const CountCase cases[] = {
      {"100 ms stall: round(117 / 17) - 1 = 6", 1000, kNormal, INT32_MAX, 13, {{100, 6}}},
      {"one late frame is caught up once, not twice", 1000, kNormal, INT32_MAX, 13, {{34, 2}, {16, 1}, {17, 1}}},
      {"on time stays at one update", 1000, kNormal, INT32_MAX, 13, {{17, 1}, {16, 1}, {17, 1}}},
      {"11th batch still runs one update whatever the delay", 1000, kNormal, INT32_MAX, 10, {{100, 1}}},
      {"12th batch catches up: round(117 / 16) - 1", 1000, kNormal, INT32_MAX, 11, {{100, 6}}},
      {"world frame at most 10 keeps one update", 1000, kNormal, 10, 13, {{100, 1}, {500, 1}}},
      {"fast: round(117 / 17) - 2 (the last batch ran 2), doubled", 1000, kFast, INT32_MAX, 13, {{100, 10}}},
      {"fast speed doubles the first batches too", 1000, kFast, INT32_MAX, 1, {{17, 2}, {100, 2}}},
      {"clock wrapping past 2^32 keeps pacing", 0xFFFFFF80u, kNormal, INT32_MAX, 13, {{17, 1}, {16, 1}, {100, 6}}},
      {"10 s stall is capped, then two capped batches at most", 1000, kNormal, INT32_MAX, 13,
       {{10000, app::TForm1::kMaxCatchUpUpdates}, {16, app::TForm1::kMaxCatchUpUpdates}, {17, 1}, {17, 1}}},
      {"cap applies before the fast doubling", 1000, kFast, INT32_MAX, 13,
       {{10000, 2 * app::TForm1::kMaxCatchUpUpdates}}},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShellOptions o;
    o.startMs = c.startMs;
    Shell shell(std::move(o));
    shell.world().speed = c.speed;
    shell.world().frameLimit = c.frameLimit;
    RunOnTime(shell, c.onTimePasses, c.speed);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(shell.Pass(c.steps[i].advanceMs), c.steps[i].updates) << "step " << i + 1;
      EXPECT_EQ(shell.world().updatesThisFrame, c.steps[i].updates);
    }
  }
}

TEST(Pacing, BatchSkipsDrawingAllButItsLastUpdateAndDrawsOnce) {
  Shell shell;
  RunOnTime(shell, 13, IShellWorld::kSpeedNormal);
  const int skippedBefore = shell.world().skipped;
  const int drawsBefore = shell.world().draws;
  ASSERT_EQ(shell.Pass(100), 6);
  EXPECT_EQ(shell.world().skipped - skippedBefore, 5);
  EXPECT_EQ(shell.world().draws - drawsBefore, 1);
  EXPECT_EQ(shell.form().PrevSkip(), 6);
}

TEST(Pacing, WorldSkippingTheDrawIsNotCountedButTheBatchIs) {
  Shell shell;
  shell.Pass(0);  // drawn, then counted into Fps at once (1000 ms since time 0)
  shell.world().skipDraw = true;
  const uint32_t batches = shell.form().FramesRun();
  ASSERT_EQ(shell.Pass(17), 1);
  EXPECT_EQ(shell.world().draws, 1);
  EXPECT_EQ(shell.form().DrawnFrames(), 0);
  EXPECT_EQ(shell.form().FramesRun(), batches + 1);
}

TEST(Pacing, FramesPerSecondCountsDrawnFramesOncePerSecond) {
  Shell shell;
  shell.Pass(0);  // at 1000 ms, first count: one frame
  EXPECT_EQ(shell.settings().Fps, 1);
  for (int k = 0; k < 59; ++k) ASSERT_EQ(shell.Pass(k % 3 == 1 ? 16 : 17), 1);  // 59 batches in 983 ms
  EXPECT_EQ(shell.settings().Fps, 1);
  ASSERT_EQ(shell.Pass(16), 0);  // 999 ms: not yet a second
  EXPECT_EQ(shell.settings().Fps, 1);
  ASSERT_EQ(shell.Pass(1), 1);  // 1000 ms: this pass's frame is the 60th of the second
  EXPECT_EQ(shell.settings().Fps, 60);
  EXPECT_EQ(shell.form().DrawnFrames(), 0);
}

}  // namespace
