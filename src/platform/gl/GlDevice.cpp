#include "platform/gl/GlDevice.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "platform/gfx/DeviceBase.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gl/FfpShaders.h"
#include "platform/gl/GlFormats.h"
#include "platform/gl/GlRenderTargets.h"
#include "platform/gl/GlStateCache.h"
#include "platform/gl/GlTextures.h"
#include "platform/gl/GlVertexInput.h"
#include "platform/sys/Log.h"

namespace plat::gfx {
namespace {

using gl::FfpKey;

struct Program {
  GLuint id = 0;
  GLint vp = -1, wvp = -1, bias = -1, bump = -1, tfactor = -1, alphaRef = -1;
  GLint worldView = -1, lightDir = -1, lightDiff = -1, lightSpec = -1, lightAmb = -1;
  GLint matDiff = -1, matAmb = -1, matSpec = -1, matEmi = -1, matPower = -1, globalAmb = -1, fog = -1, fogColor = -1;
  // The last values sent of the uniforms every draw needs: a state change that leaves them
  // as they were (a new blend mode or texture) sends nothing, so the driver keeps its
  // constant buffers.
  struct Sent {
    float vp[4], bias[8], bump[16], tfactor[4], alphaRef;
  } sent;
  bool sentValid = false;
};

template <size_t N>
bool SameFloats(const float (&a)[N], const float (&b)[N]) {
  return std::memcmp(a, b, sizeof a) == 0;
}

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

class GlDevice : public DeviceBase {
 public:
  explicit GlDevice(GlDeviceOptions o) : options_(std::move(o)) {
    GLint maxTex = 4096;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    caps_ = StandardCaps(static_cast<uint32_t>(maxTex));
    desktop_ = options_.desktop;
    modeFilter_ = options_.fullScreenSizeOk;
    glDisable(GL_DITHER);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }

  ~GlDevice() override {
    if (options_.context) options_.context->MakeCurrent();
    ReleaseDevice();
    textures_.fill(nullptr);
    stream_.reset();
    indices_.reset();
    for (auto& [key, p] : programs_) glDeleteProgram(p.id);
  }

  bool Usable() const { return vertexInput_.Usable(); }

  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, uint32_t flags, D3DPRESENT_PARAMETERS* params) override {
    const HRESULT hr = DeviceBase::CreateDevice(adapter, type, flags, params);
    if (Succeeded(hr) && warmUpPending_) WarmUp();
    return hr;
  }

