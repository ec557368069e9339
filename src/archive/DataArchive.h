#pragma once
// The data archive reader: given an archive path and an entry ID, the entry's bytes as an
// in-memory stream positioned at 0. Malformed archives raise EQDAError, never read out of bounds.
//
// Archive layout (little-endian): u32 compression flag (1 = every entry pair-coded), "QDA0",
// i32 entry count, reserved bytes up to offset 256, then one 268-byte directory record per
// entry (u32 data offset, u32 packed size, u32 unpacked size, 256-byte zero-terminated ID),
// then the entry data. The writer side (ArchivePack*, ArchiveBuild) is used by the tools.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sys/MemoryStream.h"

class EQDAError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The archive file itself could not be opened or read.
class EArchiveOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A data file the game cannot go on without is missing or damaged (found after start-up, when
// a stage loads). The message names the file, the entry when there is one, what is wrong and
// what to do; the main loop ends the run with it.
class EDataFileError : public std::runtime_error {
 public:
  EDataFileError(const std::string& file, const std::string& entry, const std::string& problem);
  const std::string& File() const { return file_; }

 private:
  std::string file_;
};

constexpr size_t kArchiveHeaderSize = 256;
constexpr size_t kArchiveRecordSize = 268;
constexpr size_t kArchiveIdSize = 256;

// Opens the archive (path resolved without regard to case) and extracts the entry.
std::unique_ptr<plat::MemoryStream> ArchiveExtract(const std::string& archivePath, const std::string& id);
// Same, from an archive already in memory, read from its current position (the archive start).
std::unique_ptr<plat::MemoryStream> ArchiveExtractFromStream(plat::MemoryStream& archive, const std::string& id);
// True when the stream, from its current position, starts with a valid archive header.
// The position is left unchanged.
bool ArchiveHeaderValid(plat::MemoryStream& archive);
// Expands block-pair-coded data to exactly unpackedSize bytes (a short expansion leaves a
// zero tail). Malformed data raises EQDAError.
std::vector<uint8_t> ArchiveExpand(std::span<const uint8_t> packed, uint32_t unpackedSize);

// --- Writing (tools) ---

// Pair-codes data into blocks that ArchiveExpand turns back into the same bytes.
std::vector<uint8_t> ArchivePairPack(std::span<const uint8_t> data);

struct ArchiveEntry {
  std::string id;  // at most 255 bytes
  std::vector<uint8_t> data;
};

// One directory record as stored.
struct ArchiveRecord {
  uint32_t offset = 0;
  uint32_t packedSize = 0;
  uint32_t unpackedSize = 0;
  std::string id;
};

// Builds a whole archive; entries keep their order. Throws EQDAError on an ID too long.
std::vector<uint8_t> ArchiveBuild(const std::vector<ArchiveEntry>& entries, bool packed);
// Reads the header and directory (bounds-checked); throws EQDAError when malformed.
std::vector<ArchiveRecord> ArchiveReadDirectory(std::span<const uint8_t> archive, bool* packed);
