// Device-layer costs on the software rasterizer (CPU is the time of all threads, rasterizer
// included, which stays meaningful on a busy machine): a frame of 2000 textured, alpha-blended
// 32 x 32 sprites (one streamed vertex buffer, one draw call, present included), the
// present copy alone, and reading the back buffer back for a screenshot.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>

#include "gfx/GraphicsDevice.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gl/GlContext.h"
#include "platform/gl/GlDevice.h"

using namespace plat::gfx;

namespace {

// The field layout matches kFvf: a pre-transformed position with rhw, diffuse and specular
// colours, and two texture-coordinate pairs, for 40 bytes in all. The plain OpenGL case relies on
// diffuse sitting at byte 16 and u at byte 24.
struct SpriteVertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v, u2, v2;
};
constexpr uint32_t kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;
// 2000 sprites make 12000 vertices and 4000 triangles per frame.
constexpr int kSprites = 2000;

struct Scene {
  std::unique_ptr<TDGCarad> carad;
  std::unique_ptr<TDGTexture> texture;
  std::unique_ptr<TDGVertexBuffer> vb;
  std::vector<SpriteVertex> vertices;
};

// Each sprite gets six vertices (two triangles, no index buffer). A generator seeded with 12345
// takes 16 bits from seed bits 8 to 23, so each call yields the same layout. Positions and the
// 32-unit square are multiplied by w / 640. At 1280 x 960 the scale is 2, so sprites are 64 pixels
// wide and still cover the whole buffer, because the height doubles too.
std::vector<SpriteVertex> MakeSprites(int w) {
  std::vector<SpriteVertex> out;
  // Rotated 32 x 32 logical sprites spread over the screen, scaled to the back buffer.
  const float scale = static_cast<float>(w) / 640.0f;
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) & 0xFFFF;
  };
  for (int i = 0; i < kSprites; ++i) {
    const float cx = static_cast<float>(next() % 640), cy = static_cast<float>(next() % 480);
    // Angle from 4096 steps of a full turn. For example, 1024 gives about 1.571 radians, a quarter
    // turn.
    const float a = static_cast<float>(next() % 4096) * 6.2831853f / 4096.0f;
    const float c = std::cos(a) * 16.0f, sn = std::sin(a) * 16.0f;
    auto corner = [&](float dx, float dy, float u, float v) {
      // z and rhw are 1. The diffuse is white with alpha 0xC0, which the blend later multiplies
      // into the texel alpha.
      return SpriteVertex{(cx + dx * c - dy * sn) * scale, (cy + dx * sn + dy * c) * scale, 1, 1, 0xC0FFFFFF, 0, u, v,
                          0, 0};
    };
    const SpriteVertex tl = corner(-1, -1, 0, 0), tr = corner(1, -1, 1, 0), bl = corner(-1, 1, 0, 1),
                       br = corner(1, 1, 1, 1);
    // Two triangles: tl, tr, bl and tr, bl, br.
    out.insert(out.end(), {tl, tr, bl, tr, bl, br});
  }
  return out;
}

