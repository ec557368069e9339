/*
 * Implements the device interface on OpenGL by passing each DeviceBase hook to helper objects:
 * GlStateCache for fixed state, GlProgramCache for shader variants, GlTextures for uploads and
 * bindings, GlRenderTargets for framebuffers and GlVertexInput for buffers and draws. State
 * changes set stateDirty_; the next draw binds the target, then ApplyState rebuilds the variant
 * key, selects its program and sends uniforms and textures. Steps that change GL state behind the
 * caches, such as new framebuffers, clears, copies and presents, set stateDirty_ or call
 * InvalidateCache. After the first Present, WarmUp draws the sprite variants once so they are
 * compiled early.
 */
#include "platform/gl/GlDevice.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/gfx/DeviceBase.h"
#include "platform/gl/GlFormats.h"
#include "platform/gl/GlProgramCache.h"
#include "platform/gl/GlRenderTargets.h"
#include "platform/gl/GlStateCache.h"
#include "platform/gl/GlTextures.h"
#include "platform/gl/GlUniforms.h"
#include "platform/gl/GlVertexInput.h"

namespace plat::gfx {
namespace {

using gl::FfpKey;

// The device interface on OpenGL, tying state cache, programs, textures, targets and vertex input together.
class GlDevice : public DeviceBase {
 public:
  explicit GlDevice(GlDeviceOptions o) : options_(std::move(o)) {
    GLint maxTex = 4096;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    caps_ = StandardCaps(static_cast<uint32_t>(maxTex));
    desktop_ = options_.desktop;
    modeFilter_ = options_.fullScreenSizeOk;
    glDisable(GL_DITHER);
    // Alignment 1 keeps rows unpadded: a 3-pixel R5G6B5 row is 6 bytes, which the default
    // alignment of 4 would treat as 8.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  }

  ~GlDevice() override {
    // GL objects can only be deleted while their context is current, so it is bound before the
    // device and its members release theirs.
    if (options_.context) options_.context->MakeCurrent();
    ReleaseDevice();
    textures_.fill(nullptr);
    stream_.reset();
    indices_.reset();
  }

  bool Usable() const { return vertexInput_.Usable(); }

  HRESULT CreateDevice(uint32_t adapter, D3DDEVTYPE type, uint32_t flags, D3DPRESENT_PARAMETERS* params) override {
    return DeviceBase::CreateDevice(adapter, type, flags, params);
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
    // On a failed clear the half-made back buffer is released again, so no framebuffer is left
    // behind.
    if (!targets_.ClearNewBackBuffer()) {
      OnReleaseBackBuffer();
      return D3DERR_NOTAVAILABLE;
    }
    // A new framebuffer changes bindings behind the caches, so every cached binding is dropped
    // before the back buffer FBO is recorded.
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
    // Render target textures also get a framebuffer; making it disturbs GL bindings, so the caches
    // are reset and the new FBO is recorded.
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
    // Depth is cleared only when the target has a depth buffer; D3DCLEAR_ZBUFFER on a target
    // without one is ignored.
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
    if (!BindTarget()) return D3DERR_INVALIDCALL;
    // The target is bound first because binding can change the viewport and mark the state dirty,
    // which ApplyState then sends.
    if (stateDirty_) ApplyState();
    // program_ is null when the variant failed to compile or link; draws with that variant are
    // refused.
    if (!program_) return D3DERR_INVALIDCALL;
    tally_.uploadBytes += glTextures_.UploadChanged(textures_);
    vertexInput_.Draw(d);
    return D3D_OK;
  }

  HRESULT OnPresent() override {
    int w = options_.headlessWidth, h = options_.headlessHeight;
    GLuint window = 0;
    // With a window the picture goes to framebuffer 0, the window's own; headless runs draw into
    // the emulated window's FBO.
    if (options_.drawableSize)
      options_.drawableSize(w, h);
    else
      window = HeadlessWindow(w, h);
    if (w <= 0 || h <= 0) return D3D_OK;
    const auto& p = PresentParameters();
    targets_.ShowBackBuffer(window, w, h, p.BackBufferWidth, p.BackBufferHeight);
    stateDirty_ = true;
    if (options_.swap) options_.swap();
    // The first picture (the loading screen) is out; the shader variants are compiled while
    // it stands rather than before it.
    if (warmUpPending_) WarmUp();
    return TakeGlError();
  }

  HRESULT OnGetRenderTargetData(Surface& rt, Surface& dest) override {
    if (!targets_.Read(rt, dest)) return D3DERR_INVALIDCALL;
    return TakeGlError();
  }

  HRESULT OnStretchRect(Surface& src, const RECT& s, Surface& dst, const RECT& d,
                        D3DTEXTUREFILTERTYPE filter) override {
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

  void ApplyState() {
    // The flag is cleared before the work, so a draw that finds no program does not retry
    // ApplyState until a state changes again.
    stateDirty_ = false;
    state_.Apply(rs_, TargetHasDepth());
    GlStateCache::ApplyScissor(rs_[D3DRS_SCISSORTESTENABLE] != 0, scissor_);
    const GlDrawStates s = DrawStates();
    // The key holds every state the generated shaders depend on; equal keys share one compiled
    // program.
    const FfpKey key = GlProgramCache::KeyFor(s);
    program_ = programs_.Use(key);
    if (!program_) return;
    SendUniforms(*program_, key, s);
    glTextures_.Bind(textures_, key.stageCount, ss_);
  }

  GlDrawStates DrawStates() const {
    return {rs_, tss_, ss_, textures_, world_, view_, projection_, viewport_, material_, lights_, lightEnabled_, fvf_};
  }

  // Compiles the sprite pass variants and draws each once, off screen, so the shader
  // compiler's first-use cost is paid at start-up rather than in play.
  void WarmUp() {
    // Both flags are set first, so a failed dummy texture ends the warm-up for good instead of
    // retrying it on each Present.
    warmUpPending_ = false;
    warmed_ = true;
    const auto saveRs = rs_;
    const auto saveTss = tss_;
    const auto saveTex = textures_;
    const uint32_t saveFvf = fvf_;
    TexturePtr dummy;
    if (Failed(DeviceBase::CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &dummy))) return;
    fvf_ = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;
    rs_[D3DRS_ALPHABLENDENABLE] = 1;
    // Once without textures and once with the 1x1 dummy, because hasTexture is part of the key: up
    // to six distinct variants in all.
    DrawSpriteVariants(saveTss, nullptr);
    DrawSpriteVariants(saveTss, dummy);
    glFinish();
    rs_ = saveRs;
    tss_ = saveTss;
    textures_ = saveTex;
    fvf_ = saveFvf;
    stateDirty_ = true;
  }

  // The plain, lens and distortion stage setups over the given stages, each drawn once with
  // `texture` on the first three stages.
  void DrawSpriteVariants(const GlDrawStates::StageStates& base, const TexturePtr& texture) {
    textures_.fill(nullptr);
    tss_ = base;
    // Starting from the game's stage states with stages 1 and up disabled gives stageCount 1 for
    // the plain pass; the next two passes raise it to 2 and 3.
    for (uint32_t s = 1; s < kMaxTextureStages; ++s) tss_[s][D3DTSS_COLOROP] = tss_[s][D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
    tss_[0][D3DTSS_COLOROP] = D3DTOP_MODULATE;
    tss_[0][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    tss_[0][D3DTSS_COLORARG2] = D3DTA_DIFFUSE;
    tss_[0][D3DTSS_ALPHAOP] = D3DTOP_MODULATE;
    tss_[0][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    tss_[0][D3DTSS_ALPHAARG2] = D3DTA_DIFFUSE;
    textures_[0] = textures_[1] = textures_[2] = texture;
    DrawWarmUpTriangle();
    // Lens: stage 1 modulates by a screen copy through the second coordinate set.
    tss_[1][D3DTSS_COLOROP] = D3DTOP_MODULATE;
    tss_[1][D3DTSS_COLORARG1] = D3DTA_CURRENT;
    tss_[1][D3DTSS_COLORARG2] = D3DTA_TEXTURE;
    tss_[1][D3DTSS_TEXCOORDINDEX] = 1;
    DrawWarmUpTriangle();
    // Distortion: bump stage, then modulate x2 with a screen copy.
    tss_[1][D3DTSS_COLOROP] = D3DTOP_BUMPENVMAP;
    tss_[1][D3DTSS_TEXCOORDINDEX] = 0;
    tss_[2][D3DTSS_COLOROP] = D3DTOP_MODULATE2X;
    tss_[2][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    tss_[2][D3DTSS_COLORARG2] = D3DTA_CURRENT;
    tss_[2][D3DTSS_TEXCOORDINDEX] = 1;
    DrawWarmUpTriangle();
  }

  // One empty triangle in the sprite vertex format, through the whole draw path.
  void DrawWarmUpTriangle() {
    struct V {
      float x, y, z, rhw;
      uint32_t diffuse, specular;
      float u0, v0, u1, v1;
    };
    // All-zero vertices make a degenerate triangle that covers no pixels, so the draw changes
    // nothing on screen yet still builds and uses the program.
    static const V tri[3] = {};
    // Forcing the dirty flag makes OnDraw run ApplyState, which builds the variant for the current
    // stage setup.
    stateDirty_ = true;
    DrawCall d;
    d.type = D3DPT_TRIANGLELIST;
    d.primCount = 1;
    d.vertexCount = 3;
    d.fvf = fvf_;
    d.stride = sizeof(V);
    d.userVertices = tri;
    OnDraw(d);
  }

  // The headless window, made anew when its size changed.
  GLuint HeadlessWindow(int w, int h) {
    // EnsureWindow reports whether the window framebuffer was made anew; making it disturbs
    // texture bindings, so they are forgotten.
    if (targets_.EnsureWindow(w, h)) {
      glTextures_.ForgetTextures();
      stateDirty_ = true;
    }
    return targets_.WindowFbo();
  }

  // Declared first, options_ is destroyed last, so a context it holds outlives the members below
  // that delete GL objects.
  GlDeviceOptions options_;
  GlStateCache state_;
  GlVertexInput vertexInput_;
  GlTextures glTextures_;
  GlRenderTargets targets_{state_};
  bool stateDirty_ = true;
  bool warmUpPending_ = false, warmed_ = false;
  GlProgramCache programs_;
  GlProgram* program_ = nullptr;
};

}  // namespace

std::unique_ptr<Device> CreateGlDevice(GlDeviceOptions options) {
  // The context (when given) lives in the device's options and goes after its GL objects.
  if (options.context) options.context->MakeCurrent();
  // epoxy_gl_version gives major times ten plus minor, so 33 means OpenGL 3.3.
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
  // The context was made, so a null device here means the GL version check or the vertex input
  // check failed.
  if (!d && error) *error = "OpenGL 3.3 is not available";
  return d;
}

std::vector<uint32_t> ReadHeadlessWindow(Device& device, int* width, int* height) {
  // Only a GlDevice has an emulated window; other devices read as empty.
  auto* gl = dynamic_cast<GlDevice*>(&device);
  if (!gl) return {};
  return gl->ReadWindow(width, height);
}

void FinishDrawing(Device& device) {
  if (dynamic_cast<GlDevice*>(&device)) glFinish();
}

}  // namespace plat::gfx
