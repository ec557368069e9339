/*
 * Creates GL textures for device textures, uploads their changed rectangles, and binds each
 * stage's texture and sampler to its unit. bound_ and samplerBound_ record what each unit holds so
 * Bind sends only differences; code that binds a texture itself, as Create does, must call
 * ForgetTextures. Samplers are kept by state combination until the GlTextures is destroyed.
 */
#include "platform/gl/GlTextures.h"

#include "platform/gfx/PixelFormat.h"
#include "platform/gl/GlFormats.h"

namespace plat::gfx {
namespace {

GLuint NameOf(const Texture* t) { return t && t->backend ? static_cast<const GlTexture*>(t->backend.get())->tex : 0; }

}  // namespace

GlTexture::~GlTexture() {
  if (depth) glDeleteRenderbuffers(1, &depth);
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (tex) glDeleteTextures(1, &tex);
}

GlTextures::~GlTextures() {
  for (auto& [key, id] : samplers_) glDeleteSamplers(1, &id);
}

std::unique_ptr<GlTexture> GlTextures::Create(Texture& t) {
  auto g = std::make_unique<GlTexture>();
  const GlFormat f = ToGl(t.Format());
  glGenTextures(1, &g->tex);
  glBindTexture(GL_TEXTURE_2D, g->tex);
  // One level only, so the texture is complete without mipmaps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Alpha-only formats read their single channel as alpha, with colour zero.
  if (f.alphaOnly) {
    const GLint swizzle[] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, f.internal, static_cast<GLsizei>(t.Width()), static_cast<GLsizei>(t.Height()), 0,
               f.format, f.type, t.IsRenderTarget() ? nullptr : t.Pixels().data());
  t.dirty = false;
  // Making the texture changed the active unit's binding.
  ForgetTextures();
  return g;
}

uint64_t GlTextures::UploadChanged(const GlDrawStates::StageTextures& textures) {
  uint64_t bytes = 0;
  for (uint32_t s = 0; s < kGlStages; ++s) {
    Texture* t = textures[s].get();
    // Skipped: empty stages, clean textures, render targets, and textures with no GL object yet.
    if (!t || !t->dirty || t->IsRenderTarget() || !t->backend) continue;
    const RECT& r = t->dirtyRect;
    const GlFormat f = ToGl(t->Format());
    glActiveTexture(GL_TEXTURE0 + s);
    bound_[s] = NameOf(t);
    glBindTexture(GL_TEXTURE_2D, bound_[s]);
    // ROW_LENGTH makes GL step a whole texture row between rows of the rectangle. Example: a
    // 64-pixel-wide 4-byte texture with pitch 256 and an 8x8 dirty rectangle at left 4, top 2
    // starts at byte 2*256 + 4*4 = 528, and 8*8*4 = 256 bytes are counted.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(t->Width()));
    const size_t offset = static_cast<size_t>(r.top) * t->Pitch() + r.left * BytesPerPixel(t->Format());
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.left, r.top, r.right - r.left, r.bottom - r.top, f.format, f.type,
                    t->Pixels().data() + offset);
    // Reset so later uploads read tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    t->dirty = false;
    bytes += static_cast<uint64_t>(r.right - r.left) * static_cast<uint64_t>(r.bottom - r.top) * BytesPerPixel(t->Format());
  }
  return bytes;
}

void GlTextures::Bind(const GlDrawStates::StageTextures& textures, uint32_t stages,
                      const GlDrawStates::SamplerStates& ss) {
  for (uint32_t s = 0; s < kGlStages; ++s) {
    // Units at or past stages get texture 0, so no earlier texture stays bound there.
    const GLuint id = s < stages ? NameOf(textures[s].get()) : 0;
    if (bound_[s] != id) {
      glActiveTexture(GL_TEXTURE0 + s);
      glBindTexture(GL_TEXTURE_2D, id);
      bound_[s] = id;
    }
    const Sampler want{ss[s][D3DSAMP_ADDRESSU], ss[s][D3DSAMP_ADDRESSV], ss[s][D3DSAMP_MAGFILTER],
                       ss[s][D3DSAMP_MINFILTER]};
    if (!(samplerBound_[s] == want)) {
      samplerBound_[s] = want;
      glBindSampler(s, SamplerFor(want));
    }
  }
}

// One immutable sampler object per combination: changing a sampler object while earlier
// draws are still being rasterised proved unreliable on the software rasterizer.
GLuint GlTextures::SamplerFor(const Sampler& s) {
  // Each state keeps only its low four bits; e.g. u 3, v 1, mag 2, min 2 give 3 | 16 | 512 | 8192
  // = 8723. Filters other than point become linear.
  const uint32_t key = (s.u & 15) | (s.v & 15) << 4 | (s.mag & 15) << 8 | (s.min & 15) << 12;
  auto it = samplers_.find(key);
  if (it != samplers_.end()) return it->second;
  GLuint id = 0;
  glGenSamplers(1, &id);
  glSamplerParameteri(id, GL_TEXTURE_WRAP_S, static_cast<GLint>(AddressMode(s.u)));
  glSamplerParameteri(id, GL_TEXTURE_WRAP_T, static_cast<GLint>(AddressMode(s.v)));
  glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, s.mag == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
  glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, s.min == D3DTEXF_POINT ? GL_NEAREST : GL_LINEAR);
  samplers_.emplace(key, id);
  return id;
}

}  // namespace plat::gfx
