// Fuzz target: stage 1's archive (its pictures, path tables and wave table).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "stages/stage1/Stage1Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TStage1Archive archive;
  std::string error;
  ReadStage1Archive(std::span<const uint8_t>(data, size), archive, &error);
  return 0;
}
