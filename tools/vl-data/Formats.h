#pragma once
// Structure checks for every data format the game reads. Each returns an empty string when
// the bytes parse as the format, otherwise what is wrong (first problem found).
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vldata {

using Bytes = std::vector<uint8_t>;
using View = std::span<const uint8_t>;
// Looks up another entry of the same archive (for lists that name entries).
using EntryLookup = std::function<std::optional<Bytes>(const std::string& id)>;

// param "WxH:BITS" (either part may be empty to accept any).
std::string CheckBmp(View b, const std::string& param);
// Sprite layout with exactly `parts` parts (or any count when parts < 0); *partsOut gets N.
std::string CheckSpr(View b, int parts, int* partsOut);
// Motion file holding global rows first..last, each listing at most maxParts parts.
std::string CheckMot(View b, int rowCount, int maxParts);
std::string CheckSx(View b);
// A command script; stage scripts run without an owner and may not use owner commands.
std::string CheckScript(View b, bool stageScript);
std::string CheckWaveTable(View b);
std::string CheckNameList(View b, const EntryLookup& lookup, int* countOut);
std::string CheckMeshList(View b, const EntryLookup& lookup, int textureCount);
// Billboards: texture index, picture rectangle inside that texture (width, height by index).
std::string CheckBillboardList(View b, const std::vector<std::pair<int, int>>& textureSizes);
std::string CheckEffectList(View b, int textureCount);
// What the map archive's lists hold: how many mesh, billboard and set-piece types a stage map
// may place, and the size of each listed texture (0 x 0 when it cannot be read).
struct MapCatalogue {
  int meshes = 0, billboards = 0, pieces = 0;
  std::vector<std::pair<int, int>> textures;
};
MapCatalogue ReadMapCatalogue(const EntryLookup& lookup);
// A stage map; with the catalogue, its element types and material records are checked too.
std::string CheckStageMap(View b, const MapCatalogue* lists = nullptr);
std::string CheckPaths(View b);
std::string CheckWav(View b);
std::string CheckAo(View b);

// The stage-1 stream: version 0, eight BMP files, 364 path points, the 8712-byte wave table.
constexpr size_t kStage1PathPoints = 100 + 8 + 256;
constexpr size_t kStage1WaveTableBytes = 8712;
struct Stage1Parts {
  std::vector<View> images;
};
std::string SplitStage1(View b, Stage1Parts& out);
// Parses the text path tables (364 "x, y" lines) into the binary form.
std::string ParsePaths(View b, std::vector<int32_t>& xy);

// Owner-only script commands (they act on the object that runs the script).
bool IsOwnerCommand(const std::string& name);

}  // namespace vldata
