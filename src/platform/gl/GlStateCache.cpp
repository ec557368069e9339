/*
 * Keeps the fixed-function GL state last sent (blending, depth, culling, colour writes, bound
 * framebuffer and viewport) and sends only what a draw changes. Fields start at ~0u, and
 * Invalidate returns them to it, so the next Apply sends each state again. Code that changes GL
 * behind the cache calls OpenColorMask, OpenDepthMask or the Forget methods to keep the record
 * true.
 */
#include "platform/gl/GlStateCache.h"

#include "platform/gl/GlFormats.h"

namespace plat::gfx {
namespace {

// Stores the new value before calling send, so send may read the cache field, as the depth-write,
// depth-func, cull and colour-mask lambdas do.
template <typename Send>
void SetCached(uint32_t& cache, uint32_t value, Send send) {
  if (cache != value) {
    cache = value;
    send();
  }
}

bool SameViewport(const D3DVIEWPORT9& a, const D3DVIEWPORT9& b) {
  return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height && a.MinZ == b.MinZ &&
         a.MaxZ == b.MaxZ;
}

}  // namespace

void GlStateCache::Invalidate() {
  boundFbo_ = ~0u;
  viewportDirty_ = true;
  blendEnable_ = blendSrc_ = blendDst_ = blendOp_ = depthTest_ = depthWrite_ = depthFunc_ = cull_ = colorMask_ = ~0u;
}

void GlStateCache::Apply(const GlDrawStates::RenderStates& rs, bool targetHasDepth) {
  ApplyBlend(rs);
  // Depth testing is forced off on a target without a depth buffer, whatever D3DRS_ZENABLE says.
  const bool depth = rs[D3DRS_ZENABLE] && targetHasDepth;
  SetCached(depthTest_, depth ? 1 : 0, [&] { depth ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST); });
  SetCached(depthWrite_, rs[D3DRS_ZWRITEENABLE] ? 1 : 0, [&] { glDepthMask(depthWrite_ ? GL_TRUE : GL_FALSE); });
  SetCached(depthFunc_, rs[D3DRS_ZFUNC], [&] { glDepthFunc(CompareFunc(depthFunc_)); });
  SetCached(cull_, rs[D3DRS_CULLMODE], [&] { ApplyCull(cull_); });
  // Only the four channel bits are kept: 0x7 writes red, green and blue but not alpha.
  SetCached(colorMask_, rs[D3DRS_COLORWRITEENABLE] & 0xF, [&] {
    glColorMask((colorMask_ & 1) != 0, (colorMask_ & 2) != 0, (colorMask_ & 4) != 0, (colorMask_ & 8) != 0);
  });
}

void GlStateCache::ApplyBlend(const GlDrawStates::RenderStates& rs) {
  const bool blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
  SetCached(blendEnable_, blend ? 1 : 0, [&] { blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND); });
  // With blending off, the factors and equation stay as last sent and are compared again when
  // blending returns.
  if (!blend) return;
  // One factor pair for colour and alpha, as without separate alpha blending.
  if (blendSrc_ != rs[D3DRS_SRCBLEND] || blendDst_ != rs[D3DRS_DESTBLEND]) {
    blendSrc_ = rs[D3DRS_SRCBLEND];
    blendDst_ = rs[D3DRS_DESTBLEND];
    glBlendFunc(BlendFactor(blendSrc_), BlendFactor(blendDst_));
  }
  SetCached(blendOp_, rs[D3DRS_BLENDOP], [&] { glBlendEquation(BlendEquation(blendOp_)); });
}

void GlStateCache::ApplyScissor(bool enabled, const RECT& r) {
  if (!enabled) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  // Our targets keep row 0 at the top, and so does the scissor box.
  glEnable(GL_SCISSOR_TEST);
  glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void GlStateCache::ApplyCull(uint32_t cull) {
  if (cull == D3DCULL_NONE) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The winding named by the cull mode becomes GL's front face and back faces are culled; any mode
  // other than none or CW sets counter-clockwise.
  glFrontFace(cull == D3DCULL_CW ? GL_CW : GL_CCW);
}

void GlStateCache::OpenColorMask() {
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  colorMask_ = 0xF;
}

void GlStateCache::OpenDepthMask() {
  glDepthMask(GL_TRUE);
  depthWrite_ = 1;
}

void GlStateCache::BindFramebuffer(GLuint fbo) {
  if (fbo == boundFbo_) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  boundFbo_ = fbo;
  // A framebuffer switch marks the viewport for re-sending, so the next SetViewport sends it even
  // when unchanged.
  viewportDirty_ = true;
}

bool GlStateCache::SetViewport(const D3DVIEWPORT9& vp) {
  if (!viewportDirty_ && SameViewport(lastViewport_, vp)) return false;
  glViewport(static_cast<GLint>(vp.X), static_cast<GLint>(vp.Y), static_cast<GLsizei>(vp.Width),
             static_cast<GLsizei>(vp.Height));
  glDepthRange(vp.MinZ, vp.MaxZ);
  lastViewport_ = vp;
  viewportDirty_ = false;
  return true;
}

}  // namespace plat::gfx
