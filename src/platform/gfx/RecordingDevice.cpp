/*
 * A NullDevice that keeps a call log for tests. The overridden public setters append an entry and
 * then forward to NullDevice, so state is still stored and later draws see it. Clears, draws,
 * presents and copies are logged from the protected hooks, which run only after the base has
 * validated the call. A draw entry also snapshots the texture, stage, sampler and blend state read
 * from the base's arrays at that moment.
 */
#include "platform/gfx/RecordingDevice.h"

namespace plat::gfx {

std::unique_ptr<RecordingDevice> CreateRecordingDevice() { return std::make_unique<RecordingDevice>(); }

// Returns a fresh copy of the "Draw" entries in call order; later calls do not change it.
std::vector<RecordedCall> RecordingDevice::Draws() const {
  std::vector<RecordedCall> out;
  for (const RecordedCall& c : calls_)
    if (c.op == "Draw") out.push_back(c);
  return out;
}

// A null surface and the back buffer both map to 0. A surface owned by a texture maps to that
// texture's serial, so the SetTexture and SetRenderTarget entries for one texture compare equal;
// any other surface uses its own serial.
uint32_t RecordingDevice::TargetId(const Surface* s) {
  if (!s || s->GetKind() == Surface::Kind::BackBuffer) return 0;
  return s->OwnerTexture() ? s->OwnerTexture()->Serial() : s->Serial();
}

// The entry is added before forwarding, so calls that the base rejects are logged as well.
HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE state, uint32_t value) {
  Add("SetRenderState", {state, value});
  return NullDevice::SetRenderState(state, value);
}

HRESULT RecordingDevice::SetTextureStageState(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t value) {
  Add("SetTextureStageState", {stage, type, value});
  return NullDevice::SetTextureStageState(stage, type, value);
}

HRESULT RecordingDevice::SetSamplerState(uint32_t sampler, D3DSAMPLERSTATETYPE type, uint32_t value) {
  Add("SetSamplerState", {sampler, type, value});
  return NullDevice::SetSamplerState(sampler, type, value);
}

HRESULT RecordingDevice::SetTexture(uint32_t stage, const TexturePtr& texture) {
  Add("SetTexture", {stage, texture ? texture->Serial() : 0});
  return NullDevice::SetTexture(stage, texture);
}

HRESULT RecordingDevice::SetRenderTarget(uint32_t index, const SurfacePtr& target) {
  Add("SetRenderTarget", {index, TargetId(target.get())});
  return NullDevice::SetRenderTarget(index, target);
}

HRESULT RecordingDevice::Reset(D3DPRESENT_PARAMETERS* params) {
  // Logged after the base call, with the HRESULT as its only argument, so tests can tell a failed
  // reset from a successful one.
  HRESULT hr = NullDevice::Reset(params);
  Add("Reset", {static_cast<uint32_t>(hr)});
  return hr;
}

HRESULT RecordingDevice::OnClear(uint32_t count, const D3DRECT*, uint32_t flags, D3DCOLOR color, float, uint32_t) {
  Add("Clear", {count, flags, color, TargetId(CurrentTarget())});
  return D3D_OK;
}

HRESULT RecordingDevice::OnDraw(const DrawCall& d) {
  RecordedCall c;
  c.op = "Draw";
  // The args hold the primitive type, then 1 for an indexed draw and 0 otherwise.
  c.args = {d.type, d.ib ? 1u : 0u};
  c.target = TargetId(CurrentTarget());
  c.texture0 = textures_[0] ? textures_[0]->Serial() : 0;
  c.texture1 = textures_[1] ? textures_[1]->Serial() : 0;
  c.texture2 = textures_[2] ? textures_[2]->Serial() : 0;
  c.stage1ColorOp = tss_[1][D3DTSS_COLOROP];
  c.stage2ColorOp = tss_[2][D3DTSS_COLOROP];
  c.magFilter0 = ss_[0][D3DSAMP_MAGFILTER];
  c.fvf = d.fvf;
  c.blendEnable = rs_[D3DRS_ALPHABLENDENABLE];
  c.srcBlend = rs_[D3DRS_SRCBLEND];
  c.destBlend = rs_[D3DRS_DESTBLEND];
  c.blendOp = rs_[D3DRS_BLENDOP];
  // For an indexed draw this is the first index read; otherwise it is the first vertex.
  c.firstVertex = d.ib ? d.startIndex : d.startVertex;
  c.vertexCount = d.vertexCount;
  c.primCount = d.primCount;
  c.userVertices = d.userVertices;
  calls_.push_back(std::move(c));
  return D3D_OK;
}

HRESULT RecordingDevice::OnPresent() {
  Add("Present", {});
  return D3D_OK;
}

HRESULT RecordingDevice::OnStretchRect(Surface& src, const RECT& s, Surface& dst, const RECT& d,
                                       D3DTEXTUREFILTERTYPE f) {
  // Records the two surface ids, the source and destination widths in pixels, and the filter; the
  // heights are not recorded.
  Add("StretchRect", {TargetId(&src), TargetId(&dst), static_cast<uint32_t>(s.right - s.left),
                      static_cast<uint32_t>(d.right - d.left), f});
  return D3D_OK;
}

}  // namespace plat::gfx
