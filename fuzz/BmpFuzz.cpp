// Fuzz target: the BMP reader (headers, palettes, bit fields, row order).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/image/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::image::Image image;
  std::string error;
  if (plat::image::ReadBmp(std::span<const uint8_t>(data, size), image, &error)) {
    // A decoded image holds exactly its pixels.
    if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
      __builtin_trap();
  }
  return 0;
}
