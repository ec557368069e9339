#pragma once
// The world's scene service on a device: the scene manager (camera, fog, the main and the
// texture scene drawn each frame) and the 3D background manager, installed by whoever makes
// a world with a device.
#include <memory>

#include "world/Services.h"

class TDGCarad;
class TOBJList;
class TSceneManager;

class TSceneService final : public ISceneManager {
 public:
  explicit TSceneService(TDGCarad* device);
  ~TSceneService() override;
  void RotateCamera(int32_t x, int32_t y, int32_t z) override;
  void SetCameraAngles(int32_t x, int32_t y, int32_t z) override;
  void SetCameraPosition(float x, float y, float z) override;
  void ResetCamera() override;
  void SetClipNear(float nearPlane) override;
  void SetFogParams(uint32_t argb, float start, float end) override;
  // Clears and draws the main scene (walked but not drawn when hidden under the sprites);
  // objects then queue billboards and quads.
  void BeginFrame(bool hidden) override;
  // Draws the texture scene.
  void EndFrame() override;
  void RestoreDeviceObjects() override;
  TSceneManager* Manager() { return manager_.get(); }

 private:
  std::unique_ptr<TSceneManager> manager_;
};

// The world's scene manager, or null when its scene service has none (no device).
TSceneManager* SceneManagerOf(const TOBJList& world);

// Gives the world the scene manager and the 3D background on its device (nothing without one).
void InstallSceneServices(TOBJList& world);
