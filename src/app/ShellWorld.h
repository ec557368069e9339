#pragma once
// What the main window needs of the world: updates, drawing, the frame counter and speed
// mode the pacing reads, and the few requests the window makes (pause, mute, screenshot,
// device objects). The world class implements it directly or through a thin adapter.
#include <cstdint>
#include <string>

namespace app {

// The state line the headless runner prints; fields the world does not have yet stay 0.
struct WorldSummary {
  int64_t frame = 0;
  int64_t state = 0;
  int64_t stage = 0;
  int64_t score = 0;
  int64_t shield = 0;
  int64_t mothership = 0;
  int64_t missiles = 0;
  int64_t time = 0;
  int64_t objects = 0;
  uint64_t hash = 0;
};

// "frame=F state=S stage=I score=N shield=N mothership=N missiles=N time=N objects=N hash=H"
// with the hash as 16 upper-case hex digits.
std::string FormatStateLine(const WorldSummary& s);

class IShellWorld {
 public:
  static constexpr int kSpeedSlow = 0;
  static constexpr int kSpeedNormal = 1;
  static constexpr int kSpeedFast = 2;

  virtual ~IShellWorld() = default;

  virtual void Update() = 0;
  virtual void Draw() = 0;
  // The world-side effects of a drawn frame, without drawing it (checking replays).
  virtual void DrawBookkeeping() {}
  // This update's frame will not be drawn (called for all but the last update of a batch).
  virtual void MarkFrameSkipped() = 0;
  // Watching a replay: the update just run played back a recorded update that was followed
  // by a drawn frame when it was recorded.
  virtual bool PlayedDrawnFrame() const { return false; }
  virtual int32_t Frame() const = 0;
  virtual int SpeedMode() const = 0;
  virtual bool SkipDraw() const = 0;
  virtual void SetUpdatesThisFrame(int32_t n) = 0;

  // Playing, and not in the freeze at the end of a stage: losing focus pauses.
  virtual bool PausesOnFocusLoss() const = 0;
  // The game asked to end (its title menu's "Quit").
  virtual bool QuitRequested() const { return false; }
  virtual void RequestPause() = 0;
  virtual void MuteMusic(bool mute) = 0;
  virtual void RequestScreenshot() = 0;
  // The frames drawn in the last counted second, for the frame-rate display.
  virtual void SetFps(int32_t) {}
  virtual void ReleaseDeviceObjects() = 0;
  virtual void RestoreDeviceObjects() = 0;

  virtual WorldSummary Summary() const = 0;
};

}  // namespace app
