/*
 * Builds and caches one GL program per FfpKey. KeyFor reads the vertex format, lighting, fog,
 * specular, alpha test and stage states into a key. Use looks the key up, builds the program from
 * the generated shader sources on a miss, and binds it unless it is already current. current_
 * tracks the bound program, so repeated draws with one variant skip glUseProgram.
 */
#include "platform/gl/GlProgramCache.h"

#include <algorithm>
#include <string>

#include "platform/gl/GlLighting.h"
#include "platform/sys/Log.h"

namespace plat::gfx {
namespace {

using gl::FfpKey;

GLuint Compile(GLenum type, const std::string& src) {
  GLuint s = glCreateShader(type);
  const char* c = src.c_str();
  glShaderSource(s, 1, &c, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    // The log is cut to 1023 characters plus the terminator.
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    plat::LogLine(std::string("shader compile failed: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

GLuint Link(const std::string& vs, const std::string& fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only flagged for deletion here; GL frees them together with the program.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    plat::LogLine("shader link failed");
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void FindUniforms(GlProgram& p) {
  // A name the variant does not use gives location -1, and GL ignores uniform calls on -1, so
  // callers can send every uniform unconditionally.
  auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
  p.vp = at("uVp");
  p.wvp = at("uWvp");
  p.bias = at("uBias");
  p.bump = at("uBumpMat");
  p.tfactor = at("uTFactor");
  p.alphaRef = at("uAlphaRef");
  p.worldView = at("uWorldView");
  p.lightDir = at("uLightDir");
  p.lightDiff = at("uLightDiff");
  p.lightSpec = at("uLightSpec");
  p.lightAmb = at("uLightAmb");
  p.matDiff = at("uMatDiff");
  p.matAmb = at("uMatAmb");
  p.matSpec = at("uMatSpec");
  p.matEmi = at("uMatEmi");
  p.matPower = at("uMatPower");
  p.globalAmb = at("uGlobalAmb");
  p.fog = at("uFog");
  p.fogColor = at("uFogColor");
}

void AddVertexFormat(FfpKey& k, uint32_t fvf) {
  k.pretransformed = (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW ? 1 : 0;
  k.hasDiffuse = (fvf & D3DFVF_DIFFUSE) ? 1 : 0;
  k.hasSpecular = (fvf & D3DFVF_SPECULAR) ? 1 : 0;
  k.hasNormal = (fvf & D3DFVF_NORMAL) ? 1 : 0;
  // Example: D3DFVF_TEX2 gives 2; counts above 4 are cut to 4.
  k.texCoordSets = static_cast<uint8_t>(std::min<uint32_t>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 4));
}

// The stages up to the first disabled one.
void AddStages(FfpKey& k, const GlDrawStates& s) {
  for (uint32_t i = 0; i < kGlStages; ++i) {
    const auto& tss = s.tss[i];
    // Stages from the first disabled one onward keep their default bytes, so equal states give
    // byte-equal keys for memcmp and for the hash.
    if (tss[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
    gl::StageKey& st = k.stages[i];
    st.colorOp = static_cast<uint8_t>(tss[D3DTSS_COLOROP]);
    st.colorArg1 = static_cast<uint8_t>(tss[D3DTSS_COLORARG1]);
    st.colorArg2 = static_cast<uint8_t>(tss[D3DTSS_COLORARG2]);
    st.alphaOp = static_cast<uint8_t>(tss[D3DTSS_ALPHAOP]);
    st.alphaArg1 = static_cast<uint8_t>(tss[D3DTSS_ALPHAARG1]);
    st.alphaArg2 = static_cast<uint8_t>(tss[D3DTSS_ALPHAARG2]);
    // Only the low three bits, the coordinate set index, enter the key.
    st.texCoordIndex = static_cast<uint8_t>(tss[D3DTSS_TEXCOORDINDEX] & 7);
    st.hasTexture = s.textures[i] ? 1 : 0;
    k.stageCount = static_cast<uint8_t>(i + 1);
  }
}

}  // namespace

GlProgramCache::~GlProgramCache() {
  for (auto& [key, p] : programs_) glDeleteProgram(p.id);
}

FfpKey GlProgramCache::KeyFor(const GlDrawStates& s) {
  FfpKey k;
  // Order matters: the vertex format sets pretransformed and the colour flags, which lighting, fog
  // and specularAdd read next.
  AddVertexFormat(k, s.fvf);
  AddLightingToKey(k, s);
  const auto& rs = s.rs;
  k.fog = !k.pretransformed && rs[D3DRS_FOGENABLE] ? 1 : 0;
  k.specularAdd = rs[D3DRS_SPECULARENABLE] && (k.hasSpecular || k.lightCount) ? 1 : 0;
  k.alphaFunc = rs[D3DRS_ALPHATESTENABLE] ? static_cast<uint8_t>(rs[D3DRS_ALPHAFUNC]) : 8;
  AddStages(k, s);
  return k;
}

GlProgram* GlProgramCache::Use(const FfpKey& key) {
  auto it = programs_.find(key);
  // A failed build is cached too, with id 0, so a broken variant is not recompiled on every draw;
  // Use then returns null.
  if (it == programs_.end()) it = programs_.emplace(key, Build(key)).first;
  GlProgram& p = it->second;
  if (!p.id) return nullptr;
  if (current_ != p.id) {
    glUseProgram(p.id);
    current_ = p.id;
  }
  return &p;
}

GlProgram GlProgramCache::Build(const FfpKey& key) {
  GlProgram p;
  p.id = Link(gl::BuildVertexShader(key), gl::BuildFragmentShader(key));
  if (!p.id) return p;
  FindUniforms(p);
  // Binding the program in order to set its samplers makes it current, which current_ must record.
  glUseProgram(p.id);
  current_ = p.id;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "uTex" + std::to_string(i);
    const GLint loc = glGetUniformLocation(p.id, name.c_str());
    // Sampler uTexN reads texture unit N.
    if (loc >= 0) glUniform1i(loc, i);
  }
  return p;
}

}  // namespace plat::gfx
