#pragma once
// The textures of the game by name. The shared ones are loaded once from "./Data/Ich.BIN" and
// kept for the whole run; the stage ones are added when a stage's resources load and released
// together when the stage is left. Classes ask for either kind by name (stage 1's images by
// "Stage1/image<N>.bmp"). Stage 1's boss reads two images as 32-bit bitmaps kept here as well.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/image/Bmp.h"

class TDGCarad;
class TDGTexture;

class TTextureRegistry {
 public:
  static constexpr const char* kArchive = "./Data/Ich.BIN";
  static const std::vector<std::string>& SharedNames();
  // The texture name of stage 1's image N (0..7).
  static std::string Stage1ImageName(int image);

  TTextureRegistry();
  ~TTextureRegistry();
  TTextureRegistry(const TTextureRegistry&) = delete;
  TTextureRegistry& operator=(const TTextureRegistry&) = delete;

  // Creates every shared texture on `device` from `archivePath`; returns how many loaded. A
  // missing entry leaves that name without a texture (reported in `missing`).
  int Load(TDGCarad& device, const std::string& archivePath, std::vector<std::string>* missing = nullptr);
  // The texture of that name (shared first, then the stage's), or null when unknown.
  TDGTexture* Get(const std::string& name) const;
  // Drops the shared and the stage textures and the boss bitmaps.
  void Clear();

  // Adds a texture of the current stage under `name`, replacing one of the same name.
  TDGTexture* AddStage(const std::string& name, std::unique_ptr<TDGTexture> texture);
  // Releases one stage texture (nothing when there is none of that name).
  void ReleaseStage(const std::string& name);
  // Releases every stage texture and the boss bitmaps.
  void ReleaseAllStage();
  int StageCount() const { return static_cast<int>(stage_.size()); }

  // Stage 1's images 4 and 5 as 32-bit bitmaps for its boss; null when absent.
  const plat::image::Image* BossBitmap(int image) const;
  void SetBossBitmap(int image, plat::image::Image bitmap);

 private:
  std::vector<std::pair<std::string, std::unique_ptr<TDGTexture>>> textures_;
  std::vector<std::pair<std::string, std::unique_ptr<TDGTexture>>> stage_;
  std::unique_ptr<plat::image::Image> boss_[2];
};
