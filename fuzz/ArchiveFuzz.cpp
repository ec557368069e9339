// Fuzz target: a data archive's header, directory and entries (stored and pair-coded).
#include <cstddef>
#include <cstdint>
#include <span>

#include "archive/DataArchive.h"
#include "platform/sys/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  try {
    bool packed = false;
    const std::vector<ArchiveRecord> records = ArchiveReadDirectory(bytes, &packed);
    plat::MemoryStream archive(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    for (const ArchiveRecord& r : records) {
      // Entries stated larger than 1 MiB are only allocated (up to the reader's cap): skipping
      // them keeps the runs fast without losing any parsing.
      if (r.unpackedSize > (1u << 20) || r.packedSize > (1u << 20)) continue;
      try {
        archive.Seek(0);
        ArchiveExtractFromStream(archive, r.id);
      } catch (const EQDAError&) {
      }
    }
  } catch (const EQDAError&) {
  }
  // The expander on its own, the stated size taken from the first bytes (kept small).
  if (size >= 2) {
    const uint32_t unpacked = uint32_t{data[0]} | uint32_t{data[1]} << 8;
    try {
      ArchiveExpand(bytes.subspan(2), unpacked);
    } catch (const EQDAError&) {
    }
  }
  return 0;
}
