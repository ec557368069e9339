#pragma once
// A movie player without a decoder: every load fails, so the game skips its movies. For tests
// it can instead pretend to play an existing file for a set time on a given clock, then end.
#include <cstdint>

#include "platform/movie/MoviePlayer.h"
#include "platform/sys/Clock.h"

namespace plat {

class NullMovie final : public MoviePlayer {
 public:
  NullMovie() = default;
  NullMovie(Clock* clock, uint32_t pretendLengthMs) : clock_(clock), lengthMs_(pretendLengthMs) {}

  bool Load(const std::string& path) override;
  void Play(bool stretchToFit, bool windowless) override;
  void Stop() override;
  void SetVisible(bool visible) override { visible_ = visible; }
  int PollState() override;

  bool Visible() const { return visible_; }

 private:
  Clock* clock_ = nullptr;
  uint32_t lengthMs_ = 0;
  bool loaded_ = false;
  bool visible_ = false;
  int state_ = kStateNone;
  uint32_t startMs_ = 0;
};

}  // namespace plat
