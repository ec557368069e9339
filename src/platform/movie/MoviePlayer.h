#pragma once
// Plays a movie file over the client area. The game needs only: load, play, stop, hide, and
// to hear when playback stopped or reached its end.
#include <string>

namespace plat {

class MoviePlayer {
 public:
  // Play states reported by PollState.
  static constexpr int kStateNone = 0;
  static constexpr int kStateStopped = 1;
  static constexpr int kStatePlaying = 3;
  static constexpr int kStateEnded = 8;

  virtual ~MoviePlayer() = default;
  // False when the file is missing or cannot be played.
  virtual bool Load(const std::string& path) = 0;
  virtual void Play(bool stretchToFit, bool windowless) = 0;
  virtual void Stop() = 0;
  virtual void SetVisible(bool visible) = 0;
  // The current play state (kState...). Called once per main-loop pass.
  virtual int PollState() = 0;
};

}  // namespace plat
