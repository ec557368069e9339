#pragma once
// The textures every part of the game shares, loaded once from "./Data/Ich.BIN" and kept for
// the whole run. Classes ask for them by entry name.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TDGCarad;
class TDGTexture;

class TTextureRegistry {
 public:
  static constexpr const char* kArchive = "./Data/Ich.BIN";
  static const std::vector<std::string>& SharedNames();

  TTextureRegistry();
  ~TTextureRegistry();
  TTextureRegistry(const TTextureRegistry&) = delete;
  TTextureRegistry& operator=(const TTextureRegistry&) = delete;

  // Creates every shared texture on `device` from `archivePath`; returns how many loaded. A
  // missing entry leaves that name without a texture (reported in `missing`).
  int Load(TDGCarad& device, const std::string& archivePath, std::vector<std::string>* missing = nullptr);
  // The texture of that name, or null when it is unknown or failed to load.
  TDGTexture* Get(const std::string& name) const;
  void Clear();

 private:
  std::vector<std::pair<std::string, std::unique_ptr<TDGTexture>>> textures_;
};
