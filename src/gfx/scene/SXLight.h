#pragma once
// TSXLight, one device light slot (a directional light by default), and TSXLightGroup, the
// lights of slots 0..N-1, re-applied after a device reset.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/D3DTypes.h"

class TDGCarad;

class TSXLight {
 public:
  TSXLight(TDGCarad* device, uint32_t slot);
  // Sends the light and its enabled flag to the device.
  void Apply();
  void SetLight(const plat::gfx::D3DLIGHT9& light);
  void SetEnabled(bool on);
  const plat::gfx::D3DLIGHT9& Light() const { return light_; }
  bool Enabled() const { return enabled_; }
  uint32_t Slot() const { return slot_; }
  // Each change goes to the device at once.
  bool ApplyOnChange = true;

 private:
  TDGCarad* device_;
  uint32_t slot_;
  plat::gfx::D3DLIGHT9 light_;
  bool enabled_ = false;
};

class TSXLightGroup {
 public:
  TSXLightGroup(TDGCarad* device, uint32_t count);
  // Light `index`, or null (with a log line) when the group has no such light.
  TSXLight* Light(uint32_t index);
  uint32_t Count() const { return static_cast<uint32_t>(lights_.size()); }
  // Sends the enabled lights again (after a device reset).
  void Reapply();

 private:
  TDGCarad* device_;
  std::vector<std::unique_ptr<TSXLight>> lights_;
};
