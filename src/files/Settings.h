#pragma once
// The player's settings, kept in "Config_029.BIN" (105 bytes, version 27) beside the
// executable, with the older "Config.BIN" (version 26) read when only it exists.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TSettings {
  int32_t PlayerName[8] = {47, 47, 47, 47, 47, 47, 47, 47};  // glyph codes, 47 = space
  // The joystick button map lives with the inputs (JoyButtonMap); the file carries it.
  int32_t BoostType = 0;        // 0 alternate, 1 momentary
  bool BackgroundLayer = true;  // key B
  bool Smoothing = true;        // key F
  bool FullScreen = true;
  int32_t TitleTrack = 0;
  // Debug switches: written, but set back to normal after every read.
  bool InfiniteShield = false;
  bool InfiniteMothership = false;
  bool Collisions = true;
  bool InfiniteTime = false;
  bool SlowSpeed = false;
  int32_t EffectLevel = 2;      // 0 low, 1 middle, 2 high
  int32_t ColourMode = 1;       // 0 16-bit, 1 32-bit
  int32_t BlinkSetting = 0;
  int32_t SeVolume = 8;
  int32_t BgmVolume = 10;
  bool MusicOn = true;
  int32_t ResolutionIndex = 1;  // 320x240, 640x480, 1024x768, 1280x960
  bool SoundOn = true;
  bool ExEffects = true;
  bool AutoUpload = false;
  std::string MachineId;        // up to 12 characters

  void ResetDebugSwitches();
  // Any field outside its range takes its default, so a damaged file can never index
  // outside a table or divide by zero; names with codes outside 0..47 get spaces there.
  void ClampToRanges();
};

// The display fields read before the window opens.
struct TDisplaySettings {
  bool FullScreen = true;
  int32_t ColourMode = 1;
  int32_t ResolutionIndex = 1;
  bool ExEffects = true;
};

constexpr const char* kConfigFileName = "Config_029.BIN";
// The configuration and score files are a few kilobytes; anything past this is not one of them.
inline constexpr size_t kSmallFileMaxBytes = size_t{1} << 20;
constexpr const char* kOldConfigFileName = "Config.BIN";
constexpr size_t kConfigFileSize = 105;
constexpr uint8_t kConfigVersion = 27;
constexpr uint8_t kOldConfigVersion = 26;

using MachineIdSource = std::function<std::string()>;

// Reads the configuration from `dir` (the game folder). Missing files and unknown versions
// keep the defaults; a truncated file leaves the fields past its end unchanged.
void ReadConfig(TSettings& settings, const std::string& dir, const MachineIdSource& machineId);
TDisplaySettings ReadDisplaySettings(const std::string& dir);
// Writes the whole file through a temporary file; false (old file intact) on failure.
bool WriteConfig(const TSettings& settings, const std::string& dir);

// The 105-byte image of the settings, and reading one (exposed for tests and tools).
std::vector<uint8_t> EncodeConfig(const TSettings& settings);
void DecodeConfig(const std::vector<uint8_t>& bytes, TSettings& settings, bool oldFile,
                  const MachineIdSource& machineId);
