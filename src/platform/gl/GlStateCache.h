#pragma once
// The fixed GL state the OpenGL device last sent, so a draw sends only what changed.
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gl/GlDrawStates.h"

namespace plat::gfx {

// Blending, depth, culling, colour writes, framebuffer and viewport as last sent (~0: unknown).
class GlStateCache {
 public:
  // Forgets everything but the program: the next draw sends it all again.
  void Invalidate();
  // Sends the blend, depth, cull and colour write states that differ from those sent.
  void Apply(const GlDrawStates::RenderStates& rs, bool targetHasDepth);
  // Scissor test on or off, with its rectangle; sent every time, as clears and copies turn
  // the test off behind the cache's back.
  static void ApplyScissor(bool enabled, const RECT& r);
  // Opens every colour channel for a clear or a copy.
  void OpenColorMask();
  // Opens depth writes for a clear.
  void OpenDepthMask();

  // Binds fbo for drawing and reading unless it is bound already.
  void BindFramebuffer(GLuint fbo);
  // Notes fbo as bound by other means.
  void NoteFramebuffer(GLuint fbo) { boundFbo_ = fbo; }
  // The bound framebuffer is unknown (a copy bound others for reading and drawing).
  void ForgetFramebuffer() { boundFbo_ = ~0u; }
  // Sends the viewport and depth range unless they stand as sent; true when sent.
  bool SetViewport(const D3DVIEWPORT9& vp);
  // The viewport must be sent again (the framebuffer changed behind the cache's back).
  void ForgetViewport() { viewportDirty_ = true; }

 private:
  void ApplyBlend(const GlDrawStates::RenderStates& rs);
  void ApplyCull(uint32_t cull);

  uint32_t blendEnable_ = ~0u, blendSrc_ = ~0u, blendDst_ = ~0u, blendOp_ = ~0u;
  uint32_t depthTest_ = ~0u, depthWrite_ = ~0u, depthFunc_ = ~0u, cull_ = ~0u, colorMask_ = ~0u;
  GLuint boundFbo_ = ~0u;
  D3DVIEWPORT9 lastViewport_;
  bool viewportDirty_ = true;
};

}  // namespace plat::gfx
