#pragma once
// The data archive reader: given an archive path and an entry ID, the entry's bytes as an
// in-memory stream positioned at 0. Malformed archives raise EQDAError, never read out of bounds.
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

// Opens the archive (path resolved without regard to case) and extracts the entry.
std::unique_ptr<plat::MemoryStream> ArchiveExtract(const std::string& archivePath, const std::string& id);
// Same, from an archive already in memory.
std::unique_ptr<plat::MemoryStream> ArchiveExtractFromStream(plat::MemoryStream& archive, const std::string& id);
// True when the stream starts with a valid archive header.
bool ArchiveHeaderValid(plat::MemoryStream& archive);
// Expands block-pair-coded data to exactly unpackedSize bytes.
std::vector<uint8_t> ArchiveExpand(std::span<const uint8_t> packed, uint32_t unpackedSize);
