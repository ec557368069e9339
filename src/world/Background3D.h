#pragma once
// TBG3DManager, the 3D scenery of a stage: the asset catalogue of the map archive (its mesh,
// billboard, set-piece and texture lists, read once), the stage map (timed elements placed
// in the scene and a camera path), spawning, hiding and removing elements as the stage time
// (the world's ScrollPos) advances, the camera's flight along the path, texture scrolls and
// the map's billboards.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/scene/SXMath.h"
#include "objects/Handle.h"
#include "world/Services.h"

class TDGCarad;
class TDGTexture;
class TFrameManager;
class TSceneManager;
class TSXMesh;

// A list or stage map that cannot be read; the message names the entry and the line.
class EMapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lists' contents, checked.
struct TBGMaterial {
  float Diffuse = 1.0f, Specular = 1.0f, Ambient = 1.0f, Emissive = 0.0f, Power = 10.0f, ScrollU = 0.0f,
        ScrollV = 0.0f;
};
struct TBGMeshType {
  std::string Name, Entry;
  int32_t Texture = -1;
  bool Lighting = false;
  int32_t RenderMode = 0;
  std::shared_ptr<TSXMesh> Mesh;
  TBGMaterial Material;
};
struct TBGBillboardType {
  std::string Name;
  int32_t X = 0, Y = 0, Width = 0, Height = 0, Texture = -1, RenderMode = 0;
};
struct TBGEffectType {
  std::string Name;
  int32_t Texture = -1;
  bool Flag = false;
  int32_t Value = 0;
  std::vector<std::pair<std::string, float>> Params;
};
struct TBGCatalogue {
  std::vector<TBGMeshType> Meshes;
  std::vector<TBGBillboardType> Billboards;
  std::vector<TBGEffectType> Effects;
  std::vector<std::string> Textures;
};
// Reads the four lists (texture list first: the others' texture indices are checked against
// it). Throws EMapError naming the list and line.
TBGCatalogue ParseCatalogue(std::string_view meshList, std::string_view billboardList, std::string_view effectList,
                            std::string_view textureList, int32_t renderModes);

// One element of a stage map as kept.
struct FrameData {
  int32_t Type = 0;
  std::unique_ptr<TFrameManager> Frame;  // mesh and billboard types
  ObjectHandle Object;                   // set pieces
  int32_t SpawnTime = 0, DespawnTime = -1, HideTime = -1;
  bool CameraRelative = false;
  TSXVector Position;
  int32_t Angles[3] = {0, 0, 0};
  float Scale[3] = {1.0f, 1.0f, 1.0f};
  std::vector<float> Params;
  bool Spawned = false, Seen = false, Removed = false;
};

struct TCameraKey {
  int32_t Time = 0;
  TSXVector Position;
  int32_t Angles[3] = {0, 0, 0};
  float Speed = 0.0f;
  bool Smooth = false;
};

struct TStageMap {
  int32_t Header = 0;
  float FieldOfView = 90.0f;
  float Light[12] = {};
  std::vector<TBGMaterial> Materials;
  std::vector<FrameData> Elements;
  std::vector<TCameraKey> Keys;
};
// Reads a stage map; `meshTypes` and `billboardTypes` bound the element types. Throws
// EMapError naming the entry and line.
TStageMap ParseStageMap(std::string_view text, const std::string& name);

// Where the camera stands at stage time t on a path (keys sorted by time): false when the
// camera is left as it is (t below 1, no key at or after t, or no key before it).
bool CameraOnPath(const std::vector<TCameraKey>& keys, int32_t t, TSXVector& position, int32_t (&angles)[3]);

class TBG3DManager final : public IBackground3D {
 public:
  // `dataDir` holds "Data/"; `device` may be null (no textures).
  TBG3DManager(TOBJList& world, TSceneManager& scene, TDGCarad* device, std::string dataDir);
  ~TBG3DManager() override;

  // Reads the lists and loads their meshes; throws EMapError or ESXError when one cannot be
  // read (the game cannot go on without them). Done by the first LoadStageMap when not before.
  void LoadCatalogue();
  bool LoadStageMap(const std::string& name, std::string* error) override;
  void SetScrollPos(int32_t pos) override { Update(pos); }
  void PrepareFrame() override;
  void Reset() override { ResetElements(); }
  void SetCameraOffset(float x, float y, float z) override { offset_ = {x, y, z}; }

  void Update(int32_t t);
  void ScrollTextures();
  void DrawBillboards();
  void ResetElements();

  const TBGCatalogue& Catalogue() const { return catalogue_; }
  const TStageMap& Map() const { return map_; }
  float FreeScrollSpeed = 0.1f;

 private:
  void ClearMap();
  void Spawn(FrameData& e);
  TDGTexture* Texture(int32_t index);
  std::string ArchivePath() const;

  TOBJList& world_;
  TSceneManager& scene_;
  TDGCarad* device_;
  std::string dataDir_;
  bool catalogueLoaded_ = false;
  TBGCatalogue catalogue_;
  TStageMap map_;
  std::vector<std::unique_ptr<TDGTexture>> textures_;
  TSXVector offset_;
};
