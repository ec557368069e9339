// Fuzz target: a ranking list as the ranking server sends it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/RankingProtocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rankingnet::TNetList list;
  if (rankingnet::ReadList(std::span<const uint8_t>(data, size), list) && list.Records.size() > rankingnet::kMaxRecords)
    __builtin_trap();
  return 0;
}
