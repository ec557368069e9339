// Fuzz target: a jointed figure's part layout (".spr").
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/SpriteFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TSpriteDataList list;
  std::string error;
  ParseSpriteData(std::string_view(reinterpret_cast<const char*>(data), size), list, &error);
  return 0;
}
