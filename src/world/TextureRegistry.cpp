#include "world/TextureRegistry.h"

#include "gfx/DGTexture.h"

const std::vector<std::string>& TTextureRegistry::SharedNames() {
  static const std::vector<std::string> names = {
      "Effects1.bmp", "Effects2.bmp", "Effects4.bmp", "Effects5.bmp", "Effects9.bmp",
      "Effects10.bmp", "jiki.bmp", "font.bmp", "font_gothic.bmp", "gauge.bmp"};
  return names;
}

TTextureRegistry::TTextureRegistry() = default;
TTextureRegistry::~TTextureRegistry() = default;

int TTextureRegistry::Load(TDGCarad& device, const std::string& archivePath, std::vector<std::string>* missing) {
  Clear();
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
  return nullptr;
}

void TTextureRegistry::Clear() { textures_.clear(); }
