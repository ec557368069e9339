#pragma once
// Checks uploaded games on a fixed number of worker threads, each running one check at a time
// in a process of its own (the re-simulating program), so that a hostile replay can at worst
// end its own process, and a check that runs too long is killed. The queue of games waiting
// is bounded: when it is full an upload is turned away at once instead of waiting.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Uploads.h"

namespace ranking {

// How many checks run at once, wait, and how long one may take.
struct VerifyOptions {
  std::string program;     // the re-simulating program (vesperlance-verify)
  int workers = 1;         // checks at once
  size_t queueLimit = 8;   // checks waiting for a worker
  int timeoutSeconds = 60; // a check running longer is killed
};

enum class VerifyStatus { Checked, Invalid, Failed, Busy };

// The answer of one check.
struct VerifyResult {
  VerifyStatus status = VerifyStatus::Failed;
  ReplayOutcome outcome;
  std::string error;
};

// The worker threads and the bounded queue of checks.
class VerifyPool {
 public:
  explicit VerifyPool(VerifyOptions options);
  ~VerifyPool();
  VerifyPool(const VerifyPool&) = delete;
  VerifyPool& operator=(const VerifyPool&) = delete;

  // Checks a replay (in the form the game downloads) and waits for the answer; Busy at once
  // when the queue is full.
  VerifyResult Check(std::vector<uint8_t> replay);

 private:
  struct Job {
    std::vector<uint8_t> replay;
    std::promise<VerifyResult> done;
  };
  void Work();

  VerifyOptions options_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

// Runs the re-simulating program once on a replay.
VerifyResult RunCheckProgram(const std::string& program, const std::vector<uint8_t>& replay, int timeoutSeconds);

}  // namespace ranking
