/*
 * Owns the device's framebuffers (the back buffer with an optional depth renderbuffer, one per
 * render-target texture, and an offscreen window texture) and does the clears, blits, reads and
 * presentation between them. FboOf maps any surface to its framebuffer, so clears, copies and
 * reads treat every target alike. Methods that bind framebuffers or set the viewport or colour
 * mask directly then tell the shared GlStateCache to forget or record them, so the next draw sends
 * its own state again.
 */
#include "platform/gl/GlRenderTargets.h"

#include <algorithm>
#include <cstddef>

#include "platform/gl/GlFormats.h"

namespace plat::gfx {

GlRenderTargets::~GlRenderTargets() {
  ReleaseBackBuffer();
  DeleteWindow();
}

// The depth renderbuffer is always made at the back buffer's size but is attached only when
// EnableAutoDepthStencil is set; hasDepth_ keeps that choice, and render targets made afterwards
// follow it.
void GlRenderTargets::CreateBackBuffer(const D3DPRESENT_PARAMETERS& p) {
  const GlFormat f = ToGl(p.BackBufferFormat);
  const auto w = static_cast<GLsizei>(p.BackBufferWidth), h = static_cast<GLsizei>(p.BackBufferHeight);
  glGenTextures(1, &bbTex_);
  glBindTexture(GL_TEXTURE_2D, bbTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, f.internal, w, h, 0, f.format, f.type, nullptr);
  glGenRenderbuffers(1, &depthRb_);
  glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &bbFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, bbFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bbTex_, 0);
  if (p.EnableAutoDepthStencil)
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
  hasDepth_ = p.EnableAutoDepthStencil;
}

// Checks the framebuffer that CreateBackBuffer left bound. glClear honours the scissor test and
// the write masks, so they are opened first, straight in GL rather than through the cache.
bool GlRenderTargets::ClearNewBackBuffer() {
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

void GlRenderTargets::ReleaseBackBuffer() {
  if (bbFbo_) glDeleteFramebuffers(1, &bbFbo_);
  if (bbTex_) glDeleteTextures(1, &bbTex_);
  if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
  bbFbo_ = bbTex_ = depthRb_ = 0;
}

// The framebuffer is cleared to alpha 0, not the back buffer's opaque black, and only its colour
// is cleared, so a depth buffer made here starts with undefined contents.
void GlRenderTargets::AttachFramebuffer(GlTexture& g, uint32_t width, uint32_t height) {
  glGenFramebuffers(1, &g.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.tex, 0);
  if (hasDepth_) {
    // Our targets carry their own depth buffer where the original shared the device's;
    // scenes clear it before use, so nothing can tell the difference.
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, static_cast<GLsizei>(width),
                          static_cast<GLsizei>(height));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
  }
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
}

GLuint GlRenderTargets::FboOf(const Surface& s) const {
  if (s.GetKind() == Surface::Kind::BackBuffer) return bbFbo_;
  const Texture* t = s.OwnerTexture();
  if (!t || !t->backend) return 0;
  return static_cast<const GlTexture*>(t->backend.get())->fbo;
}

bool GlRenderTargets::HasDepth(const Surface& s) const {
  if (s.GetKind() == Surface::Kind::BackBuffer) return hasDepth_;
  const Texture* t = s.OwnerTexture();
  return t && t->backend && static_cast<const GlTexture*>(t->backend.get())->depth != 0;
}

void GlRenderTargets::ClearRects(GLbitfield mask, uint32_t count, const D3DRECT* rects, const D3DVIEWPORT9& vp,
                                 const Surface& rt) {
  // A zero mask clears nothing but still turns the scissor test off. With no rectangles an
  // unbounded one is passed, and ClearRect cuts it to exactly the viewport.
  if (mask) {
    if (count == 0)
      ClearRect(mask, 0, 0, INT32_MAX, INT32_MAX, vp, rt);
    else
      for (uint32_t i = 0; i < count; ++i) ClearRect(mask, rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2, vp, rt);
  }
  glDisable(GL_SCISSOR_TEST);
}

void GlRenderTargets::ClearRect(GLbitfield mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                const D3DVIEWPORT9& vp, const Surface& rt) {
  // Example: viewport 0,0 640x480 and rectangle (600,400)-(700,500) become (600,400)-(640,480), a
  // 40x40 box; a rectangle wholly outside the viewport clears nothing.
  x1 = std::max<int32_t>(x1, static_cast<int32_t>(vp.X));
  y1 = std::max<int32_t>(y1, static_cast<int32_t>(vp.Y));
  x2 = std::min<int32_t>(x2, static_cast<int32_t>(vp.X + vp.Width));
  y2 = std::min<int32_t>(y2, static_cast<int32_t>(vp.Y + vp.Height));
  if (x1 >= x2 || y1 >= y2) return;
  // A clear of the whole target turns the scissor test off instead of setting a full-size box;
  // otherwise the box takes the rectangle's rows as given, top row first.
  const bool whole =
      x1 == 0 && y1 == 0 && x2 == static_cast<int32_t>(rt.Width()) && y2 == static_cast<int32_t>(rt.Height());
  if (whole) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x1, y1, x2 - x1, y2 - y1);
  }
  glClear(mask);
}