  HRESULT GetAdapterIdentifier(uint32_t adapter, D3DADAPTER_IDENTIFIER9* out) override {
    if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
    auto str = [](GLenum e) {
      const GLubyte* s = glGetString(e);
      return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    out->Driver = str(GL_VENDOR);
    out->Description = str(GL_RENDERER) + " / " + str(GL_VERSION);
    return D3D_OK;
  }

  std::vector<uint32_t> ReadWindow(int* w, int* h) { return targets_.ReadWindow(w, h); }

 protected:
  HRESULT OnCreateBackBuffer(const D3DPRESENT_PARAMETERS& p) override {
    targets_.CreateBackBuffer(p);
    if (options_.swapInterval) options_.swapInterval(p.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    if (!targets_.ClearNewBackBuffer()) {
      OnReleaseBackBuffer();
      return D3DERR_NOTAVAILABLE;
    }
    InvalidateCache();
    state_.NoteFramebuffer(targets_.BackBufferFbo());
    if (options_.warmUp && !warmed_) warmUpPending_ = true;
    return TakeGlError();
  }

  void OnReleaseBackBuffer() override {
    targets_.ReleaseBackBuffer();
    state_.NoteFramebuffer(0);
  }

  HRESULT OnCreateTexture(Texture& t) override {
    auto g = glTextures_.Create(t);
    if (t.IsRenderTarget()) {
      targets_.AttachFramebuffer(*g, t.Width(), t.Height());
      InvalidateCache();
      state_.NoteFramebuffer(g->fbo);
    }
    stateDirty_ = true;
    t.backend = std::move(g);
    return TakeGlError();
  }

  HRESULT OnCreateBuffer(Buffer& b, bool) override {
    vertexInput_.CreateBuffer(b);
    return TakeGlError();
  }

  HRESULT OnClear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color, float z, uint32_t) override {
    if (!BindTarget()) return D3DERR_INVALIDCALL;
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
      float c[4];
      ColorOf(color, c);
      glClearColor(c[0], c[1], c[2], c[3]);
      state_.OpenColorMask();
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && TargetHasDepth()) {
      glClearDepth(z);
      state_.OpenDepthMask();
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    targets_.ClearRects(mask, count, rects, viewport_, *CurrentTarget());
    stateDirty_ = true;  // the write masks were opened for the clear
    return D3D_OK;
  }

  void OnStateChanged() override { stateDirty_ = true; }

  HRESULT OnDraw(const DrawCall& d) override {
    if (warmUpPending_) WarmUp();
    if (!BindTarget()) return D3DERR_INVALIDCALL;
    if (stateDirty_) ApplyState();
    if (!program_) return D3DERR_INVALIDCALL;
    glTextures_.UploadChanged(textures_);
    vertexInput_.Draw(d);
    return D3D_OK;
  }

  HRESULT OnPresent() override {
    int w = options_.headlessWidth, h = options_.headlessHeight;
    GLuint window = 0;
    if (options_.drawableSize)
      options_.drawableSize(w, h);
    else
      window = HeadlessWindow(w, h);
    if (w <= 0 || h <= 0) return D3D_OK;
    const auto& p = PresentParameters();
    targets_.ShowBackBuffer(window, w, h, p.BackBufferWidth, p.BackBufferHeight);
    stateDirty_ = true;
    if (options_.swap) options_.swap();
    return TakeGlError();
  }

  HRESULT OnGetRenderTargetData(Surface& rt, Surface& dest) override {
    if (!targets_.Read(rt, dest)) return D3DERR_INVALIDCALL;
    return TakeGlError();
  }

  HRESULT OnStretchRect(Surface& src, const RECT& s, Surface& dst, const RECT& d, D3DTEXTUREFILTERTYPE filter) override {
    if (!targets_.Copy(src, s, dst, d, filter)) return D3DERR_INVALIDCALL;
    stateDirty_ = true;
    return TakeGlError();
  }

 private:
  void InvalidateCache() {
    state_.Invalidate();
    stateDirty_ = true;
    glTextures_.ForgetAll();
    vertexInput_.ForgetLayout();
  }

  bool TargetHasDepth() const {
    const Surface* rt = CurrentTarget();
    return rt && targets_.HasDepth(*rt);
  }

  bool BindTarget() {
    Surface* rt = CurrentTarget();
    if (!rt) return false;
    const GLuint fbo = targets_.FboOf(*rt);
    if (!fbo) return false;
    state_.BindFramebuffer(fbo);
    // The pixel mapping uniform follows the viewport.
    if (state_.SetViewport(viewport_)) stateDirty_ = true;
    return true;
  }

  FfpKey MakeKey() const {
    FfpKey k;
    const uint32_t pos = fvf_ & D3DFVF_POSITION_MASK;
    k.pretransformed = pos == D3DFVF_XYZRHW ? 1 : 0;
    k.hasDiffuse = (fvf_ & D3DFVF_DIFFUSE) ? 1 : 0;
    k.hasSpecular = (fvf_ & D3DFVF_SPECULAR) ? 1 : 0;
    k.hasNormal = (fvf_ & D3DFVF_NORMAL) ? 1 : 0;
    k.texCoordSets = static_cast<uint8_t>(std::min<uint32_t>((fvf_ & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 4));
    if (!k.pretransformed && rs_[D3DRS_LIGHTING]) {
      for (uint32_t i = 0; i < lights_.size() && k.lightCount < 4; ++i)
        if (lightEnabled_[i]) ++k.lightCount;
      // With lighting on and no light enabled, only ambient and emissive remain.
      if (k.lightCount == 0) k.lightCount = 0xFF;
      auto source = [&](D3DRENDERSTATETYPE rs) -> uint8_t {
        if (!rs_[D3DRS_COLORVERTEX]) return 0;
        const uint32_t src = rs_[rs];
        if (src == 1 && k.hasDiffuse) return 1;
        if (src == 2 && k.hasSpecular) return 2;
        return 0;
      };
      k.diffuseSource = source(D3DRS_DIFFUSEMATERIALSOURCE);
      k.ambientSource = source(D3DRS_AMBIENTMATERIALSOURCE);
      k.specularSource = source(D3DRS_SPECULARMATERIALSOURCE);
      k.emissiveSource = source(D3DRS_EMISSIVEMATERIALSOURCE);
      k.localViewer = rs_[D3DRS_LOCALVIEWER] ? 1 : 0;
      k.normalizeNormals = rs_[D3DRS_NORMALIZENORMALS] ? 1 : 0;
    }
    k.fog = !k.pretransformed && rs_[D3DRS_FOGENABLE] ? 1 : 0;
    k.specularAdd = rs_[D3DRS_SPECULARENABLE] && (k.hasSpecular || k.lightCount) ? 1 : 0;
    k.alphaFunc = rs_[D3DRS_ALPHATESTENABLE] ? static_cast<uint8_t>(rs_[D3DRS_ALPHAFUNC]) : 8;
    if (k.alphaFunc == 8) k.alphaFunc = 8;
    for (uint32_t s = 0; s < 4; ++s) {
      if (tss_[s][D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
      gl::StageKey& st = k.stages[s];
      st.colorOp = static_cast<uint8_t>(tss_[s][D3DTSS_COLOROP]);
      st.colorArg1 = static_cast<uint8_t>(tss_[s][D3DTSS_COLORARG1]);
      st.colorArg2 = static_cast<uint8_t>(tss_[s][D3DTSS_COLORARG2]);
      st.alphaOp = static_cast<uint8_t>(tss_[s][D3DTSS_ALPHAOP]);
      st.alphaArg1 = static_cast<uint8_t>(tss_[s][D3DTSS_ALPHAARG1]);
      st.alphaArg2 = static_cast<uint8_t>(tss_[s][D3DTSS_ALPHAARG2]);
      st.texCoordIndex = static_cast<uint8_t>(tss_[s][D3DTSS_TEXCOORDINDEX] & 7);
      st.hasTexture = textures_[s] ? 1 : 0;
      k.stageCount = static_cast<uint8_t>(s + 1);
    }
    return k;
  }

  const Program* GetProgram(const FfpKey& key) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return &it->second;
    Program p;
    p.id = Link(gl::BuildVertexShader(key), gl::BuildFragmentShader(key));
    if (p.id) {
      p.vp = glGetUniformLocation(p.id, "uVp");
      p.wvp = glGetUniformLocation(p.id, "uWvp");
      p.bias = glGetUniformLocation(p.id, "uBias");
      p.bump = glGetUniformLocation(p.id, "uBumpMat");
      p.tfactor = glGetUniformLocation(p.id, "uTFactor");
      p.alphaRef = glGetUniformLocation(p.id, "uAlphaRef");
      p.worldView = glGetUniformLocation(p.id, "uWorldView");
      p.lightDir = glGetUniformLocation(p.id, "uLightDir");
      p.lightDiff = glGetUniformLocation(p.id, "uLightDiff");
      p.lightSpec = glGetUniformLocation(p.id, "uLightSpec");
      p.lightAmb = glGetUniformLocation(p.id, "uLightAmb");
      p.matDiff = glGetUniformLocation(p.id, "uMatDiff");
      p.matAmb = glGetUniformLocation(p.id, "uMatAmb");
      p.matSpec = glGetUniformLocation(p.id, "uMatSpec");
      p.matEmi = glGetUniformLocation(p.id, "uMatEmi");
      p.matPower = glGetUniformLocation(p.id, "uMatPower");
      p.globalAmb = glGetUniformLocation(p.id, "uGlobalAmb");
      p.fog = glGetUniformLocation(p.id, "uFog");
      p.fogColor = glGetUniformLocation(p.id, "uFogColor");
      glUseProgram(p.id);
      for (int i = 0; i < 4; ++i) {
        const std::string name = "uTex" + std::to_string(i);
        const GLint loc = glGetUniformLocation(p.id, name.c_str());
        if (loc >= 0) glUniform1i(loc, i);
      }
      currentProgram_ = p.id;
    }
    return &programs_.emplace(key, p).first->second;
  }

  static GLuint Compile(GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* c = src.c_str();
    glShaderSource(s, 1, &c, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      plat::LogLine(std::string("shader compile failed: ") + log);
      glDeleteShader(s);
      return 0;
    }
    return s;
  }

  static GLuint Link(const std::string& vs, const std::string& fs) {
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

  void ApplyState() {
    stateDirty_ = false;
    state_.Apply(rs_, TargetHasDepth());

    // Program and its uniforms.
    const FfpKey key = MakeKey();
    const Program* p = GetProgram(key);
    program_ = p && p->id ? p : nullptr;
    if (!program_) return;
    if (currentProgram_ != p->id) {
      glUseProgram(p->id);
      currentProgram_ = p->id;
    }
    Program::Sent& sent = const_cast<Program*>(p)->sent;
    bool& valid = const_cast<Program*>(p)->sentValid;
    const float vp[4] = {static_cast<float>(viewport_.X), static_cast<float>(viewport_.Y),
                         static_cast<float>(viewport_.Width), static_cast<float>(viewport_.Height)};
    if (!valid || !SameFloats(vp, sent.vp)) {
      glUniform4fv(p->vp, 1, vp);
      std::memcpy(sent.vp, vp, sizeof vp);
    }
    if (!key.pretransformed) {
      const D3DMATRIX worldView = Mul(world_, view_);
      const D3DMATRIX wvp = Mul(worldView, projection_);
      glUniformMatrix4fv(p->wvp, 1, GL_FALSE, &wvp.m[0][0]);
      glUniformMatrix4fv(p->worldView, 1, GL_FALSE, &worldView.m[0][0]);
      if (key.lightCount) ApplyLighting(*p);
      if (key.fog) {
        glUniform2f(p->fog, AsFloat(rs_[D3DRS_FOGSTART]), AsFloat(rs_[D3DRS_FOGEND]));
        float fc[4];
        ColorOf(rs_[D3DRS_FOGCOLOR], fc);
        glUniform4fv(p->fogColor, 1, fc);
      }
    }
    float bias[8] = {}, bump[16] = {}, tf[4];
    for (uint32_t s = 0; s < key.stageCount; ++s) {
      const Texture* t = textures_[s].get();
      if (t && ss_[s][D3DSAMP_MAGFILTER] != D3DTEXF_LINEAR) {
        // Samples exactly on a texel edge pick the texel to the right/below, as the
        // original hardware's sub-texel precision did.
        bias[s * 2] = 0.5f / 256.0f / static_cast<float>(t->Width());
        bias[s * 2 + 1] = 0.5f / 256.0f / static_cast<float>(t->Height());
      }
      for (int m = 0; m < 4; ++m) std::memcpy(&bump[s * 4 + m], &tss_[s][D3DTSS_BUMPENVMAT00 + m], 4);
    }
    ColorOf(rs_[D3DRS_TEXTUREFACTOR], tf);
    const float alphaRef = static_cast<float>(rs_[D3DRS_ALPHAREF] & 255);
    if (!valid || !SameFloats(bias, sent.bias)) {
      glUniform2fv(p->bias, 4, bias);
      std::memcpy(sent.bias, bias, sizeof bias);
    }
    if (!valid || !SameFloats(bump, sent.bump)) {
      glUniform4fv(p->bump, 4, bump);
      std::memcpy(sent.bump, bump, sizeof bump);
    }
    if (!valid || !SameFloats(tf, sent.tfactor)) {
      glUniform4fv(p->tfactor, 1, tf);
      std::memcpy(sent.tfactor, tf, sizeof tf);
    }
    if (!valid || alphaRef != sent.alphaRef) {
      glUniform1f(p->alphaRef, alphaRef);
      sent.alphaRef = alphaRef;
    }
    valid = true;

    glTextures_.Bind(textures_, key.stageCount, ss_);
  }

  // Enabled lights in view space, the material and the global ambient colour.
  void ApplyLighting(const Program& p) {
    float dir[16] = {}, diff[16] = {}, specular[16] = {}, amb[16] = {};
    int n = 0;
    for (uint32_t i = 0; i < lights_.size() && n < 4; ++i) {
      if (!lightEnabled_[i]) continue;
      const D3DLIGHT9& l = lights_[i];
      const float x = l.Direction.x, y = l.Direction.y, z = l.Direction.z;
      float v[3];
      for (int c = 0; c < 3; ++c) v[c] = x * view_.m[0][c] + y * view_.m[1][c] + z * view_.m[2][c];
      const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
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
    auto color = [](GLint loc, const D3DCOLORVALUE& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); };
    color(p.matDiff, material_.Diffuse);
    color(p.matAmb, material_.Ambient);
    color(p.matSpec, material_.Specular);
    color(p.matEmi, material_.Emissive);
    glUniform1f(p.matPower, material_.Power);
    float ga[4];
    ColorOf(rs_[D3DRS_AMBIENT], ga);
    glUniform4fv(p.globalAmb, 1, ga);
  }

  // Compiles the sprite pass variants and draws each once, off screen, so the shader
  // compiler's first-use cost is paid at start-up rather than in play.
  void WarmUp() {
    warmUpPending_ = false;
    warmed_ = true;
    struct V {
      float x, y, z, rhw;
      uint32_t diffuse, specular;
      float u0, v0, u1, v1;
    };
    const V tri[3] = {};
    const auto saveRs = rs_;
    const auto saveTss = tss_;
    const auto saveTex = textures_;
    const uint32_t saveFvf = fvf_;
    TexturePtr dummy;
    if (Failed(DeviceBase::CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dummy))) return;
    fvf_ = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;
    rs_[D3DRS_ALPHABLENDENABLE] = 1;
    auto draw = [&] {
      stateDirty_ = true;
      DrawCall d;
      d.type = D3DPT_TRIANGLELIST;
      d.primCount = 1;
      d.vertexCount = 3;
      d.fvf = fvf_;
      d.stride = sizeof(V);
      d.userVertices = tri;
      OnDraw(d);
    };
    for (int withTexture = 0; withTexture < 2; ++withTexture) {
      textures_.fill(nullptr);
      tss_ = saveTss;
      for (uint32_t s = 1; s < kMaxTextureStages; ++s) tss_[s][D3DTSS_COLOROP] = tss_[s][D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
      tss_[0][D3DTSS_COLOROP] = D3DTOP_MODULATE;
      tss_[0][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
      tss_[0][D3DTSS_COLORARG2] = D3DTA_DIFFUSE;
      tss_[0][D3DTSS_ALPHAOP] = D3DTOP_MODULATE;
      tss_[0][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
      tss_[0][D3DTSS_ALPHAARG2] = D3DTA_DIFFUSE;
      if (withTexture) textures_[0] = textures_[1] = textures_[2] = dummy;
      draw();
      // Lens: stage 1 modulates by a screen copy through the second coordinate set.
      tss_[1][D3DTSS_COLOROP] = D3DTOP_MODULATE;
      tss_[1][D3DTSS_COLORARG1] = D3DTA_CURRENT;
      tss_[1][D3DTSS_COLORARG2] = D3DTA_TEXTURE;
      tss_[1][D3DTSS_TEXCOORDINDEX] = 1;
      draw();
      // Distortion: bump stage, then modulate x2 with a screen copy.
      tss_[1][D3DTSS_COLOROP] = D3DTOP_BUMPENVMAP;
      tss_[1][D3DTSS_TEXCOORDINDEX] = 0;
      tss_[2][D3DTSS_COLOROP] = D3DTOP_MODULATE2X;
      tss_[2][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
      tss_[2][D3DTSS_COLORARG2] = D3DTA_CURRENT;
      tss_[2][D3DTSS_TEXCOORDINDEX] = 1;
      draw();
    }
    glFinish();
    rs_ = saveRs;
    tss_ = saveTss;
    textures_ = saveTex;
    fvf_ = saveFvf;
    stateDirty_ = true;
  }

  // The headless window, made anew when its size changed.
  GLuint HeadlessWindow(int w, int h) {
    if (targets_.EnsureWindow(w, h)) {
      glTextures_.ForgetTextures();
      stateDirty_ = true;
    }
    return targets_.WindowFbo();
  }

  GlDeviceOptions options_;
  GlStateCache state_;
  GlVertexInput vertexInput_;
  GlTextures glTextures_;
  GlRenderTargets targets_{state_};
  bool stateDirty_ = true;
  bool warmUpPending_ = false, warmed_ = false;
  std::unordered_map<FfpKey, Program, gl::FfpKeyHash> programs_;
  const Program* program_ = nullptr;
  GLuint currentProgram_ = 0;
};

}  // namespace

std::unique_ptr<Device> CreateGlDevice(GlDeviceOptions options) {
  // The context (when given) lives in the device's options and goes after its GL objects.
  if (options.context) options.context->MakeCurrent();
  if (epoxy_gl_version() < 33) return nullptr;
  auto d = std::make_unique<GlDevice>(std::move(options));
  if (!d->Usable()) return nullptr;
  return d;
}

std::unique_ptr<Device> CreateHeadlessGlDevice(int windowWidth, int windowHeight, std::string* error) {
  GlDeviceOptions o;
  o.context = gl::CreateSurfacelessContext(error);
  if (!o.context) return nullptr;
  o.headlessWidth = windowWidth;
  o.headlessHeight = windowHeight;
  auto d = CreateGlDevice(std::move(o));
  if (!d && error) *error = "OpenGL 3.3 is not available";
  return d;
}

std::vector<uint32_t> ReadHeadlessWindow(Device& device, int* width, int* height) {
  auto* gl = dynamic_cast<GlDevice*>(&device);
  if (!gl) return {};
  return gl->ReadWindow(width, height);
}

}  // namespace plat::gfx
