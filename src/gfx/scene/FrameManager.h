#pragma once
// TFrameManager, the handle a game object holds for one 3D thing: a frame of the scene
// manager with a mesh, a texture and a render mode, placed by a position, three 12-bit angles
// and a scale (the scale applies to the mesh only). Free lets the frame go early; freeing
// twice, using a freed handle, or outliving the scene manager does nothing harmful. Child
// frames of a freed frame are moved under the root and hidden, never freed with it.
#include <cstdint>
#include <memory>

#include "gfx/scene/SXFrame.h"

class TDGTexture;
class TSXMesh;
class TSceneManager;

class TFrameManager {
 public:
  // A frame under `parent`'s frame when given (and alive), else under the texture-scene root
  // or the root. A mesh frame gets the manager's visibility test and sort key.
  TFrameManager(TSceneManager& scene, bool inTextureScene, bool specular, bool lighting, int32_t renderMode,
                TDGTexture* texture, std::shared_ptr<TSXMesh> mesh, const TFrameManager* parent = nullptr);
  ~TFrameManager();
  TFrameManager(const TFrameManager&) = delete;
  TFrameManager& operator=(const TFrameManager&) = delete;

  void Free();
  bool Alive() const;
  // The frame, or null once freed.
  TSXFrame* Frame() const { return Alive() ? frame_.get() : nullptr; }
  const std::shared_ptr<TSXMesh>& Mesh() const { return mesh_; }

  void SetPosition(float x, float y, float z);
  void Move(float dx, float dy, float dz);
  void SetAngles(int32_t ax, int32_t ay, int32_t az);
  void Rotate(int32_t dax, int32_t day, int32_t daz);
  void RotateRelative(const TFrameManager& other, int32_t dax, int32_t day, int32_t daz);
  void SetScale(float sx, float sy, float sz);
  void Scale(float fx, float fy, float fz);
  // Rewrite every vertex of the mesh (every user of the mesh sees it).
  void SetColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b);
  void ScrollUV(float du, float dv);
  bool WasVisible() const;
  float GetX() const;
  float GetY() const;
  float GetZ() const;
  int32_t GetAngleZ() const { return angles_[2]; }
  float GetScaleX() const { return scale_[0]; }
  float GetScaleY() const { return scale_[1]; }
  float GetScaleZ() const { return scale_[2]; }
  // Moves the frame under another frame (the fog layer root, the camera base), keeping its
  // place in the world.
  void MoveUnder(TSXFrame& parent);
  // Hidden frames (and their subtrees) are not drawn.
  void SetHidden(bool hidden);
  void SetMaterial(const plat::gfx::D3DMATERIAL9& material);
  uint8_t Colour[4] = {255, 255, 255, 255};  // alpha, red, green, blue

 private:
  void ApplyAngles(const TSXFrame* reference);
  TSXVector Position() const;

  TSceneManager* scene_;
  std::weak_ptr<const int> sceneLife_;
  std::unique_ptr<TSXFrame> frame_;
  std::shared_ptr<TSXMesh> mesh_;
  int32_t angles_[3] = {0, 0, 0};
  float scale_[3] = {1.0f, 1.0f, 1.0f};
};
