/*
 * Keeps a copy of one device light and its enabled flag per slot, and Apply sends both to the
 * device. When ApplyOnChange is set, every change is sent at once. The group builds one light for
 * each slot 0..count-1 and can re-send the enabled ones.
 */
#include "gfx/scene/SXLight.h"

#include "gfx/GraphicsDevice.h"

using namespace plat::gfx;

// Only the type and direction are set here. The light starts disabled and nothing is sent, so the
// device is untouched until a setter or Apply runs.
TSXLight::TSXLight(TDGCarad* device, uint32_t slot) : device_(device), slot_(slot) {
  light_.Type = D3DLIGHT_DIRECTIONAL;
  light_.Direction = {0.0f, 0.0f, 1.0f};
}

void TSXLight::Apply() {
  Device* d = device_ ? device_->D3DDevice() : nullptr;
  if (!d) return;
  d->SetLight(slot_, light_);
  d->LightEnable(slot_, enabled_);
}

void TSXLight::SetLight(const D3DLIGHT9& light) {
  light_ = light;
  if (ApplyOnChange) Apply();
}

void TSXLight::SetEnabled(bool on) {
  enabled_ = on;
  if (ApplyOnChange) Apply();
}

TSXLightGroup::TSXLightGroup(TDGCarad* device, uint32_t count) : device_(device) {
  for (uint32_t i = 0; i < count; ++i) lights_.push_back(std::make_unique<TSXLight>(device, i));
}

TSXLight* TSXLightGroup::Light(uint32_t index) {
  if (index < lights_.size()) return lights_[index].get();
  // A null device drops the warning; the caller must check the null return either way.
  if (device_) device_->Log.Warn("TSXLightGroup @ SXLib: 範囲外のライトを参照しようとしました");
  return nullptr;
}

void TSXLightGroup::Reapply() {
  for (auto& l : lights_)
    if (l->Enabled()) l->Apply();
}
