// Fuzz target: a ".stg" stage map, then the camera's place on its path at a few stage times
// (the first and last key, between keys, the extremes).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "gfx/scene/FrameManager.h"
#include "world/Background3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStageMap map;
  try {
    map = ParseStageMap(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.stg");
  } catch (const EMapError&) {
    return 0;
  }
  if (map.Keys.empty()) return 0;
  const auto& keys = map.Keys;
  const int32_t times[] = {1,
                           keys.front().Time,
                           keys.back().Time,
                           keys[keys.size() / 2].Time,
                           keys[keys.size() / 2].Time + (keys[keys.size() / 2].Time < 2147483647 ? 1 : 0),
                           std::numeric_limits<int32_t>::max()};
  for (int32_t t : times) {
    TSXVector p;
    int32_t angles[3];
    CameraOnPath(keys, t, p, angles);
  }
  return 0;
}
