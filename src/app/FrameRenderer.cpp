/*
 * Draws the world, then clears the window to one colour and presents.
 */
#include "app/FrameRenderer.h"

#include "platform/window/Window.h"

namespace app {

void ClearRenderer::DrawFrame(IShellWorld& world) {
  world.Draw();
  window_.ClearAndPresent(argb_);
}

}  // namespace app
