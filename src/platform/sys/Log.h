#pragma once
// Plain diagnostics to standard error. The game's own debug reporters (device, sound)
// have their files; this is for the platform layer and tools.
#include <string_view>

namespace plat {
void LogLine(std::string_view text);
}  // namespace plat
