// Fuzz target: the 3D background's four lists. The input holds them in the order mesh,
// billboard, effect and texture list, separated by form feeds (a missing one is empty).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "world/Background3D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view lists[4];
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (int i = 0; i < 4 && !rest.empty(); ++i) {
    const size_t end = i < 3 ? rest.find('\f') : std::string_view::npos;
    lists[i] = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  try {
    ParseCatalogue(lists[0], lists[1], lists[2], lists[3], 6);
  } catch (const EMapError&) {
  }
  return 0;
}