// On failure it reports the reason through SkipWithError and returns false, so callers return
// before touching the scene.
bool MakeScene(Scene& s, int w, int h, benchmark::State& state) {
  std::string error;
  auto dev = CreateHeadlessGlDevice(w, h, &error);
  if (!dev) {
    state.SkipWithError(("no OpenGL: " + error).c_str());
    return false;
  }
  s.carad = std::make_unique<TDGCarad>(std::move(dev));
  if (!s.carad->Loaded(w, h)) {
    state.SkipWithError("device creation failed");
    return false;
  }
  s.texture = std::make_unique<TDGTexture>(*s.carad, TDGTexture::AlphaFormats(), 0, D3DPOOL_MANAGED, 1, "sprites");
  s.texture->SetSize(256, 256);
  int32_t pitch;
  uint8_t* bits;
  s.texture->LockRect(0, nullptr, 0, pitch, bits);
  // Each texel is opaque: red is x, green is y and blue is 0x80. It is written as 4-byte A8R8G8B8
  // at the locked pitch.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      PackArgb(D3DFMT_A8R8G8B8, bits + y * pitch + x * 4,
               0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 | 0x80u);
  s.texture->UnlockRect();
  // Dynamic and write-only, sized for all 12000 vertices. DrawFrame refills the whole buffer every
  // frame.
  s.vb = std::make_unique<TDGVertexBuffer>(*s.carad, "sprites", D3DPOOL_DEFAULT, kFvf,
                                           D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, sizeof(SpriteVertex), kSprites * 6);
  s.vertices = MakeSprites(w);
  Device& d = *s.carad->D3DDevice();
  // Fixed-function state is set once here and kept for every frame. Blending is source alpha over
  // inverse source alpha, and stage 0 multiplies the texture by the diffuse in both colour and
  // alpha, so each texel lands at 0xC0 / 0xFF, about 75 % coverage.
  d.SetRenderState(D3DRS_LIGHTING, 0);
  d.SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d.SetRenderState(D3DRS_ZENABLE, 0);
  d.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  d.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  d.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  d.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  d.SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  d.SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
  return true;
}

// A full frame: clear, upload, one draw, present. glFinish then waits for the rasterizer, so the
// timed frame holds the rendering and not only the submission of commands.
void DrawFrame(Scene& s) {
  Device& d = *s.carad->D3DDevice();
  d.Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102040, 1, 0);
  d.BeginScene();
  // The discard lock lets the frame write fresh vertices without keeping the previous frame's
  // contents.
  void* p = s.vb->Lock(0, 0, D3DLOCK_DISCARD);
  std::memcpy(p, s.vertices.data(), s.vertices.size() * sizeof(SpriteVertex));
  s.vb->Unlock();
  d.SetTexture(0, s.texture->Texture());
  d.SetFVF(kFvf);
  d.SetStreamSource(0, s.vb->Buffer(), 0, sizeof(SpriteVertex));
  // 2000 sprites times two triangles gives 4000 primitives.
  d.DrawPrimitive(D3DPT_TRIANGLELIST, 0, kSprites * 2);
  d.EndScene();
  d.Present();
  glFinish();
}

void BM_Sprites2000(benchmark::State& state) {
  Scene s;
  if (!MakeScene(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state)) return;
  // One untimed frame first, so one-off setup costs stay out of the measurement.
  DrawFrame(s);  // first use
  for (auto _ : state) DrawFrame(s);
}
// CPU time is summed over all threads of the process, rasterizer threads included, while the
// iteration length is wall time.
BENCHMARK(BM_Sprites2000)->Args({640, 480})->Args({1280, 960})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_Present(benchmark::State& state) {
  Scene s;
  if (!MakeScene(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state)) return;
  // Presents the back buffer repeatedly with nothing new drawn, so only the present copy and its
  // finish are timed.
  Device& d = *s.carad->D3DDevice();
  for (auto _ : state) {
    d.Present();
    glFinish();
  }
}
BENCHMARK(BM_Present)->Args({640, 480})->Args({1280, 960})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ScreenshotReadback(benchmark::State& state) {
  Scene s;
  if (!MakeScene(s, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state)) return;
  Device& d = *s.carad->D3DDevice();
  // A system-memory surface with the back buffer's size and format receives each readback.
  SurfacePtr bb = s.carad->GetBackBuffer(0), sys;
  d.CreateOffscreenPlainSurface(bb->Width(), bb->Height(), bb->Format(), D3DPOOL_SYSTEMMEM, &sys);
  // One frame is drawn first so the back buffer holds a rendered image. Each iteration then copies
  // the render target into sys.
  DrawFrame(s);
  for (auto _ : state) d.GetRenderTargetData(bb, sys);
}
BENCHMARK(BM_ScreenshotReadback)->Args({640, 480})->Args({1280, 960})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The same frame in plain OpenGL, without the device layer, as the reference the layer is
// measured against (run under the same machine load).
GLuint CompileRaw(GLenum type, const char* src) {
  GLuint sh = glCreateShader(type);
  glShaderSource(sh, 1, &src, nullptr);
  glCompileShader(sh);
  return sh;
}

