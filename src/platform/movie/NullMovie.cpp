/*
 * Fakes playback on an injected clock. Load succeeds only with a clock and an existing file, Play
 * records the start time, and PollState turns playing into ended once lengthMs_ has passed.
 */
#include "platform/movie/NullMovie.h"

#include "platform/sys/Fs.h"

namespace plat {

bool NullMovie::Load(const std::string& path) {
  loaded_ = clock_ != nullptr && FileExists(path);
  state_ = kStateNone;
  return loaded_;
}

void NullMovie::Play(bool, bool) {
  if (!loaded_) return;
  state_ = kStatePlaying;
  startMs_ = clock_->NowMs();
}

void NullMovie::Stop() {
  if (state_ == kStatePlaying) state_ = kStateStopped;
}

int NullMovie::PollState() {
  if (state_ == kStatePlaying && clock_->NowMs() - startMs_ >= lengthMs_) state_ = kStateEnded;
  return state_;
}

}  // namespace plat
