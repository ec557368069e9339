#include "app/ShellSettings.h"

#include "world/Settings.h"

namespace app {

void ReadDisplaySettingsFromConfig(ShellSettings& settings) {
  const TDisplaySettings d = ::ReadDisplaySettings(".");
  settings.FullScreen = d.FullScreen;
  settings.ColourMode = d.ColourMode;
  settings.ResolutionIndex = d.ResolutionIndex;
  settings.ExEffects = d.ExEffects;
}

}  // namespace app
