/*
 * Puts a scene manager behind the world's scene service, forwarding camera, fog and frame calls to
 * it, and installs it together with a 3D background that shares the same manager; SceneManagerOf
 * reaches that manager again through the service.
 */
#include "world/SceneServices.h"

#include "gfx/GraphicsDevice.h"
#include "gfx/scene/SceneManager.h"
#include "world/Background3D.h"
#include "world/World.h"

// No device, or a width or height of zero, falls back to 640 by 480.
TSceneService::TSceneService(TDGCarad* device)
    : manager_(std::make_unique<TSceneManager>(device, device && device->Width() ? device->Width() : 640,
                                               device && device->Height() ? device->Height() : 480)) {}

TSceneService::~TSceneService() = default;

void TSceneService::RotateCamera(int32_t x, int32_t y, int32_t z) { manager_->RotateCamera(x, y, z); }
void TSceneService::SetCameraAngles(int32_t x, int32_t y, int32_t z) { manager_->SetCameraAngles(x, y, z); }
void TSceneService::SetCameraPosition(float x, float y, float z) { manager_->SetCameraPosition(x, y, z); }

void TSceneService::ResetCamera() {
  manager_->SetCameraAngles(0, 0, 0);
  manager_->SetCameraPosition(0.0f, 0.0f, 0.0f);
}

void TSceneService::SetClipNear(float nearPlane) {
  manager_->SetNearPlane(nearPlane);
  // The projection is rebuilt at once, or the old near plane would stay in use.
  manager_->ApplyProjection();
}

void TSceneService::SetFogParams(uint32_t argb, float start, float end) { manager_->SetFogParams(argb, start, end); }

void TSceneService::BeginFrame(bool hidden) {
  manager_->ClearFrame();
  manager_->DrawMainScene(hidden);
}

void TSceneService::EndFrame() { manager_->DrawTextureScene(); }

void TSceneService::RestoreDeviceObjects() { manager_->RecreateTargets(); }

void InstallSceneServices(TOBJList& world) {
  if (!world.Device) return;
  auto scene = std::make_unique<TSceneService>(world.Device);
  // Taken before the service moves into Services; moving the unique_ptr keeps the manager's
  // address, so the background's reference holds while Scene lives.
  TSceneManager& manager = *scene->Manager();
  world.Services.BG3D = std::make_unique<TBG3DManager>(world, manager, world.Device, world.DataDir);
  world.Services.Scene = std::move(scene);
}

TSceneManager* SceneManagerOf(const TOBJList& world) {
  auto* service = dynamic_cast<TSceneService*>(world.Services.Scene.get());
  return service ? service->Manager() : nullptr;
}
