// Runs the game's main loop without a screen: a fake clock that moves only when the loop
// sleeps, null window and devices. Prints one state line at the end; exits non-zero on a
// bad command line or when the world fails.
#include <cstdio>

#include "HeadlessArgs.h"
#include "app/Unit1.h"
#include "platform/Platform.h"

int main(int argc, char** argv) {
  headless::Args args;
  std::string error;
  if (!headless::ParseArgs(std::vector<std::string>(argv + 1, argv + argc), args, error)) {
    std::fprintf(stderr, "%s\n%s", error.c_str(), headless::Usage().c_str());
    return 2;
  }
  if (args.help) {
    std::fputs(headless::Usage().c_str(), stdout);
    return 0;
  }

  plat::Platform platform = plat::CreateHeadless();
  app::ShellSettings settings;
  app::TForm1 form(platform, settings);
  form.FormCreate();
  while (!form.Terminated() && form.UpdatesRun() < static_cast<uint64_t>(args.updates)) {
    form.PumpEvents();
    form.AppIdle();
  }
  const bool failed = form.Terminated();
  const app::WorldSummary summary = form.World() ? form.World()->Summary() : app::WorldSummary{};
  form.FormDestroy();
  std::printf("%s\n", app::FormatStateLine(summary).c_str());
  return failed ? 1 : 0;
}
