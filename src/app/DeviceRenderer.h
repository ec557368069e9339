#pragma once
// Frames through the graphics device: the world draws itself (scene, sprite pass, present);
// mode changes go to the device, which resizes or fills the window.
#include "app/FrameRenderer.h"

class TDGCarad;

namespace app {

class TDeviceRenderer final : public IFrameRenderer {
 public:
  explicit TDeviceRenderer(TDGCarad& device) : device_(device) {}
  DeviceState TestCooperativeLevel() override;
  void ResetDevice() override;
  void ModeChanged(int width, int height, bool fullScreen, int format) override;
  void DrawFrame(IShellWorld& world) override { world.Draw(); }

 private:
  TDGCarad& device_;
};

}  // namespace app
