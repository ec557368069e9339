#include "flow/StageResources.h"

#include <cstring>

#include "gfx/Texture.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"
#include "world/World.h"

namespace {

const std::vector<TStageResourceList>& Table() {
  static const std::vector<TStageResourceList> table = {
      {0, "Data/Stage1.BIN", {}, {}, {{0, 0}}},
      {1, "Data/Stage2.BIN",
       {"Dawncloud.bmp", "sea4.bmp", "dawnsky1_2.bmp", "Zako.bmp", "boss_stage2_1.bmp", "tunnel.bmp", "submarine.bmp",
        "warp.bmp"},
       {"sea.sx", "cloud.sx", "Undersea.sx", "Undersea2.sx"}, {{0, 5}, {1, 6}}},
      {2, "Data/Stage3.BIN", {"cloud0.bmp", "missiletex.bmp", "stage3enemy.bmp"}, {"Missile.sx"}, {{0, 11}}},
      {3, "Data/Stage4.BIN", {"warp.bmp", "stage4enemy.bmp", "stage4boss1.bmp"}, {}, {{0, 7}, {1, 8}}},
      {4, "Data/Stage5.BIN", {"cloud0.bmp", "stage5storm.bmp", "stage5enemy.bmp", "stage5boss1.bmp", "stage5boss3.bmp"},
       {}, {{0, 9}, {1, 10}}},
      {kStageEnding, nullptr, {}, {}, {{0, 12}}},
      {kStageTitle, "Data/Stage100.BIN",
       {"Machines.bmp", "sky2_s.bmp", "dawnsky1_2.bmp", "BShot_rifle.bmp", "BShot_blade.bmp", "BShot_rifle_bump.bmp",
        "BShot_blade_bump.bmp", "DawnCloud.bmp", "sea4.bmp", "stage5storm.bmp", "stageselect.bmp"},
       {"sea.sx", "cloud.sx", "Undersea.sx", "Undersea2.sx"}, {{3, 3}}},
  };
  return table;
}

// ---- Stage 1's stream ----

class TReader {
 public:
  explicit TReader(std::span<const uint8_t> b) : bytes_(b) {}
  size_t Remaining() const { return bytes_.size() - pos_; }
  bool Take(size_t n, std::span<const uint8_t>& out) {
    if (n > Remaining()) return false;
    out = bytes_.subspan(pos_, n);
    pos_ += n;
    return true;
  }
  bool Int32(int32_t& v) {
    std::span<const uint8_t> s;
    if (!Take(4, s)) return false;
    std::memcpy(&v, s.data(), 4);
    return true;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

constexpr size_t kBmpHeaderBytes = 54;  // file header and information header

bool ReadOneBmp(TReader& r, plat::image::Image& image, std::string* error) {
  if (r.Remaining() < kBmpHeaderBytes) {
    *error = "the file ends inside a picture header";
    return false;
  }
  std::span<const uint8_t> head;
  r.Take(6, head);
  if (head[0] != 'B' || head[1] != 'M') {
    *error = "a picture does not start with BM";
    return false;
  }
  uint32_t size = 0;
  std::memcpy(&size, head.data() + 2, 4);
  if (size < kBmpHeaderBytes || size - 6 > r.Remaining()) {
    *error = "a picture's stated length does not fit the file";
    return false;
  }
  std::span<const uint8_t> rest;
  r.Take(size - 6, rest);
  std::vector<uint8_t> whole(head.begin(), head.end());
  whole.insert(whole.end(), rest.begin(), rest.end());
  std::string why;
  if (!plat::image::ReadBmp(whole, image, &why)) {
    *error = "a picture cannot be read: " + why;
    return false;
  }
  return true;
}

template <size_t N>
bool ReadPath(TReader& r, TStageSignals::TPathPoint (&path)[N]) {
  for (auto& p : path)
    if (!r.Int32(p.X) || !r.Int32(p.Y)) return false;
  return true;
}

}  // namespace

const TStageResourceList* StageResourceList(uint8_t stage) {
  for (const TStageResourceList& s : Table())
    if (s.Stage == stage) return &s;
  return nullptr;
}

std::string StageMapName(uint8_t stage, int32_t difficulty) {
  switch (stage) {
    case 1: return "stage2.stg";
    case 2: return "stage3.stg";
    case 3:
      if (difficulty == 0) return "stage4_e.stg";
      if (difficulty == 1) return "stage4_n.stg";
      if (difficulty == 2) return "stage4_h.stg";
      return "stage4.stg";
    case 4: return "stage5.stg";
    case kStageTitle: return "stage100.stg";
    default: return {};
  }
}

bool ReadStage1Archive(std::span<const uint8_t> bytes, TStage1Archive& out, std::string* error) {
  std::string local;
  if (!error) error = &local;
  out = TStage1Archive{};
  TReader r(bytes);
  std::span<const uint8_t> version;
  if (!r.Take(1, version)) {
    *error = "the file is empty";
    return false;
  }
  if (version[0] != 0) {
    *error = "unknown version " + std::to_string(version[0]);
    return false;
  }
  for (int i = 0; i < TStage1Archive::kImages; ++i) {
    plat::image::Image image;
    if (!ReadOneBmp(r, image, error)) {
      *error = "picture " + std::to_string(i) + ": " + *error;
      return false;
    }
    out.Images[i] = std::move(image);
  }
  TStage1Archive paths;
  if (!ReadPath(r, paths.PathA) || !ReadPath(r, paths.PathB) || !ReadPath(r, paths.PathC)) {
    *error = "the file ends inside the path tables";
    return false;
  }
  std::copy(std::begin(paths.PathA), std::end(paths.PathA), out.PathA);
  std::copy(std::begin(paths.PathB), std::end(paths.PathB), out.PathB);
  std::copy(std::begin(paths.PathC), std::end(paths.PathC), out.PathC);
  out.HasPaths = true;
  std::span<const uint8_t> waves;
  if (!r.Take(kStage1WaveTableBytes, waves)) {
    *error = "the file ends inside the wave table";
    return false;
  }
  return true;
}

namespace {

std::string DataPath(const TOBJList& world, const char* relative) {
  return plat::ResolvePath(plat::JoinPath(world.GameDir, relative));
}

std::unique_ptr<TDGTexture> NewTexture(TOBJList& world, const std::string& name) {
  return std::make_unique<TDGTexture>(*world.Device, TDGTexture::AlphaFormats(), 0, plat::gfx::D3DPOOL_MANAGED, 1,
                                      name);
}

void LoadStage1Data(TOBJList& world, const TStageResourceList& list) {
  const std::string path = DataPath(world, list.Archive);
  std::vector<uint8_t> bytes;
  TStage1Archive data;
  std::string error;
  if (!plat::ReadFile(path, bytes))
    error = "the file cannot be read";
  else
    ReadStage1Archive(bytes, data, &error);
  if (!error.empty()) plat::LogLine(path + ": " + error);
  std::copy(std::begin(data.PathA), std::end(data.PathA), world.Stage1PathA);
  std::copy(std::begin(data.PathB), std::end(data.PathB), world.Stage1PathB);
  std::copy(std::begin(data.PathC), std::end(data.PathC), world.Stage1PathC);
  for (int i = 0; i < TStage1Archive::kImages; ++i) {
    if (!data.Images[i]) continue;
    if (i == 4 || i == 5) {
      world.Textures.SetBossBitmap(i, std::move(*data.Images[i]));
      continue;
    }
    if (!world.Device || (i == 3 && !world.ExEffectsActive)) continue;
    const std::string name = TTextureRegistry::Stage1ImageName(i);
    auto texture = NewTexture(world, name);
    if (texture->LoadFromBitmap(*data.Images[i])) world.Textures.AddStage(name, std::move(texture));
  }
}

void LoadArchiveTextures(TOBJList& world, const TStageResourceList& list) {
  if (!world.Device || !list.Archive) return;
  const std::string path = DataPath(world, list.Archive);
  for (const char* name : list.Textures) {
    auto texture = NewTexture(world, name);
    texture->LoadFromArchive(path, name);  // a missing entry leaves a blank texture
    world.Textures.AddStage(name, std::move(texture));
  }
}

void LoadWaveFiles(TOBJList& world) {
  std::string error;
  if (!world.Services.Scripts->LoadWaveFiles(world, &error)) plat::LogLine("stage 1 wave files: " + error);
  world.Services.Scripts->SelectWaveTable(world.Difficulty);
}

void LoadMusic(TOBJList& world, const TStageResourceList& list) {
  if (!world.Settings.MusicOn || !world.Services.Music) return;
  for (const TStageResourceList::TTrack& t : list.Music) world.Services.Music->LoadTrack(t.Slot, t.Track);
}

void LoadMap(TOBJList& world, uint8_t stage) {
  const std::string map = StageMapName(stage, world.Difficulty);
  std::string error;
  if (!map.empty() && !world.Services.BG3D->LoadStageMap(map, &error)) plat::LogLine(map + ": " + error);
}

}  // namespace

void LoadStageResources(TOBJList& world, uint8_t stage) {
  const TStageResourceList* list = StageResourceList(stage);
  if (!list) return;
  if (stage == 0) {
    LoadStage1Data(world, *list);
    LoadWaveFiles(world);
  } else {
    LoadArchiveTextures(world, *list);
  }
  LoadMap(world, stage);
  LoadMusic(world, *list);
}

void FreeStageResources(TOBJList& world) {
  world.Textures.ReleaseAllStage();
  world.Services.BG3D->Reset();
  if (world.StageIndex < 100) world.StageLoaded[world.StageIndex] = false;
}
