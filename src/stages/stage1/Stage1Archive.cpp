/*
 * Loads stage 1's data into the world. It reads the archive file, parses it with ReadStage1Archive
 * and copies the three path tables into the world whether or not parsing finished. Images 4 and 5
 * go to the texture registry as boss bitmaps, and the other images become stage textures. Finally
 * it loads the wave files and selects the wave table for the world's difficulty.
 */
#include "stages/stage1/Stage1Archive.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "archive/DataArchive.h"
#include "gfx/Texture.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"
#include "platform/sys/MemoryStream.h"
#include "stages/StageRecord.h"
#include "world/RequiredStageData.h"
#include "world/World.h"

namespace {

std::unique_ptr<TDGTexture> NewTexture(TOBJList& world, const std::string& name) {
  return std::make_unique<TDGTexture>(*world.Device, TDGTexture::AlphaFormats(), 0, plat::gfx::D3DPOOL_MANAGED, 1,
                                      name);
}

void LoadWaveFiles(TOBJList& world) {
  std::string error;
  if (!world.Services.Scripts->LoadWaveFiles(world, &error)) plat::LogLine("stage 1 wave files: " + error);
  world.Services.Scripts->SelectWaveTable(world.Difficulty);
}

}  // namespace

void LoadStage1Data(TOBJList& world, const TStageRecord& record) {
  const std::string path = plat::ResolvePath(plat::JoinPath(world.DataDir, record.Archive));
  std::vector<uint8_t> bytes;
  TStage1Archive data;
  std::string error;
  // A file that cannot be read ends the game; a damaged one is used as far as it goes, and
  // logged.
  if (!plat::ReadFile(path, bytes, plat::kDefaultReadCap, &error)) {
    // Only the text after the last ": " of the read error goes into the exception.
    if (StageDataRequired()) throw EDataFileError(path, "", error.substr(error.rfind(": ") + 2));
    plat::LogLine(error + "; the stage has no pictures or paths");
  } else if (!ReadStage1Archive(bytes, data, &error) && !error.empty()) {
    plat::LogLine(path + ": " + error + "; the rest of the stage's pictures and paths are left out");
  }
  // The tables are reset at the start of parsing, so after a failure before the path tables they
  // are copied as all zeros.
  std::copy(std::begin(data.PathA), std::end(data.PathA), world.Stage1PathA);
  std::copy(std::begin(data.PathB), std::end(data.PathB), world.Stage1PathB);
  std::copy(std::begin(data.PathC), std::end(data.PathC), world.Stage1PathC);
  for (int i = 0; i < TStage1Archive::kImages; ++i) {
    if (!data.Images[i]) continue;
    if (i == 4 || i == 5) {
      world.Textures.SetBossBitmap(i, std::move(*data.Images[i]));
      continue;
    }
    // Without a device no textures are made, and image 3 is made only while ExEffectsActive is
    // set. The boss bitmaps above are handed over in every case.
    if (!world.Device || (i == 3 && !world.ExEffectsActive)) continue;
    const std::string name = TTextureRegistry::Stage1ImageName(i);
    auto texture = NewTexture(world, name);
    // A texture whose bitmap fails to load is discarded when `texture` goes out of scope.
    if (texture->LoadFromBitmap(*data.Images[i])) world.Textures.AddStage(name, std::move(texture));
  }
  // The wave files load even when the archive could not be read; a wave-file failure is only
  // logged.
  LoadWaveFiles(world);
}
