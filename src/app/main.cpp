// The game: one window, no command-line options. Runs until Esc or the window is closed.
#include <cstdio>

#include "app/Unit1.h"
#include "platform/Platform.h"
#include "platform/sys/Dialog.h"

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
  app::ShellSettings settings;
  app::TForm1 form(platform, settings);
  form.FormCreate();
  form.Run();
  return 0;
}
