/*
 * Profiles the drawn frames of a headless run and the times of one-shot milestones. The first
 * BeginPass waits for the device and takes baselines of the device tallies and per-thread CPU
 * time. Each EndPass that drew waits again, records the frame's wall time and overwrites the
 * closing tallies. Report divides the differences by the frame count. Thread and process times
 * come from /proc and POSIX clocks, so this is Linux-specific.
 */
#include "FrameProfile.h"

#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/gl/GlDevice.h"

namespace headless {
namespace {

// A monotonic clock, so frame times are unaffected by wall-clock changes.
double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The value at fraction q of the sorted times (nearest rank).
double Percentile(const std::vector<double>& sorted, double q) {
  // Adding 0.999999 acts as a ceiling for the rank. With 10 times, q = 0.95 gives rank 10 →
  // sorted[9], and q = 0.5 gives 5.999999 → 5 → sorted[4].
  if (sorted.empty()) return 0;
  size_t i = static_cast<size_t>(q * static_cast<double>(sorted.size()) + 0.999999);
  i = std::clamp<size_t>(i, 1, sorted.size());
  return sorted[i - 1];
}

// Milliseconds since the process started (its start time in /proc is in clock ticks since boot).
double SinceProcessStart() {
  // The process name in parentheses may contain spaces, so fields are counted from after the last
  // ')'. The first field there is field 3. Field 22 is the start time in clock ticks since boot,
  // which matches CLOCK_BOOTTIME. An unreadable stat gives 0.
  std::ifstream stat("/proc/self/stat");
  std::string text;
  std::getline(stat, text);
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  double start = 0;
  for (int i = 3; i <= 22 && rest >> field; ++i)
    if (i == 22) start = std::stod(field) / static_cast<double>(::sysconf(_SC_CLK_TCK));
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - start) * 1000.0;
}

double CpuMs(clockid_t clock) {
  timespec t{};
  ::clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) * 1e-6;
}

}  // namespace

// Repeated names are ignored, so only the first call for each name counts.
void FrameProfile::Milestone(const std::string& what) {
  for (const auto& m : milestones_)
    if (m.what == what) return;
  milestones_.push_back({what, SinceProcessStart(), CpuMs(CLOCK_PROCESS_CPUTIME_ID), CpuMs(CLOCK_THREAD_CPUTIME_ID)});
}

// counted_ is null when the device is null or not a DeviceBase; then the tallies stay zero and the
// per-frame counts print as 0.
FrameProfile::FrameProfile(plat::gfx::Device* device)
    : device_(device), counted_(dynamic_cast<const plat::gfx::DeviceBase*>(device)) {}

// Threads are told apart by name; threads of one name (a pool's workers may share one) add up.
FrameProfile::ThreadTimes FrameProfile::ReadThreadTimes() {
  ThreadTimes out;
  const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
  std::error_code ec;
  // The error_code overload leaves the map empty instead of throwing when /proc is unreadable.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    std::getline(stat, text);
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    const std::string name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double user = 0, sys = 0;
    // Fields after the name: state is 3rd; utime and stime are the 14th and 15th.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) user = std::stod(field);
      if (i == 15) sys = std::stod(field);
    }
    // utime + stime in clock ticks divided by ticks per second gives seconds; threads with the
    // same name add up.
    out[name] += (user + sys) / tick;
  }
  return out;
}

void FrameProfile::BeginPass() {
  // Only the first pass waits for earlier queued drawing, so that work is not billed to the first
  // frame, and takes the baselines.
  if (!started_) {
    if (device_) plat::gfx::FinishDrawing(*device_);
    if (counted_) first_ = counted_->Counts();
    cpuFirst_ = ReadThreadTimes();
    started_ = true;
  }
  passStart_ = NowMs();
}

void FrameProfile::EndPass(bool drew) {
  // Passes that drew nothing are not timed; their start is overwritten by the next BeginPass.
  if (!drew) return;
  // Waiting for the device makes each time cover the frame's completion, not just its submission.
  if (device_) plat::gfx::FinishDrawing(*device_);
  times_.push_back(NowMs() - passStart_);
  if (counted_) last_ = counted_->Counts();
  cpuLast_ = ReadThreadTimes();
}

std::string FrameProfile::Report() const {
  // At least 1, so a run with no frames divides by one instead of zero.
  const double n = static_cast<double>(std::max<size_t>(times_.size(), 1));
  std::vector<double> sorted = times_;
  std::sort(sorted.begin(), sorted.end());
  char line[512];
  std::snprintf(line, sizeof line,
                "frames=%zu ms: median %.2f p95 %.2f p99 %.2f max %.2f | per frame: draws %.1f clears %.1f copies %.1f "
                "target switches %.1f readbacks %.1f upload KB %.1f | cpu ms per frame:",
                times_.size(), Percentile(sorted, 0.5), Percentile(sorted, 0.95), Percentile(sorted, 0.99),
                sorted.empty() ? 0.0 : sorted.back(), static_cast<double>(last_.draws - first_.draws) / n,
                static_cast<double>(last_.clears - first_.clears) / n, static_cast<double>(last_.copies - first_.copies) / n,
                static_cast<double>(last_.targetSwitches - first_.targetSwitches) / n,
                static_cast<double>(last_.readBacks - first_.readBacks) / n,
                static_cast<double>(last_.uploadBytes - first_.uploadBytes) / n / 1024.0);
  std::string out = line;
  double total = 0;
  // Threads that exited before the end are left out; threads started after the baseline count from
  // zero. Tiny threads are hidden but still included in the total.
  for (const auto& [name, seconds] : cpuLast_) {
    const auto before = cpuFirst_.find(name);
    const double ms = (seconds - (before == cpuFirst_.end() ? 0.0 : before->second)) * 1000.0 / n;
    total += ms;
    if (ms < 0.05) continue;
    std::snprintf(line, sizeof line, " %s %.2f", name.c_str(), ms);
    out += line;
  }
  std::snprintf(line, sizeof line, " (all %.2f)", total);
  out += line;
  for (const auto& m : milestones_) {
    std::snprintf(line, sizeof line, " | %s %.0f ms after start (cpu %.0f ms, main thread %.0f ms)", m.what.c_str(),
                  m.wallMs, m.cpuMs, m.threadMs);
    out += line;
  }
  return out;
}

}  // namespace headless
