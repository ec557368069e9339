#pragma once
// Watches a stage being played for the figures its wave tables are tuned by: how long the
// mothership lasts and how low it falls, and the longest stretch of play with no enemy on
// screen (the climb above the clouds, a set piece, is left out).
#include <cstdint>
#include <string>

class TOBJList;

namespace headless {

class BalanceWatch {
 public:
  // After each pass of the main loop that ran `updates` world updates (usually 0 or 1).
  void Observe(const TOBJList& world, uint64_t updates);
  // One line: "balance: ..." (see the runner's --stats).
  std::string Report() const;

 private:
  int64_t played_ = 0;           // updates in play (the game running, not paused)
  int64_t lostAt_ = -1;          // the played update at which the mothership fell to 0
  int32_t max_ = 0, lowest_ = 0, last_ = 0;
  int32_t atBoss_ = -1;          // the mothership when the stage's guardian arrived
  int64_t bossAt_ = -1;          // the played update of its arrival
  int64_t gap_ = 0, longestGap_ = 0, longestGapEnd_ = 0;
  bool cleared_ = false;
  int64_t clearedAt_ = -1;       // the played update at which the stage was won
};

}  // namespace headless
