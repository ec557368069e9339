#pragma once
// Limits how many uploads each address may send: a bucket per address holding up to `burst`
// uploads, refilled at a steady rate. Addresses whose buckets are full again are forgotten
// when the table grows large, so a flood of addresses cannot fill the memory.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace ranking {

// Per-address upload buckets.
class UploadLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  UploadLimiter(double burst, double perMinute, size_t mostAddresses = 100000);

  // True when the address may upload now (and counts the upload).
  bool Allow(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens = 0;
    Clock::time_point last;
  };
  double Refill(const Bucket& b, Clock::time_point now) const;

  double burst_, perSecond_;
  size_t mostAddresses_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace ranking
