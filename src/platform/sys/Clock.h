#pragma once
// Millisecond time and short sleeps for the main loop. The time is a 32-bit millisecond count
// that wraps after about 49.7 days; callers subtract with unsigned arithmetic, so the wrap is
// harmless. FakeClock lets tests and the headless runner decide what time it is.
#include <cstdint>

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // A seed for generators that do not affect play (effects, backgrounds).
  virtual uint32_t EntropySeed() = 0;
};

// Monotonic system time in milliseconds, truncated to 32 bits.
class RealClock final : public Clock {
 public:
  uint32_t NowMs() override;
  void SleepMs(uint32_t ms) override;
  uint32_t EntropySeed() override;
};

// A clock that only moves when told. Sleeping advances it by the time slept (unless switched
// off), so a loop that waits for time to pass still makes progress.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(uint32_t startMs = 1000, uint32_t seed = 1) : now_(startMs), seed_(seed) {}
  uint32_t NowMs() override { return now_; }
  void SleepMs(uint32_t ms) override {
    ++sleeps_;
    if (sleepAdvances_) now_ += ms;
  }
  uint32_t EntropySeed() override { return seed_; }

  void Advance(uint32_t ms) { now_ += ms; }
  void Set(uint32_t ms) { now_ = ms; }
  void SetSleepAdvances(bool on) { sleepAdvances_ = on; }
  uint32_t Sleeps() const { return sleeps_; }

 private:
  uint32_t now_;
  uint32_t seed_;
  uint32_t sleeps_ = 0;
  bool sleepAdvances_ = true;
};

}  // namespace plat
