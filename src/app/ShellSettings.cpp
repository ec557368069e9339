/*
 * Moves where the persisted settings live and reads the display fields from the configuration.
 */
#include "app/ShellSettings.h"

namespace app {

void ShellSettings::Bind(TSettings* world) {
  if (world == shared_) return;
  // Copies the world's values back before unbinding; shared_ is non-null here, since equal
  // pointers returned above.
  if (!world) {
    own_ = *shared_;
    shared_ = nullptr;
    return;
  }
  const TSettings& now = Cfg();
  world->FullScreen = now.FullScreen;
  world->ColourMode = now.ColourMode;
  world->ResolutionIndex = now.ResolutionIndex;
  shared_ = world;
}

void ReadDisplaySettingsFromConfig(ShellSettings& settings, const std::string& dir) {
  const TDisplaySettings d = ::ReadDisplaySettings(dir);
  TSettings& s = settings.Cfg();
  s.FullScreen = d.FullScreen;
  s.ColourMode = d.ColourMode;
  s.ResolutionIndex = d.ResolutionIndex;
  s.ExEffects = d.ExEffects;
}

}  // namespace app
