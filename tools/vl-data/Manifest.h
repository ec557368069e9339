#pragma once
// The asset manifest: one line per entry the game opens (see assets/manifest.txt).
#include <string>
#include <vector>

namespace vldata {

struct ManifestEntry {
  std::string archive;
  std::string entry;
  std::string format;  // e.g. "bmp:256x256:32", "spr:21", "mot:0-12"
  std::string owner;
  std::string status;  // skeleton, real or external
  std::string source;  // for real entries
  int line = 0;

  // The format's kind ("bmp") and its parameter ("256x256:32"), split at the first ':'.
  std::string Kind() const;
  std::string Param() const;
};

// Reads the manifest; false with a message per bad line in *errors.
bool LoadManifest(const std::string& path, std::vector<ManifestEntry>& out, std::vector<std::string>& errors);

}  // namespace vldata
