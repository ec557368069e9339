#pragma once
// The display and run settings the window reads and changes. Most are kept in the
// configuration file; Fps and DisplayLost live only for the run.
#include <cstdint>

namespace app {

struct ShellSettings {
  bool FullScreen = true;
  int32_t ColourMode = 1;       // 0: 16-bit colour, 1: 32-bit colour
  int32_t ResolutionIndex = 1;  // index into kDisplayModes
  bool ExEffects = true;
  bool ExEffectsActive = true;  // fixed for the run when the world is created
  bool Smoothing = false;       // sprite texture smoothing, toggled by F
  bool BackgroundLayer = false; // cloud background layer, toggled by B
  bool MusicOn = true;
  bool SoundOn = true;
  int32_t Fps = 0;              // frames drawn in the last counted second
  bool DisplayLost = false;     // focus was lost; a resize in full screen re-enters it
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

// Takes FullScreen, ColourMode, ResolutionIndex and ExEffects from the configuration file in
// the current folder (the game folder).
void ReadDisplaySettingsFromConfig(ShellSettings& settings);

}  // namespace app