// The same frame built directly on a surfaceless context: one shader program, an RGB8 framebuffer
// as back buffer and a vertical blit into a second RGBA8 framebuffer, which does the present
// copy's work.
void BM_RawGlSprites2000(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::string error;
  auto ctx = plat::gl::CreateSurfacelessContext(&error);
  if (!ctx) {
    state.SkipWithError(("no OpenGL: " + error).c_str());
    return;
  }
  const std::vector<SpriteVertex> verts = MakeSprites(w);
  // Turns pixel coordinates into clip space with (p + 0.5) / sz * 2 - 1. For example, x 319.5 at w
  // 640 maps to 0. On a little-endian machine the packed diffuse reads as B, G, R, A, which c.bgra
  // reorders into R, G, B, A.
  const char* vs =
      "#version 330 core\nlayout(location=0) in vec4 p; layout(location=2) in vec4 c; layout(location=4) in vec2 t;\n"
      "uniform vec2 sz; out vec4 vc; out vec2 vt;\n"
      "void main(){ gl_Position = vec4((p.xy + 0.5) / sz * 2.0 - 1.0, 1.0, 1.0); vc = c.bgra; vt = t; }\n";
  const char* fs =
      "#version 330 core\nin vec4 vc; in vec2 vt; uniform sampler2D tex; out vec4 o;\n"
      "void main(){ o = texture(tex, vt) * vc; }\n";
  GLuint prog = glCreateProgram();
  glAttachShader(prog, CompileRaw(GL_VERTEX_SHADER, vs));
  glAttachShader(prog, CompileRaw(GL_FRAGMENT_SHADER, fs));
  glLinkProgram(prog);
  glUseProgram(prog);
  glUniform2f(glGetUniformLocation(prog, "sz"), static_cast<float>(w), static_cast<float>(h));
  GLuint tex, bb, fbo, win, winFbo, vao, vbo;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // A uniform grey texture with alpha 0xC0, not the gradient the device case uploads.
  std::vector<uint32_t> texels(256 * 256, 0xC0808080u);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Creates a colour texture of the given format and binds a framebuffer to it. The framebuffer
  // stays bound and the new texture stays bound to unit 0.
  auto target = [](GLuint& t, GLuint& f, GLint fmt, int tw, int th) {
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, fmt, tw, th, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &f);
    glBindFramebuffer(GL_FRAMEBUFFER, f);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
  };
  target(win, winFbo, GL_RGBA8, w, h);
  target(bb, fbo, GL_RGB8, w, h);
  // Rebinds the sprite texture, since target() left the last render texture bound.
  glBindTexture(GL_TEXTURE_2D, tex);
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glGenBuffers(1, &vbo);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(2);
  glEnableVertexAttribArray(4);
  // Attribute locations 0, 2 and 4 match the layout qualifiers in the vertex shader. Colour is
  // four normalized bytes at offset 16, and u, v are at offset 24.
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), nullptr);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex), reinterpret_cast<void*>(16));
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(24));
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glViewport(0, 0, w, h);
  auto frame = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glClearColor(0.06f, 0.12f, 0.25f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Re-specifies the buffer's storage every frame, the plain OpenGL counterpart of the discard
    // lock.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(SpriteVertex)), verts.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size()));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, winFbo);
    // The destination rows run from h to 0, which flips the image vertically. The shader maps y 0
    // to the bottom, so the flip puts the top rows back on top.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFinish();
  };
  // One untimed frame, as in the device cases.
  frame();
  for (auto _ : state) frame();
  glDeleteProgram(prog);
}
BENCHMARK(BM_RawGlSprites2000)->Args({640, 480})->Args({1280, 960})->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
