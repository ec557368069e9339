// The game: one window. Runs until Esc, the title's "Quit" or the window is closed. Options:
// --version, --help.
#include <cstdio>
#include <cstring>

#include "app/GameApp.h"
#include "audio/SoundDevice.h"
#include "gfx/WindowDevice.h"
#include "platform/Platform.h"
#include "platform/audio/SdlAudioOut.h"
#include "platform/sys/Dialog.h"
#include "platform/sys/FileRecovery.h"
#include "platform/sys/Fs.h"
#include "platform/sys/GameFolders.h"
#include "Version.h"
#include "app/GameWorldShell.h"

namespace app {
const char* GameTitle();
}

namespace {

const char* const kHelp =
    "usage: vesperlance [--version] [--help]\n"
    "Starts the game in a window or full screen (Alt+Enter switches; Esc quits).\n"
    "A copy of the game in a folder you can write to keeps its configuration, scores, replays\n"
    "and screenshots beside itself; an installed copy keeps them in $XDG_DATA_HOME/vesperlance\n"
    "(by default ~/.local/share/vesperlance).\n";

// --version and --help answer and end the run (0); anything else is refused (2); -1: play.
int CommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--version") {
      std::printf("vesperlance %s\n", VL_VERSION);
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    std::fprintf(stderr, "vesperlance: unknown option %s\n%s", arg.c_str(), kHelp);
    return 2;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int answered = CommandLine(argc, argv); answered >= 0) return answered;
  const plat::GameFolders folders = plat::FindGameFolders(plat::ExeDir(), "vesperlance", plat::SystemFolderProbe());
  if (!folders.Ok()) {
    plat::ShowErrorBeforeStart(app::GameTitle(), folders.error);
    return 1;
  }
  // What a killed run left: the temporary files of saves that never finished.
  for (const char* sub : {"", "/Replay", "/Screenshots"}) plat::RemoveStaleTempFiles(folders.save + sub);
  plat::Platform platform;
  std::string error;
  if (!plat::CreateDesktop(platform, app::GameTitle(), error, folders.save + "/gamecontrollerdb.txt")) {
    plat::ShowMessage(app::GameTitle(), error);
    return 1;
  }
  app::TGameAppOptions options;
  options.GameDir = folders.save;
  options.DataDir = folders.data;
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
    if (form.Failed()) return 1;  // the error was shown where it happened
  } catch (const std::exception& e) {  // start-up failed (errors in the loop end it cleanly)
    plat::ShowMessage(app::GameTitle(), e.what());
    return 1;  // the form still destroys the world on the way out, writing its files
  } catch (...) {
    plat::ShowMessage(app::GameTitle(), "the game could not start");
    return 1;
  }
  return 0;
}
