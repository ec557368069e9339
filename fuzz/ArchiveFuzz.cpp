// Fuzz target: a data archive's header, directory and entries (stored and pair-coded).
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "archive/DataArchive.h"
#include "platform/sys/MemoryStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::span<const uint8_t> bytes(data, size);
  try {
    bool packed = false;
    const std::vector<ArchiveRecord> records = ArchiveReadDirectory(bytes, &packed);
    plat::MemoryStream archive(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // Each extraction reads the directory again and zeroes its whole stated size first: the
    // first 16 entries of at most 24 KiB (three packer blocks) cover every path of the reader
    // and keep the runs fast.
    // An entry is found by its name (in any case), so only a name's first entry is extracted.
    size_t extracted = 0;
    std::set<std::string> seen;
    for (const ArchiveRecord& r : records) {
      std::string name = r.id;
      for (char& c : name) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      if (!seen.insert(name).second) continue;
      if (r.unpackedSize > 24u * 1024 || r.packedSize > 24u * 1024) continue;
      if (++extracted > 16) break;
      try {
        archive.Seek(0);
        ArchiveExtractFromStream(archive, r.id);
      } catch (const EQDAError&) {
      }
    }
  } catch (const EQDAError&) {
  }
  // The expander on its own, the stated size taken from the first bytes (below 32 KiB).
  if (size >= 2) {
    const uint32_t unpacked = uint32_t{data[0]} | uint32_t{data[1] & 0x7Fu} << 8;
    try {
      ArchiveExpand(bytes.subspan(2), unpacked);
    } catch (const EQDAError&) {
    }
  }
  return 0;
}
