/*
 * Gathers balance figures for one stage from snapshots of the world, then formats them. Observe
 * skips passes that ran no updates, states other than Playing, and everything after the stage is
 * cleared; its time unit is the played update. It tracks the lowest and last shield, the first
 * update with no shield left, the guardian's arrival, and runs of play with neither an enemy on
 * screen nor the climb. Report turns update counts into seconds at 60 per second.
 */
#include "BalanceWatch.h"

#include <algorithm>
#include <cstdio>

#include "world/World.h"

namespace headless {
namespace {

constexpr double kUpdatesPerSecond = 60.0;

// Inclusive bounds, so an object exactly on the edge counts as on screen.
bool OnScreen(const TOBJ& o) { return o.X >= 0 && o.X <= 640 && o.Y >= 0 && o.Y <= 480; }

}  // namespace

void BalanceWatch::Observe(const TOBJList& world, uint64_t updates) {
  if (updates == 0 || world.State != TPlayState::Playing || cleared_) return;
  if (world.StageCleared) {
    cleared_ = true;
    clearedAt_ = played_;
    return;
  }
  // The first counted pass sets both max and lowest from the world's shield maximum.
  if (played_ == 0) max_ = lowest_ = world.MothershipShieldMax;
  const auto n = static_cast<int64_t>(updates);
  played_ += n;
  last_ = world.MothershipShield;
  lowest_ = std::min(lowest_, last_);
  // Only the first fall to zero or below is kept.
  if (lostAt_ < 0 && last_ <= 0) lostAt_ = played_;
  bool enemy = false, climbing = false, boss = false;
  for (int32_t i = 0; i < world.Count(); ++i) {
    const TOBJ* o = world.Item(i);
    if (o->Dead) continue;
    // A live TVScroll object counts as the climb, which also resets the gap even when no enemy is
    // shown.
    if (o->Name == "TVScroll") climbing = true;
    if (o->Kind == ObjKind::Enemy) {
      if (o->Name == "TBoss") boss = true;
      if (OnScreen(*o)) enemy = true;
    }
  }
  if (boss && bossAt_ < 0) {
    bossAt_ = played_;
    atBoss_ = last_;
  }
  // Three one-update passes with no enemy on screen and no climb take gap from 0 to 3.
  gap_ = enemy || climbing ? 0 : gap_ + n;
  if (gap_ > longestGap_) {
    longestGap_ = gap_;
    // Records the played update at which the longest run was last extended.
    longestGapEnd_ = played_;
  }
}

std::string BalanceWatch::Report() const {
  char line[600];
  const auto seconds = [](int64_t updates) { return static_cast<double>(updates) / kUpdatesPerSecond; };
  // A max of zero is treated as 0% instead of dividing by it.
  const auto percent = [this](int32_t v) { return max_ > 0 ? 100.0 * v / max_ : 0.0; };
  char lost[64];
  if (lostAt_ >= 0)
    std::snprintf(lost, sizeof lost, "lost after %.1f s", seconds(lostAt_));
  else
    std::snprintf(lost, sizeof lost, "kept %.1f s", seconds(played_));
  char boss[96] = "guardian not reached";
  if (bossAt_ >= 0)
    std::snprintf(boss, sizeof boss, "at the guardian (%.1f s) %d (%.0f%%)", seconds(bossAt_), atBoss_, percent(atBoss_));
  char won[96] = "";
  if (cleared_)
    std::snprintf(won, sizeof won, ", stage cleared at %.1f s (the guardian beaten in %.1f s)", seconds(clearedAt_),
                  seconds(clearedAt_ - bossAt_));
  std::snprintf(line, sizeof line,
                "balance: mothership %s, %s, lowest %d (%.0f%%), last %d of %d (%.0f%%)%s; longest stretch without "
                "an enemy on screen %.1f s (ending at %.1f s of play)",
                lost, boss, lowest_, percent(lowest_), last_, max_, percent(last_), won,
                seconds(longestGap_), seconds(longestGapEnd_));
  return line;
}

}  // namespace headless
