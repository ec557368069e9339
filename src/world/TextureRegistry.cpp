/*
 * Owns the game's textures as name and pointer pairs in two lists, shared and stage, plus two boss
 * bitmaps. Load rebuilds the shared list from an archive, while AddStage and the release calls
 * manage the stage list. Get searches the shared list before the stage list, so a stage texture
 * with a shared texture's name is never returned by it.
 */
#include "world/TextureRegistry.h"

#include "gfx/Texture.h"

const std::vector<std::string>& TTextureRegistry::SharedNames() {
  static const std::vector<std::string> names = {
      "Effects1.bmp", "Effects2.bmp", "Effects4.bmp", "Effects5.bmp", "Effects9.bmp",
      "Effects10.bmp", "jiki.bmp", "font.bmp", "font_gothic.bmp", "gauge.bmp"};
  return names;
}

std::string TTextureRegistry::Stage1ImageName(int image) { return "Stage1/image" + std::to_string(image) + ".bmp"; }

TTextureRegistry::TTextureRegistry() = default;
TTextureRegistry::~TTextureRegistry() = default;

// The shared list is cleared first, so a second Load does not duplicate names. A failed entry
// stays in the list as its name with a null texture, so Get returns null for it. The return counts
// only successes, e.g. 9 when one of the 10 names is absent.
int TTextureRegistry::Load(TDGCarad& device, const std::string& archivePath, std::vector<std::string>* missing) {
  textures_.clear();
  int loaded = 0;
  for (const std::string& name : SharedNames()) {
    auto t = std::make_unique<TDGTexture>(device, TDGTexture::AlphaFormats(), 0, plat::gfx::D3DPOOL_MANAGED, 1, name);
    if (t->LoadFromArchive(archivePath, name)) {
      ++loaded;
    } else {
      if (missing) missing->push_back(name);
      t.reset();
    }
    textures_.emplace_back(name, std::move(t));
  }
  return loaded;
}

TDGTexture* TTextureRegistry::Get(const std::string& name) const {
  for (const auto& [n, t] : textures_)
    if (n == name) return t.get();
  for (const auto& [n, t] : stage_)
    if (n == name) return t.get();
  return nullptr;
}

void TTextureRegistry::Clear() {
  textures_.clear();
  ReleaseAllStage();
}

// Releasing any old entry first keeps names unique in the stage list; the returned pointer stays
// owned by the registry.
TDGTexture* TTextureRegistry::AddStage(const std::string& name, std::unique_ptr<TDGTexture> texture) {
  ReleaseStage(name);
  TDGTexture* raw = texture.get();
  stage_.emplace_back(name, std::move(texture));
  return raw;
}

void TTextureRegistry::ReleaseStage(const std::string& name) {
  for (auto it = stage_.begin(); it != stage_.end(); ++it)
    if (it->first == name) {
      stage_.erase(it);
      return;
    }
}

void TTextureRegistry::ReleaseAllStage() {
  stage_.clear();
  boss_[0].reset();
  boss_[1].reset();
}

const plat::image::Image* TTextureRegistry::BossBitmap(int image) const {
  // Image 4 maps to slot 0 and image 5 to slot 1; any other number gives null.
  if (image != 4 && image != 5) return nullptr;
  return boss_[image - 4].get();
}

void TTextureRegistry::SetBossBitmap(int image, plat::image::Image bitmap) {
  if (image != 4 && image != 5) return;
  boss_[image - 4] = std::make_unique<plat::image::Image>(std::move(bitmap));
}
