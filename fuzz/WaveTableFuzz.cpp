// Fuzz target: stage 1's wave file (the rows that spawn the enemies).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/ScriptManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TWaveTable table;
  std::string error;
  ParseWaveTable("s1wave.txt", std::string_view(reinterpret_cast<const char*>(data), size), table, &error);
  return 0;
}
