#include "platform/gl/GlUniforms.h"

#include <cstring>

#include "platform/gl/GlFormats.h"
#include "platform/gl/GlLighting.h"

namespace plat::gfx {
namespace {

float AsFloat(uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

// Multiplies two row-vector matrices: a x b.
D3DMATRIX Mul(const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

// Calls send (which sends values) unless values are what was last sent; keeps them in sent.
template <size_t N, typename Send>
void SendIfChanged(bool valid, float (&sent)[N], const float (&values)[N], Send send) {
  if (valid && std::memcmp(sent, values, sizeof values) == 0) return;
  send();
  std::memcpy(sent, values, sizeof values);
}

// Transformed vertices: the matrices, and lighting and fog when the variant does them.
void SendTransforms(const GlProgram& p, const gl::FfpKey& key, const GlDrawStates& s) {
  const D3DMATRIX worldView = Mul(s.world, s.view);
  const D3DMATRIX wvp = Mul(worldView, s.projection);
  glUniformMatrix4fv(p.wvp, 1, GL_FALSE, &wvp.m[0][0]);
  glUniformMatrix4fv(p.worldView, 1, GL_FALSE, &worldView.m[0][0]);
  if (key.lightCount) SendLighting(p, s);
  if (key.fog) {
    glUniform2f(p.fog, AsFloat(s.rs[D3DRS_FOGSTART]), AsFloat(s.rs[D3DRS_FOGEND]));
    float fc[4];
    ColorOf(s.rs[D3DRS_FOGCOLOR], fc);
    glUniform4fv(p.fogColor, 1, fc);
  }
}

void SendStageValues(GlProgram& p, const gl::FfpKey& key, const GlDrawStates& s) {
  float bias[8] = {}, bump[16] = {}, tf[4];
  for (uint32_t i = 0; i < key.stageCount; ++i) {
    const Texture* t = s.textures[i].get();
    if (t && s.ss[i][D3DSAMP_MAGFILTER] != D3DTEXF_LINEAR) {
      // Samples exactly on a texel edge pick the texel to the right/below, as the
      // original hardware's sub-texel precision did.
      bias[i * 2] = 0.5f / 256.0f / static_cast<float>(t->Width());
      bias[i * 2 + 1] = 0.5f / 256.0f / static_cast<float>(t->Height());
    }
    for (int m = 0; m < 4; ++m) std::memcpy(&bump[i * 4 + m], &s.tss[i][D3DTSS_BUMPENVMAT00 + m], 4);
  }
  ColorOf(s.rs[D3DRS_TEXTUREFACTOR], tf);
  const float alphaRef = static_cast<float>(s.rs[D3DRS_ALPHAREF] & 255);
  GlProgram::Sent& sent = p.sent;
  const bool valid = p.sentValid;
  SendIfChanged(valid, sent.bias, bias, [&] { glUniform2fv(p.bias, 4, bias); });
  SendIfChanged(valid, sent.bump, bump, [&] { glUniform4fv(p.bump, 4, bump); });
  SendIfChanged(valid, sent.tfactor, tf, [&] { glUniform4fv(p.tfactor, 1, tf); });
  if (!valid || alphaRef != sent.alphaRef) {
    glUniform1f(p.alphaRef, alphaRef);
    sent.alphaRef = alphaRef;
  }
}

}  // namespace

void SendUniforms(GlProgram& p, const gl::FfpKey& key, const GlDrawStates& s) {
  const D3DVIEWPORT9& v = s.viewport;
  const float vp[4] = {static_cast<float>(v.X), static_cast<float>(v.Y), static_cast<float>(v.Width),
                       static_cast<float>(v.Height)};
  SendIfChanged(p.sentValid, p.sent.vp, vp, [&] { glUniform4fv(p.vp, 1, vp); });
  if (!key.pretransformed) SendTransforms(p, key, s);
  SendStageValues(p, key, s);
  p.sentValid = true;
}

}  // namespace plat::gfx
