/*
 * Filters state settings through the cache of last-sent values: each setter forwards a value to
 * the device only when its slot is still unknown or holds a different value, and counts every
 * forwarded call; Forget marks every slot unknown and zeroes that count.
 */
#include "gfx/scene/SXStateRestorer.h"

#include "platform/gfx/Device.h"

using namespace plat::gfx;

void TSXStateRestorer::Forget() {
  render_ = {};
  stage_ = {};
  sampler_ = {};
  sent_ = 0;
}

namespace {

// True when the slot changes (and remembers the new value).
bool Changes(auto& slot, uint32_t value) {
  if (slot.known && slot.value == value) return false;
  slot.known = true;
  slot.value = value;
  return true;
}

}  // namespace

void TSXStateRestorer::SetRenderState(Device& d, D3DRENDERSTATETYPE state, uint32_t value) {
  if (state >= render_.size() || !Changes(render_[state], value)) return;
  d.SetRenderState(state, value);
  ++sent_;
}

void TSXStateRestorer::SetTextureStageState(Device& d, uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
  // A stage or type outside the cache's arrays is dropped and never reaches the device; the type
  // is checked against stage 0's row, whose size every row shares.
  if (stage >= stage_.size() || type >= stage_[0].size() || !Changes(stage_[stage][type], value)) return;
  d.SetTextureStageState(stage, type, value);
  ++sent_;
}

void TSXStateRestorer::SetSamplerState(Device& d, uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) {
  if (sampler >= sampler_.size() || type >= sampler_[0].size() || !Changes(sampler_[sampler][type], value)) return;
  d.SetSamplerState(sampler, type, value);
  ++sent_;
}