bool GlRenderTargets::Copy(const Surface& src, const RECT& s, const Surface& dst, const RECT& d,
                           D3DTEXTUREFILTERTYPE filter) {
  const GLuint from = FboOf(src), to = FboOf(dst);
  if (!from || !to) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  // The blit is clipped by the scissor test, so the test is turned off; OpenColorMask opens all
  // channels and records that, so the next draw re-sends its own mask.
  glDisable(GL_SCISSOR_TEST);
  state_.OpenColorMask();
  glBlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                    filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
  state_.ForgetFramebuffer();
  return true;
}

bool GlRenderTargets::Read(const Surface& rt, Surface& dest) {
  const GLuint fbo = FboOf(rt);
  if (!fbo) return false;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
  // Wait for every queued draw: the software rasterizer was seen to hand back rows it had
  // not finished writing when read without this.
  glFinish();
  // The whole target is read in its own GL format, so dest must hold Width x Height pixels of that
  // format.
  const GlFormat f = ToGl(rt.Format());
  glReadPixels(0, 0, static_cast<GLsizei>(rt.Width()), static_cast<GLsizei>(rt.Height()), f.format, f.type,
               dest.Pixels().data());
  return true;
}

bool GlRenderTargets::EnsureWindow(int width, int height) {
  if (windowFbo_ && windowW_ == width && windowH_ == height) return false;
  DeleteWindow();
  glGenTextures(1, &windowTex_);
  glBindTexture(GL_TEXTURE_2D, windowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &windowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, windowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, windowTex_, 0);
  windowW_ = width;
  windowH_ = height;
  state_.ForgetFramebuffer();
  return true;
}

void GlRenderTargets::DeleteWindow() {
  if (windowFbo_) glDeleteFramebuffers(1, &windowFbo_);
  if (windowTex_) glDeleteTextures(1, &windowTex_);
  windowFbo_ = windowTex_ = 0;
}

std::vector<uint32_t> GlRenderTargets::ReadWindow(int* width, int* height) {
  std::vector<uint32_t> px;
  if (!windowFbo_) return px;
  const int w = windowW_, h = windowH_;
  px.resize(static_cast<size_t>(w) * h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, windowFbo_);
  glFinish();
  // Then rows y and h-1-y are swapped for each y below h/2: with h = 5, rows 0 and 4, then 1 and
  // 3, swap and row 2 stays.
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, px.data());
  // The window is shown upright, so its bottom row comes first in GL's order.
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(px.begin() + static_cast<ptrdiff_t>(y) * w, px.begin() + static_cast<ptrdiff_t>(y + 1) * w,
                     px.begin() + static_cast<ptrdiff_t>(h - 1 - y) * w);
  *width = w;
  *height = h;
  return px;
}

void GlRenderTargets::ShowBackBuffer(GLuint window, int width, int height, uint32_t bbWidth, uint32_t bbHeight) {
  // The largest 4:3 rectangle that fits, centred; the rest stays black.
  int vw = width, vh = height;
  // Wider than 4:3 keeps the full height, otherwise the full width. For 1920x1080: 5760 > 4320, so
  // vw = 1440, vh = 1080, x0 = 240, y0 = 0.
  if (static_cast<int64_t>(width) * 3 > static_cast<int64_t>(height) * 4)
    vw = height * 4 / 3;
  else
    vh = width * 3 / 4;
  const int x0 = (width - vw) / 2, y0 = (height - vh) / 2;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, window);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, bbFbo_);
  glDisable(GL_SCISSOR_TEST);
  state_.OpenColorMask();
  glViewport(0, 0, width, height);
  if (vw != width || vh != height) {  // black bars
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // Nearest filtering is used only when the box is a whole multiple of the back buffer on both
  // axes: 1280x960 for 640x480 leaves remainders 0 and 0, so pixels are doubled sharply; 1440x1080
  // leaves 160, so linear.
  const bool exact = vw % static_cast<int>(bbWidth) == 0 && vh % static_cast<int>(bbHeight) == 0;
  // Row 0 of the back buffer is the top: flip into the window's bottom-up order.
  glBlitFramebuffer(0, 0, static_cast<GLint>(bbWidth), static_cast<GLint>(bbHeight), x0, y0 + vh, x0 + vw, y0,
                    GL_COLOR_BUFFER_BIT, exact ? GL_NEAREST : GL_LINEAR);
  // The direct binds and glViewport above leave the cache's framebuffer and viewport records
  // stale.
  state_.ForgetFramebuffer();
  state_.ForgetViewport();
}

}  // namespace plat::gfx
