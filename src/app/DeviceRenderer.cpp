/*
 * Maps the graphics device's state and mode changes onto the frame renderer's interface, logging
 * failures rather than stopping.
 */
#include "app/DeviceRenderer.h"

#include "gfx/GraphicsDevice.h"
#include "platform/gfx/Device.h"
#include "platform/sys/Log.h"

namespace app {

IFrameRenderer::DeviceState TDeviceRenderer::TestCooperativeLevel() {
  dg::Device* d = device_.D3DDevice();
  // No device yet counts as Lost, so the drawing pass is skipped.
  if (!d) return DeviceState::Lost;
  const dg::HRESULT hr = d->TestCooperativeLevel();
  // Tested before success so this result asks for ResetDevice; any other failure is Lost.
  if (hr == dg::D3DERR_DEVICENOTRESET) return DeviceState::NeedsReset;
  return dg::Succeeded(hr) ? DeviceState::Ready : DeviceState::Lost;
}

void TDeviceRenderer::ResetDevice() {
  if (!device_.ResetDevice()) plat::LogLine("the graphics device could not be reset; trying again");
}

void TDeviceRenderer::ModeChanged(int width, int height, bool fullScreen, int format) {
  const bool ok = fullScreen ? device_.SetFullScreenMode(width, height, 0, static_cast<dg::D3DFORMAT>(format), 60)
                             : device_.SetWindowMode(width, height);
  if (!ok) plat::LogLine("the graphics device could not enter the display mode");
}

}  // namespace app
