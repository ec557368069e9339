// Fuzz target: the upload record the ranking server receives, for both ranking sets.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Uploads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (ranking::RankingSet set : {ranking::RankingSet::Episode, ranking::RankingSet::Sequence}) {
    ranking::Upload upload;
    std::string why;
    ranking::ParseUpload(set, data, size, upload, why);
  }
  return 0;
}
