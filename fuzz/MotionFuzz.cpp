// Fuzz target: a jointed figure's motion table (".mot").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/SpriteFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TMotionData> rows;
  std::string error;
  ParseMotionData(std::string_view(reinterpret_cast<const char*>(data), size), rows, &error);
  return 0;
}
