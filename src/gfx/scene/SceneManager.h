#pragma once
// TSceneManager, the game's one entry to the 3D scene graph: the scene, the root frames (the
// world root with the texture-scene root, the fog layer root and the camera base under it),
// the camera, the one light, the fog settings, the meshes of the current stage, and the
// off-screen texture scene that some filters show. It works without a device too (the
// scene graph and its visibility are the same, nothing is drawn).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/scene/SXFrame.h"
#include "gfx/scene/SXLight.h"
#include "gfx/scene/SXScene.h"

class TDGCarad;
class TDGTexture;
class TSXMesh;

// A texture rectangle in texture coordinates.
struct TSXTexRect {
  float Left = 0.0f, Top = 0.0f, Right = 1.0f, Bottom = 1.0f;
};

class TSceneManager {
 public:
  // `device` may be null; width x height is the back buffer.
  explicit TSceneManager(TDGCarad* device, int32_t width = 640, int32_t height = 480);
  ~TSceneManager();
  TSceneManager(const TSceneManager&) = delete;
  TSceneManager& operator=(const TSceneManager&) = delete;

  TSXScene& Scene() { return *scene_; }
  TSXFrame& Root() { return root_; }
  TSXFrame& TextureSceneRoot() { return textureRoot_; }
  TSXFrame& FogLayerRoot() { return fogRoot_; }
  TSXFrame& CameraBase() { return cameraBase_; }
  TSXFrame& Camera() { return camera_; }
  TDGCarad* Device() const { return device_; }
  // Expires when the manager is destroyed; frame handles outliving it leave it alone.
  std::weak_ptr<const int> LifeToken() const { return life_; }

  // A new frame under the texture-scene root or the root.
  std::unique_ptr<TSXFrame> CreateFrame(bool inTextureScene);
  void SetFramePosition(TSXFrame& frame, float x, float y, float z);
  void MoveFrame(TSXFrame& frame, float dx, float dy, float dz);
  void RotateFrameX(TSXFrame& frame, int32_t angle);
  void RotateFrameY(TSXFrame& frame, int32_t angle);
  void RotateFrameZ(TSXFrame& frame, int32_t angle);

  void SetCameraPosition(float x, float y, float z);
  void MoveCamera(float dx, float dy, float dz);
  // Looks along +z with +y up, then turns about its own y by ay, own x by ax, own z by az.
  void SetCameraAngles(int32_t ax, int32_t ay, int32_t az);
  void RotateCamera(int32_t dax, int32_t day, int32_t daz);
  TSXVector GetCameraPosition() const;
  int32_t CameraAngleX() const { return angles_[0]; }
  int32_t CameraAngleY() const { return angles_[1]; }
  int32_t CameraAngleZ() const { return angles_[2]; }

  void SetFieldOfView(float degrees) { fovDegrees_ = degrees; }
  float FieldOfView() const { return fovDegrees_; }
  void SetNearPlane(float value) { near_ = value; }
  float NearPlane() const { return near_; }
  // Horizontal field of view, near plane, far plane 100000, aspect height / width; the
  // viewport is the whole back buffer.
  void ApplyProjection();
  void SetFogParams(uint32_t argb, float start, float end);
  void SetFog(bool on);
  uint32_t FogColour() const { return fogColour_; }
  float FogStart() const { return fogStart_; }
  float FogEnd() const { return fogEnd_; }
  plat::gfx::D3DLIGHT9 Light() const { return lights_->Light(0)->Light(); }
  void SetLight(const plat::gfx::D3DLIGHT9& light) { lights_->Light(0)->SetLight(light); }

  // The point through view and projection onto the 640 x 480 screen, rounded half away from
  // zero. False (and the screen centre) for a point on the camera plane.
  bool WorldToScreen(const TSXVector& p, int32_t& x, int32_t& y) const;
  void CalibrateScreen(float depth);
  TSXVector ScreenToWorld(float x, float y) const;

  // A quad of width x height pixels (of the 640 x 480 screen) around the projected position
  // (in `frame`'s space, or the world's), white with the given alpha, for the next drawing.
  void AddBillboard(const TSXFrame* frame, const TSXTexRect& rect, int32_t renderMode, TDGTexture* texture,
                    uint8_t alpha, float width, float height, const TSXVector& position);
  // A screen quad of the 640 x 480 screen, scaled to the texture scene target.
  void AddTextureSceneQuad(float x, float y, int32_t renderMode, TDGTexture* texture, uint8_t alpha,
                           const TSXTexRect& rect, float width, float height);

  // Colour the main picture is cleared to before the scene draws (ARGB; black unless a
  // backdrop asks for another).
  void SetClearColour(uint32_t argb) { clearColour_ = argb; }
  uint32_t ClearColour() const { return clearColour_; }
  void ClearFrame();
  // Hidden: something opaque will cover the whole picture, so the scene is walked and counted
  // as usual but nothing reaches the device.
  void DrawMainScene(bool hidden = false);
  // Whether the last main scene drew anything (a mesh, billboard or quad) over its clear, or
  // would have, had it not been hidden.
  bool MainSceneDrew() const { return mainSceneDrew_; }
  void DrawTextureScene();
  TDGTexture* GetTextureSceneTexture() const { return textureTarget_.get(); }
  void RecreateTargets();

  // ---- The current stage's meshes, by entry name ----
  // Loads (or finds) mesh `name` from the archive; welded and reordered when asked. Throws
  // ESXError naming the entry when it cannot be loaded.
  std::shared_ptr<TSXMesh> LoadMesh(const std::string& name, const std::string& archivePath, bool weld);
  std::shared_ptr<TSXMesh> FindMesh(const std::string& name) const;
  // Lets go of the stage's meshes (frames still using one keep it until they go).
  void ReleaseStageMeshes();

 private:
  void ApplyCameraAngles();
  void ApplyFog();
  // Draws every shader variant the scene uses once, with a zero-area triangle, so that the
  // first frames of play do not pay for compiling them.
  void WarmUp();

  TDGCarad* device_;
  int32_t width_, height_;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
  std::unique_ptr<TSXScene> scene_;
  TSXFrame root_;
  TSXFrame textureRoot_{&root_}, fogRoot_{&root_}, cameraBase_{&root_}, camera_{&cameraBase_};
  std::unique_ptr<TSXLightGroup> lights_;
  int32_t angles_[3] = {0, 0, 0};
  float fovDegrees_ = 90.0f, near_ = 0.01f;
  static constexpr float kFar = 100000.0f;
  uint32_t fogColour_ = 0xFF9F4242u;
  float fogStart_ = 5.0f, fogEnd_ = 10.0f;
  bool fogOn_ = false;
  uint32_t clearColour_ = 0;
  float unitsX_ = 0.0f, unitsY_ = 0.0f, calibratedDepth_ = 10.0f;
  std::unique_ptr<TDGTexture> textureTarget_;
  uint32_t targetBase_ = 128;
  bool targetBlank_ = false;
  bool mainSceneDrew_ = false;
  std::vector<std::pair<std::string, std::shared_ptr<TSXMesh>>> meshes_;
};
