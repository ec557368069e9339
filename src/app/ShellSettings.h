#pragma once
// The display and run settings the window reads and changes. The settings kept in the
// configuration file have one home: the form's own copy until the world exists, then the
// world's settings, which the world reads at creation and writes when it goes. Fps,
// DisplayLost and ExEffectsActive live only for the run.
#include <cstdint>
#include <string>

#include "files/Settings.h"

namespace app {

class ShellSettings {
 public:
  ShellSettings() = default;
  // A copy takes the values, never the binding.
  ShellSettings(const ShellSettings& o)
      : ExEffectsActive(o.ExEffectsActive), Fps(o.Fps), DisplayLost(o.DisplayLost), own_(o.Cfg()) {}
  ShellSettings& operator=(const ShellSettings& o) {
    if (this != &o) {
      ExEffectsActive = o.ExEffectsActive;
      Fps = o.Fps;
      DisplayLost = o.DisplayLost;
      Cfg() = o.Cfg();
    }
    return *this;
  }

  // The persisted settings in force (FullScreen, ColourMode, ResolutionIndex, ExEffects,
  // Smoothing, BackgroundLayer, MusicOn, SoundOn and the rest of the file).
  TSettings& Cfg() { return shared_ ? *shared_ : own_; }
  const TSettings& Cfg() const { return shared_ ? *shared_ : own_; }

  // Makes `world` the home of the persisted settings. The display mode in force (full screen,
  // colour mode, resolution) is carried over, since the window may have fallen back to a
  // window; the world keeps everything else it read. Bind(nullptr) copies the values back
  // into the form's own copy (before the world goes).
  void Bind(TSettings* world);
  bool Bound() const { return shared_ != nullptr; }

  bool ExEffectsActive = true;  // fixed for the run when the world is created
  int32_t Fps = 0;              // frames drawn in the last counted second
  bool DisplayLost = false;     // focus was lost; a resize in full screen re-enters it

 private:
  TSettings own_;
  TSettings* shared_ = nullptr;
};

struct DisplayMode {
  int width;
  int height;
};
inline constexpr DisplayMode kDisplayModes[4] = {{320, 240}, {640, 480}, {1024, 768}, {1280, 960}};
inline constexpr int32_t kDefaultResolutionIndex = 1;

// The mode for an index; an index outside the table (a damaged configuration file) gives the
// default 640 x 480 mode instead of reading past the table.
inline DisplayMode ModeFor(int32_t index) {
  return (index >= 0 && index < 4) ? kDisplayModes[index] : kDisplayModes[kDefaultResolutionIndex];
}

// The mode a window opens at for an index: that mode when it fits maxWidth x maxHeight (the
// largest window the display takes), else the largest smaller mode that does; the smallest
// mode when none fits. Full screen is not limited by this.
inline DisplayMode WindowModeFor(int32_t index, int maxWidth, int maxHeight) {
  for (int32_t i = (index >= 0 && index < 4) ? index : kDefaultResolutionIndex; i > 0; --i)
    if (kDisplayModes[i].width <= maxWidth && kDisplayModes[i].height <= maxHeight) return kDisplayModes[i];
  return kDisplayModes[0];
}

// Takes FullScreen, ColourMode, ResolutionIndex and ExEffects from the configuration file in
// the current folder (the game folder).
// From the configuration file in `dir` (the folder the game writes its files to).
void ReadDisplaySettingsFromConfig(ShellSettings& settings, const std::string& dir = ".");

}  // namespace app
