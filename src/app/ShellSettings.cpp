#include "app/ShellSettings.h"

#include <cstring>
#include <vector>

#include "platform/sys/Fs.h"

namespace app {
namespace {

constexpr size_t kFullScreenAt = 55;
constexpr size_t kColourModeAt = 69;
constexpr size_t kResolutionAt = 86;
constexpr size_t kExEffectsAt = 91;

bool ReadFrom(const char* name, uint8_t version, ShellSettings& s) {
  std::vector<uint8_t> b;
  if (!plat::ReadFile(name, b) || b.empty() || b[0] != version) return false;
  if (b.size() <= kExEffectsAt) return true;  // right version but cut short: keep the defaults
  s.FullScreen = b[kFullScreenAt] != 0;
  s.ColourMode = static_cast<int32_t>((static_cast<uint32_t>(s.ColourMode) & 0xFFFFFF00u) | b[kColourModeAt]);
  uint32_t res = 0;
  for (int i = 3; i >= 0; --i) res = (res << 8) | b[kResolutionAt + static_cast<size_t>(i)];
  s.ResolutionIndex = static_cast<int32_t>(res);
  s.ExEffects = b[kExEffectsAt] != 0;
  return true;
}

}  // namespace

void ReadDisplaySettings(ShellSettings& settings) {
  if (!ReadFrom("Config_029.BIN", 27, settings)) ReadFrom("Config.BIN", 26, settings);
}

}  // namespace app
