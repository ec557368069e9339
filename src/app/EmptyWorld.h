#pragma once
// A world with nothing in it yet: it counts updates as frames and keeps the requests made of
// it, so the window, the main loop and the headless runner work before the real world exists.
#include "app/ShellWorld.h"

namespace app {

class EmptyWorld final : public IShellWorld {
 public:
  void Update() override { ++frame_; }
  void Draw() override { ++draws_; }
  void MarkFrameSkipped() override { ++skipped_; }
  int32_t Frame() const override { return frame_; }
  int SpeedMode() const override { return kSpeedNormal; }
  bool SkipDraw() const override { return false; }
  void SetUpdatesThisFrame(int32_t n) override { updatesThisFrame_ = n; }
  bool PausesOnFocusLoss() const override { return false; }
  void RequestPause() override {}
  void MuteMusic(bool mute) override { musicMuted_ = mute; }
  void RequestScreenshot() override { screenshotRequested_ = true; }
  void ReleaseDeviceObjects() override {}
  void RestoreDeviceObjects() override {}
  WorldSummary Summary() const override;

  int32_t Draws() const { return draws_; }

 private:
  int32_t frame_ = 0;
  int32_t draws_ = 0;
  int32_t skipped_ = 0;
  int32_t updatesThisFrame_ = 0;
  bool musicMuted_ = false;
  bool screenshotRequested_ = false;
};

// 64-bit FNV-1a, the digest the state line shows.
class StateHash {
 public:
  void Add(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
      h_ ^= (value >> (8 * i)) & 0xFFu;
      h_ *= 0x100000001B3ull;
    }
  }
  uint64_t Value() const { return h_; }

 private:
  uint64_t h_ = 0xCBF29CE484222325ull;
};

}  // namespace app
