#pragma once
// Timing of the drawn frames of a headless run, for the frame benchmark: the wall time of
// every main-loop pass that ran updates and drew (the drawing waited for to its end), the
// device's draws, clears, copies, target switches and bytes uploaded per frame, and the CPU
// time each thread of the process spent meanwhile (the rasterizer's threads among them).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/DeviceBase.h"

namespace headless {

class FrameProfile {
 public:
  // `device` may be null (no counts, no waiting).
  explicit FrameProfile(plat::gfx::Device* device);

  // Around one pass of the main loop; `drew` says whether it drew a frame.
  void BeginPass();
  void EndPass(bool drew);

  // Notes once, at its first call, the time from the process's start to now as `what`, with
  // the CPU time the process and the calling thread had used by then (steady under load).
  void Milestone(const std::string& what);

  size_t Frames() const { return times_.size(); }
  // One line: frames, time per frame (median, 95th and 99th percentile, most), the device
  // work per frame and the CPU milliseconds per frame of each thread.
  std::string Report() const;

 private:
  using ThreadTimes = std::map<std::string, double>;  // thread name -> CPU seconds
  static ThreadTimes ReadThreadTimes();

  plat::gfx::Device* device_;
  const plat::gfx::DeviceBase* counted_;
  std::vector<double> times_;  // milliseconds
  struct Mark {
    std::string what;
    double wallMs, cpuMs, threadMs;
  };
  std::vector<Mark> milestones_;
  double passStart_ = 0;
  bool started_ = false;
  plat::gfx::DeviceBase::Tally first_{}, last_{};
  ThreadTimes cpuFirst_, cpuLast_;
};

}  // namespace headless
