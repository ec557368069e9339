/*
 * Fills the lighting part of a shader variant key and sends the matching uniforms.
 * AddLightingToKey and SendLighting both take the first four enabled lights in index order, so the
 * light count in the key matches the filled uniform slots; unused slots are sent as zeros.
 */
#include "platform/gl/GlLighting.h"

#include <cmath>

#include "platform/gl/GlFormats.h"

namespace plat::gfx {
namespace {

// Where a material colour comes from: 0 the material, 1 the diffuse vertex colour, 2 the
// specular one (when the vertices have it).
uint8_t MaterialSource(const gl::FfpKey& k, const GlDrawStates& s, D3DRENDERSTATETYPE state) {
  // With D3DRS_COLORVERTEX off, every colour comes from the material; a vertex colour source that
  // the vertices lack also falls back to the material.
  if (!s.rs[D3DRS_COLORVERTEX]) return 0;
  const uint32_t src = s.rs[state];
  if (src == 1 && k.hasDiffuse) return 1;
  if (src == 2 && k.hasSpecular) return 2;
  return 0;
}

void SendColor(GLint loc, const D3DCOLORVALUE& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }

}  // namespace

void AddLightingToKey(gl::FfpKey& k, const GlDrawStates& s) {
  if (k.pretransformed || !s.rs[D3DRS_LIGHTING]) return;
  // Example: lights 0, 2, 5, 6 and 7 enabled give a count of 4; no light enabled gives 0xFF below,
  // which keeps the key apart from lighting off (0).
  for (uint32_t i = 0; i < s.lights.size() && k.lightCount < 4; ++i)
    if (s.lightEnabled[i]) ++k.lightCount;
  // With lighting on and no light enabled, only ambient and emissive remain.
  if (k.lightCount == 0) k.lightCount = 0xFF;
  k.diffuseSource = MaterialSource(k, s, D3DRS_DIFFUSEMATERIALSOURCE);
  k.ambientSource = MaterialSource(k, s, D3DRS_AMBIENTMATERIALSOURCE);
  k.specularSource = MaterialSource(k, s, D3DRS_SPECULARMATERIALSOURCE);
  k.emissiveSource = MaterialSource(k, s, D3DRS_EMISSIVEMATERIALSOURCE);
  k.localViewer = s.rs[D3DRS_LOCALVIEWER] ? 1 : 0;
  k.normalizeNormals = s.rs[D3DRS_NORMALIZENORMALS] ? 1 : 0;
}

void SendLighting(const GlProgram& p, const GlDrawStates& s) {
  float dir[16] = {}, diff[16] = {}, specular[16] = {}, amb[16] = {};
  int n = 0;
  for (uint32_t i = 0; i < s.lights.size() && n < 4; ++i) {
    if (!s.lightEnabled[i]) continue;
    const D3DLIGHT9& l = s.lights[i];
    const float x = l.Direction.x, y = l.Direction.y, z = l.Direction.z;
    float v[3];
    // The direction is a row vector times the upper 3x3 of the view matrix, which moves it into
    // view space with translation left out.
    for (int c = 0; c < 3; ++c) v[c] = x * s.view.m[0][c] + y * s.view.m[1][c] + z * s.view.m[2][c];
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero-length direction is sent as a zero vector rather than being divided by zero.
    for (int c = 0; c < 3; ++c) dir[n * 4 + c] = len > 0 ? v[c] / len : 0.0f;
    const D3DCOLORVALUE* cols[3] = {&l.Diffuse, &l.Specular, &l.Ambient};
    float* outs[3] = {diff, specular, amb};
    for (int k = 0; k < 3; ++k) {
      outs[k][n * 4] = cols[k]->r;
      outs[k][n * 4 + 1] = cols[k]->g;
      outs[k][n * 4 + 2] = cols[k]->b;
      outs[k][n * 4 + 3] = cols[k]->a;
    }
    ++n;
  }
  glUniform4fv(p.lightDir, 4, dir);
  glUniform4fv(p.lightDiff, 4, diff);
  glUniform4fv(p.lightSpec, 4, specular);
  glUniform4fv(p.lightAmb, 4, amb);
  SendColor(p.matDiff, s.material.Diffuse);
  SendColor(p.matAmb, s.material.Ambient);
  SendColor(p.matSpec, s.material.Specular);
  SendColor(p.matEmi, s.material.Emissive);
  glUniform1f(p.matPower, s.material.Power);
  float ga[4];
  ColorOf(s.rs[D3DRS_AMBIENT], ga);
  glUniform4fv(p.globalAmb, 1, ga);
}

}  // namespace plat::gfx
