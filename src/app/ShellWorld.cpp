/*
 * Formats a world summary as one key=value state line.
 */
#include "app/ShellWorld.h"

#include <cinttypes>
#include <cstdio>

namespace app {

std::string FormatStateLine(const WorldSummary& s) {
  char buf[320];
  // The hash prints as 16 zero-padded uppercase hex digits; snprintf truncates anything past the
  // buffer.
  std::snprintf(buf, sizeof buf,
                "frame=%" PRId64 " state=%" PRId64 " stage=%" PRId64 " score=%" PRId64 " shield=%" PRId64
                " mothership=%" PRId64 " missiles=%" PRId64 " time=%" PRId64 " objects=%" PRId64 " hash=%016" PRIX64,
                s.frame, s.state, s.stage, s.score, s.shield, s.mothership, s.missiles, s.time, s.objects, s.hash);
  return buf;
}

}  // namespace app
