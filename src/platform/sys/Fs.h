#pragma once
// File-system helpers. Every file the game opens goes through ResolvePath, which finds the
// file whatever the case of each path component ("./Data/map.BIN" and "./Data/map.bin" are
// one file), since the game names the same files with different spellings.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plat {

// Returns the existing path whose components match `path` without regard to case (an exact
// match wins). When nothing matches, returns `path` unchanged so that creating a new file
// works as usual. The last component may not exist; its folder is still resolved.
std::string ResolvePath(const std::string& path);

// `dir` + "/" + `name`, or `name` alone when `dir` is empty.
inline std::string JoinPath(const std::string& dir, const std::string& name) {
  return dir.empty() ? name : dir + "/" + name;
}

// Most bytes ReadFile takes unless told otherwise (the largest data archive is far smaller).
inline constexpr size_t kDefaultReadCap = size_t{256} << 20;

// Reads a whole file (path resolved). False when it cannot be opened or read, when it is not a
// regular file (a FIFO, a device such as /dev/zero, a folder: never waited on or read
// endlessly), or when it is larger than `maxBytes`; `out` is then unchanged and `why`, when
// given, says which.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes = kDefaultReadCap,
              std::string* why = nullptr);

// Opens a regular file for reading (path resolved), without waiting on a FIFO; null otherwise.
std::FILE* OpenRegularFile(const std::string& path);

// Writes a whole file safely: a temporary file in the same folder is written, flushed and
// renamed into place, so a failure or a crash leaves any previous file intact.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);
// The same for a file that must not exist yet: false, with *existed set, when `path` (in any
// case) is taken; an existing file is never replaced, even one made while this writes.
bool WriteNewFileAtomic(const std::string& path, const void* data, size_t size, bool* existed = nullptr);

// Directory of the running executable, and making it the current directory.
std::string ExeDir();
bool SetCwdToExeDir();

// Entries (names only) of a folder sorted by name; empty when the folder does not exist.
std::vector<std::string> ListDirSorted(const std::string& dir);
bool MakeDir(const std::string& dir);
bool FileExists(const std::string& path);

}  // namespace plat
