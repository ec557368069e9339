// The sprite lab in a window: the lab's test scene in place of the game's world, with the
// game's window, keys and main loop (Esc quits, P saves a screenshot under "Screenshots").
#include "app/GameApp.h"
#include "gfx/WindowDevice.h"
#include "platform/Platform.h"
#include "platform/sys/Dialog.h"
#include "spritelab/SpriteLabWorld.h"

int main() {
  const char* title = "vesperlance sprite lab";
  plat::Platform platform;
  std::string error;
  if (!plat::CreateDesktop(platform, title, error)) {
    plat::ShowMessage(title, error);
    return 1;
  }
  app::TGameAppOptions options;
  options.Device = CreateWindowDevice(*platform.window, &error);
  if (!options.Device || !options.Device->Loaded()) {
    plat::ShowMessage(title, error.empty() ? "the graphics device could not be created" : error);
    return 1;
  }
  options.Scene = [](TDGCarad& device, bool exEffects) -> std::unique_ptr<app::IShellWorld> {
    return std::make_unique<app::TSpriteLabWorld>(device, exEffects);
  };
  app::TGameApp lab(platform, std::move(options));
  app::ShellSettings settings;
  app::TForm1 form(platform, settings, lab.Hooks());
  form.SetFrameRenderer(lab.MakeRenderer());
  try {
    form.FormCreate();
    form.Run();
  } catch (const std::exception& e) {
    plat::ShowMessage(title, e.what());
    return 1;
  }
  return 0;
}
