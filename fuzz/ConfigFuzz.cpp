// Fuzz target: the configuration file, in the current and the older layout.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  const MachineIdSource id = [] { return std::string("fuzzmachine0"); };
  for (bool oldFile : {false, true}) {
    TSettings settings;
    DecodeConfig(bytes, settings, oldFile, id);
  }
  return 0;
}
