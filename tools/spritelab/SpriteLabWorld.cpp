/*
 * Adapts the sprite lab to the shell's world interface. Update steps the lab and counts its own
 * frames. Draw renders and then presents only when the device has one. A requested screenshot goes
 * to the next free numbered file under "Screenshots" in the working folder.
 */
#include "spritelab/SpriteLabWorld.h"

#include <climits>

#include "gfx/GraphicsDevice.h"
#include "spritelab/SpriteLab.h"
#include "gfx/SpriteManager.h"
#include "platform/gfx/Device.h"
#include "platform/sys/Fs.h"
#include "world/World.h"

namespace app {

TSpriteLabWorld::TSpriteLabWorld(TDGCarad& device, bool effects)
    : device_(device), lab_(std::make_unique<TSpriteLab>(device, effects, effects)) {}

TSpriteLabWorld::~TSpriteLabWorld() = default;

void TSpriteLabWorld::Update() {
  lab_->Update();
  ++frame_;
}

void TSpriteLabWorld::Draw() {
  lab_->Render();
  if (dg::Device* d = device_.D3DDevice()) d->Present();
}

void TSpriteLabWorld::RequestScreenshot() { lab_->RequestScreenshot(NextScreenshotPath(".")); }

void TSpriteLabWorld::RestoreDeviceObjects() { lab_->Manager().RestoreTargets(); }

WorldSummary TSpriteLabWorld::Summary() const {
  WorldSummary s;
  s.frame = frame_;
  return s;
}

std::string NextScreenshotPath(const std::string& dir) {
  const std::string folder = dir + "/Screenshots";
  if (!plat::FileExists(plat::ResolvePath(folder))) plat::MakeDir(folder);
  // Tries names 0, 1, 2 and so on until one does not exist. If every name up to INT32_MAX is
  // taken, the last name is returned anyway.
  int32_t n = 0;
  while (n < INT32_MAX && plat::FileExists(plat::ResolvePath(folder + "/" + TOBJList::ScreenshotName(n)))) ++n;
  return folder + "/" + TOBJList::ScreenshotName(n);
}

}  // namespace app
