#include "flow/StageResources.h"

#include <memory>

#include "gfx/Texture.h"
#include "gfx/scene/SceneManager.h"
#include "world/SceneServices.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"
#include "stages/Stages.h"
#include "world/World.h"

namespace {

void LoadArchiveTextures(TOBJList& world, const TStageRecord& record) {
  if (!world.Device || !record.Archive) return;
  const std::string path = plat::ResolvePath(plat::JoinPath(world.DataDir, record.Archive));
  for (const char* name : record.Textures) {
    // Kept from the title shown before (see FreeStageResources) and never written since.
    if (const TDGTexture* kept = world.Textures.Get(name); kept && kept->SourceKind() == TDGSourceKind::Archive) continue;
    auto texture = std::make_unique<TDGTexture>(*world.Device, TDGTexture::AlphaFormats(), 0,
                                                plat::gfx::D3DPOOL_MANAGED, 1, name);
    texture->LoadFromArchive(path, name);  // a missing entry leaves a blank texture
    world.Textures.AddStage(name, std::move(texture));
  }
}

// The stage's meshes for the scene manager. A mesh missing from its archive, or damaged, ends
// the game; a game folder without the archive at all (no data installed: tests, tools) only
// logs it, as a missing texture does.
void LoadMeshes(TOBJList& world, const TStageRecord& record) {
  TSceneManager* scene = SceneManagerOf(world);
  if (!scene || !record.Archive) return;
  auto load = [&](const char* archive, const char* name) {
    const std::string path = plat::ResolvePath(plat::JoinPath(world.DataDir, archive));
    if (!plat::FileExists(path)) {
      plat::LogLine(std::string(name) + ": no " + archive);
      return;
    }
    scene->LoadMesh(name, path, false);
  };
  for (const char* name : record.Meshes) load(record.Archive, name);
  // The title's glass cubes all use the first of the thirty copies of one mesh.
  if (record.Stage == kStageTitle) load("Data/Misc.BIN", "cube.sx");
}

void LoadMusic(TOBJList& world, const TStageRecord& record) {
  if (!world.Settings.MusicOn || !world.Services.Music) return;
  for (const TStageRecord::TTrack& t : record.Music) world.Services.Music->LoadTrack(t.Slot, t.Track);
}

void LoadMap(TOBJList& world, uint8_t stage) {
  const std::string map = StageMapName(stage, world.Difficulty);
  std::string error;
  if (!map.empty() && !world.Services.BG3D->LoadStageMap(map, &error)) plat::LogLine(map + ": " + error);
}

}  // namespace

std::string StageMapName(uint8_t stage, int32_t difficulty) {
  const TStageRecord* record = FindStageRecord(stage);
  if (!record) return {};
  const char* map = record->Maps[difficulty >= 0 && difficulty <= 2 ? difficulty : 3];
  return map ? map : "";
}

void LoadStageResources(TOBJList& world, uint8_t stage) {
  // The title's textures kept when the title was left go unless the title comes back.
  if (stage != kStageTitle) world.Textures.ReleaseAllStage();
  const TStageRecord* record = FindStageRecord(stage);
  if (!record) return;
  if (record->LoadData)
    record->LoadData(world, *record);
  else
    LoadArchiveTextures(world, *record);
  LoadMeshes(world, *record);
  LoadMap(world, stage);
  LoadMusic(world, *record);
}

void FreeStageResources(TOBJList& world) {
  // Leaving the title, its textures stay until the next stage's resources load: the title
  // entered again (after the opening, or from the title's own screens) takes them as they
  // are instead of decoding its archive a second time; any other stage releases them first.
  if (world.StageIndex != kStageTitle) world.Textures.ReleaseAllStage();
  if (TSceneManager* scene = SceneManagerOf(world)) scene->ReleaseStageMeshes();
  world.Services.BG3D->Reset();
  if (world.StageIndex < 100) world.StageLoaded[world.StageIndex] = false;
}
