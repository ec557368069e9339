#pragma once
// Placeholder content for entries that have no real content yet: valid, minimal, and of the
// size and structure the game's code expects, so that start-up never fails on a missing entry.
#include <cstdint>
#include <string>
#include <vector>

#include "Manifest.h"

namespace vldata {

// The skeleton bytes of one manifest entry; `all` gives related entries (a motion file takes
// its part count from the figure of the same name). Throws std::runtime_error for a format
// that has no skeleton.
std::vector<uint8_t> MakeSkeleton(const ManifestEntry& e, const std::vector<ManifestEntry>& all);

}  // namespace vldata
