/*
 * Reads the system's monotonic and real-time clocks to give the main loop its millisecond time,
 * its sleeps and a seed.
 */
#include "platform/sys/Clock.h"

#include <cerrno>
#include <ctime>

namespace plat {

uint32_t RealClock::NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The time is built in 64 bits and then truncated; e.g. 5 s plus 2,500,000 ns gives 5002.
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}

void RealClock::SleepMs(uint32_t ms) {
  timespec req{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
  // clock_nanosleep returns the error number itself, and after a signal req holds the time left,
  // so the loop sleeps only the remainder.
  while (clock_nanosleep(CLOCK_MONOTONIC, 0, &req, &req) == EINTR) {
  }
}

uint32_t RealClock::EntropySeed() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<uint32_t>(ts.tv_sec) * 1000003u ^ static_cast<uint32_t>(ts.tv_nsec);
}

}  // namespace plat
