// The game: one window, no command-line options. Runs until Esc, the title's "Quit" or the
// window is closed.

#include "app/GameApp.h"
#include "audio/SoundDevice.h"
#include "gfx/WindowDevice.h"
#include "platform/Platform.h"
#include "platform/audio/SdlAudioOut.h"
#include "platform/sys/Dialog.h"
#include "app/GameWorldShell.h"

namespace app {
const char* GameTitle();
}

int main() {
  plat::Platform platform;
  std::string error;
  if (!plat::CreateDesktop(platform, app::GameTitle(), error)) {
    plat::ShowMessage(app::GameTitle(), error);
    return 1;
  }
  app::TGameAppOptions options;
  options.Device = CreateWindowDevice(*platform.window, &error);
  if (!options.Device || !options.Device->Loaded()) {
    plat::ShowMessage(app::GameTitle(), error.empty() ? "the graphics device could not be created" : error);
    return 1;
  }
  options.Sound = CreateGameSoundDevice(std::make_unique<plat::audio::SdlAudioOut>());
  app::TGameApp game(platform, std::move(options));
  app::ShellSettings settings;
  app::TForm1 form(platform, settings, game.Hooks());
  form.SetFrameRenderer(game.MakeRenderer());
  try {
    form.FormCreate();
    form.Run();
  } catch (const std::exception& e) {  // start-up failed (errors in the loop end it cleanly)
    plat::ShowMessage(app::GameTitle(), e.what());
    return 1;  // the form still destroys the world on the way out, writing its files
  } catch (...) {
    plat::ShowMessage(app::GameTitle(), "the game could not start");
    return 1;
  }
  return 0;
}
