/*
 * Limits uploads per address: each address starts with a full bucket of `burst` tokens, every
 * allowed upload spends one, and the bucket regains perMinute/60 tokens a second up to `burst`;
 * the mutex lets Allow be called from any thread.
 */
#include "UploadLimiter.h"

#include <algorithm>

namespace ranking {

UploadLimiter::UploadLimiter(double burst, double perMinute, size_t mostAddresses)
    : burst_(burst), perSecond_(perMinute / 60.0), mostAddresses_(mostAddresses) {}

double UploadLimiter::Refill(const Bucket& b, Clock::time_point now) const {
  const double seconds = std::chrono::duration<double>(now - b.last).count();
  // Negative elapsed time counts as none. For example, with burst 5 and 5 a minute, an empty
  // bucket regains one token after 12 seconds.
  return std::min(burst_, b.tokens + std::max(seconds, 0.0) * perSecond_);
}

bool UploadLimiter::Allow(const std::string& address, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (buckets_.size() >= mostAddresses_) {
    std::erase_if(buckets_, [&](const auto& item) { return Refill(item.second, now) >= burst_; });
    if (buckets_.size() >= mostAddresses_) return false;  // every known address is busy: take no new one
  }
  auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& b = it->second;
  b.tokens = Refill(b, now);
  b.last = std::max(b.last, now);
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

}  // namespace ranking
