/*
 * Writes each text to standard error as one line; %.*s prints exactly size() bytes because a
 * string_view need not be terminated.
 */
#include "platform/sys/Log.h"

#include <cstdio>

namespace plat {
void LogLine(std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}
}  // namespace plat
