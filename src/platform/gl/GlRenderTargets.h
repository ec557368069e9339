#pragma once
// The framebuffers of the OpenGL device: the back buffer, render-target textures and the
// headless window, with the clears and copies between them.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/gl/GlStateCache.h"
#include "platform/gl/GlTextures.h"

namespace plat::gfx {

// The back buffer, render-target framebuffers and headless window, and the clears, copies, reads and present.
class GlRenderTargets {
 public:
  explicit GlRenderTargets(GlStateCache& state) : state_(state) {}
  ~GlRenderTargets();
  GlRenderTargets(const GlRenderTargets&) = delete;
  GlRenderTargets& operator=(const GlRenderTargets&) = delete;

  // Makes the back buffer, with a depth buffer when asked, and leaves it bound.
  void CreateBackBuffer(const D3DPRESENT_PARAMETERS& p);
  // Clears the new back buffer to black and far depth; false when GL cannot draw into it.
  bool ClearNewBackBuffer();
  void ReleaseBackBuffer();
  GLuint BackBufferFbo() const { return bbFbo_; }

  // Gives a render-target texture its framebuffer (and a depth buffer when the back buffer
  // has one), cleared to transparent black and left bound.
  void AttachFramebuffer(GlTexture& g, uint32_t width, uint32_t height);
  // The framebuffer of the back buffer or a render-target texture's surface; 0 for others.
  GLuint FboOf(const Surface& s) const;
  bool HasDepth(const Surface& s) const;

  // Clears mask in each rectangle cut to the viewport, or in all of the viewport when there
  // are none; leaves the scissor test off.
  void ClearRects(GLbitfield mask, uint32_t count, const D3DRECT* rects, const D3DVIEWPORT9& vp, const Surface& rt);
  // Copies rectangle s of src into d of dst, stretched; false when either is no target.
  bool Copy(const Surface& src, const RECT& s, const Surface& dst, const RECT& d, D3DTEXTUREFILTERTYPE filter);
  // Reads a target's pixels into dest (its size and format); false when rt is no target.
  bool Read(const Surface& rt, Surface& dest);

  // Makes the headless window width x height unless it is that already; true when made.
  bool EnsureWindow(int width, int height);
  GLuint WindowFbo() const { return windowFbo_; }
  // The headless window's pixels (ARGB, row 0 at the top); empty before the first present.
  std::vector<uint32_t> ReadWindow(int* width, int* height);
  // Draws the back buffer into framebuffer `window` of width x height, scaled into the
  // largest centred 4:3 rectangle with black bars around it.
  void ShowBackBuffer(GLuint window, int width, int height, uint32_t bbWidth, uint32_t bbHeight);

 private:
  void ClearRect(GLbitfield mask, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const D3DVIEWPORT9& vp,
                 const Surface& rt);
  void DeleteWindow();

  GlStateCache& state_;
  GLuint bbFbo_ = 0, bbTex_ = 0, depthRb_ = 0;
  bool hasDepth_ = false;
  GLuint windowFbo_ = 0, windowTex_ = 0;
  int windowW_ = 0, windowH_ = 0;
};

}  // namespace plat::gfx
