// The per-address upload limit.
#include <gtest/gtest.h>

#include "UploadLimiter.h"

using ranking::UploadLimiter;
using namespace std::chrono_literals;

TEST(server_limits, EachAddressGetsABurstThenASteadyRate) {
  UploadLimiter limiter(3, 6, 4);  // 3 at once, then one every 10 s; at most 4 addresses kept
  const auto t0 = UploadLimiter::Clock::time_point{} + 1h;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.Allow("a", t0));
  EXPECT_FALSE(limiter.Allow("a", t0 + 9s));
  EXPECT_TRUE(limiter.Allow("a", t0 + 10s));
  EXPECT_FALSE(limiter.Allow("a", t0 + 11s));
  EXPECT_TRUE(limiter.Allow("b", t0 + 11s));  // others are not held up
  // A clock that steps back gives nothing back.
  EXPECT_FALSE(limiter.Allow("a", t0));
  // A full table forgets the addresses that are idle again, and takes no new ones while all
  // are busy.
  EXPECT_TRUE(limiter.Allow("c", t0 + 11s));
  EXPECT_TRUE(limiter.Allow("d", t0 + 11s));
  EXPECT_FALSE(limiter.Allow("e", t0 + 12s));
  EXPECT_TRUE(limiter.Allow("e", t0 + 1h));
}
