/*
 * Hashes the frame count and the summary's object count with FNV-1a.
 */
#include "app/EmptyWorld.h"

namespace app {

WorldSummary EmptyWorld::Summary() const {
  WorldSummary s;
  s.frame = frame_;
  StateHash h;
  h.Add(static_cast<uint64_t>(s.frame));
  h.Add(static_cast<uint64_t>(s.objects));
  s.hash = h.Value();
  return s;
}

}  // namespace app
