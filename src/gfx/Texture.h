#pragma once
// A texture on the device layer: created empty, sized with SetSize or loaded from a BMP
// (file, archive entry, stream, in-memory bitmap). It registers with its TDGCarad and comes
// back after a reset or a mode change: default-pool textures are recreated empty, managed
// ones are reloaded from their source, or from a 32-bit BMP backup of their pixels when the
// program wrote them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/sys/MemoryStream.h"

class TDGCarad;
namespace plat::image {
struct Image;
}

enum class TDGSourceKind : uint8_t { None = 0, File = 1, Archive = 2, Memory = 3 };

class TDGTexture {
 public:
  static std::vector<plat::gfx::D3DFORMAT> AlphaFormats();   // A8R8G8B8, A4R4G4B4, A1R5G5B5
  static std::vector<plat::gfx::D3DFORMAT> OpaqueFormats();  // X8R8G8B8, R8G8B8, R5G6B5, X1R5G5B5

  TDGTexture(TDGCarad& device, std::vector<plat::gfx::D3DFORMAT> formats, uint32_t usage, plat::gfx::D3DPOOL pool,
             uint32_t mipLevels, const std::string& name);
  ~TDGTexture();
  TDGTexture(const TDGTexture&) = delete;
  TDGTexture& operator=(const TDGTexture&) = delete;

  bool SetSize(uint32_t width, uint32_t height);
  bool LoadFromFile(const std::string& fileName);
  bool LoadFromArchive(const std::string& archivePath, const std::string& entryId);
  bool LoadFromStream(plat::MemoryStream& stream);
  bool LoadFromBitmap(const plat::image::Image& bitmap);
  // Reads a BMP at the stream's position into level 0 of the existing texture.
  bool LoadBMP(plat::MemoryStream& stream);

  // Locks a rectangle of a level (null: the whole level). False, with a log line, when
  // there is no device texture or the lock fails.
  bool LockRect(uint32_t level, const plat::gfx::RECT* rect, uint32_t flags, int32_t& pitch, uint8_t*& bits);
  void UnlockRect();
  // Fills a rectangle (null: all) with an ARGB colour; keepAlpha replaces only the colour.
  void FillRect(const plat::gfx::RECT* rect, uint32_t color, bool keepAlpha);
  // Reads one texel of level 0 as ARGB (0 outside or without texture).
  uint32_t ReadPixel(uint32_t x, uint32_t y) const;

  float MaxU() const { return maxU_; }
  float MaxV() const { return maxV_; }
  uint32_t Width() const { return width_; }    // logical (image) size
  uint32_t Height() const { return height_; }
  uint32_t ActualWidth() const { return actualWidth_; }
  uint32_t ActualHeight() const { return actualHeight_; }
  plat::gfx::D3DFORMAT Format() const { return format_; }
  const plat::gfx::TexturePtr& Texture() const { return texture_; }
  int32_t ID() const { return id_; }
  const std::string& Name() const { return name_; }
  TDGSourceKind SourceKind() const { return sourceKind_; }
  bool Restorable() const { return pool_ != plat::gfx::D3DPOOL_DEFAULT; }
  uint32_t FillColor = 0;

 private:
  plat::gfx::D3DFORMAT ChooseFormat();
  void ReleaseTexture() { texture_.reset(); }
  void OnLost();
  void OnReset();
  void OnReleaseAll();
  void OnRestoreAll();
  bool ReadHeaderSize(plat::MemoryStream& stream, uint32_t& width, uint32_t& height);
  bool LoadWhole(plat::MemoryStream& stream);
  void EnsureDefinedTexture();
  void SaveBackup();

  TDGCarad& device_;
  std::weak_ptr<const int> deviceLife_;
  int32_t id_ = -1;
  std::string name_;
  std::vector<plat::gfx::D3DFORMAT> formats_;
  plat::gfx::D3DFORMAT format_ = plat::gfx::D3DFMT_UNKNOWN;
  uint32_t usage_;
  plat::gfx::D3DPOOL pool_;
  uint32_t mipLevels_;
  uint32_t width_ = 0, height_ = 0, actualWidth_ = 0, actualHeight_ = 0;
  float maxU_ = 1.0f, maxV_ = 1.0f;
  plat::gfx::TexturePtr texture_;
  bool locked_ = false;
  TDGSourceKind sourceKind_ = TDGSourceKind::None;
  std::string fileName_, archiveName_, entryId_;
  std::unique_ptr<plat::MemoryStream> backup_;
  bool restoring_ = false;
};
