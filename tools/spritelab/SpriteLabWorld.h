#pragma once
// The sprite lab in place of the world (a debug view): each update steps the lab's scene and
// each drawn frame renders and presents it; P saves it under "Screenshots" like the game.
#include <memory>
#include <string>

#include "app/ShellWorld.h"

class TDGCarad;
class TSpriteLab;

namespace app {

class TSpriteLabWorld final : public IShellWorld {
 public:
  TSpriteLabWorld(TDGCarad& device, bool effects);
  ~TSpriteLabWorld() override;

  void Update() override;
  void Draw() override;
  void MarkFrameSkipped() override {}
  int32_t Frame() const override { return frame_; }
  int SpeedMode() const override { return kSpeedNormal; }
  bool SkipDraw() const override { return false; }
  void SetUpdatesThisFrame(int32_t) override {}
  bool PausesOnFocusLoss() const override { return false; }
  void RequestPause() override {}
  void MuteMusic(bool) override {}
  void RequestScreenshot() override;
  void ReleaseDeviceObjects() override {}
  void RestoreDeviceObjects() override;
  WorldSummary Summary() const override;

 private:
  TDGCarad& device_;
  std::unique_ptr<TSpriteLab> lab_;
  int32_t frame_ = 0;
};

// "Screenshots/VLnnnnnn.BMP" under `dir` with the lowest number not taken yet; makes the
// folder when it is missing.
std::string NextScreenshotPath(const std::string& dir);

}  // namespace app
