/*
 * Creates a headless OpenGL 3.3 core context on Mesa's surfaceless EGL platform and wraps it in a
 * GlContext whose destructor unbinds and destroys it. CreateSurfacelessContext checks for the
 * extension, gets and initialises the display, chooses a desktop OpenGL configuration, then
 * creates the context and makes it current. Each failure returns null, with a message through
 * Fail.
 */
#include "platform/gl/GlContext.h"

#include <epoxy/egl.h>

namespace plat::gl {
namespace {

// Every context shares the one surfaceless display, which stays initialised for the rest of
// the process: initialising it again for every context is slow, and terminating it unloads
// the driver while its own allocations are still in place.

class EglSurfaceless : public GlContext {
 public:
  EglSurfaceless(EGLDisplay d, EGLContext c) : display_(d), context_(c) {}
  ~EglSurfaceless() override {
    // Unbinding first lets eglDestroyContext free the context at once, rather than when it stops
    // being current; the display itself is left initialised.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglReleaseThread();
  }
  bool MakeCurrent() override { return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

 private:
  EGLDisplay display_;
  EGLContext context_;
};

bool Fail(std::string* error, const char* text) {
  if (error) *error = text;
  return false;
}

}  // namespace

std::unique_ptr<GlContext> CreateSurfacelessContext(std::string* error) {
  if (!epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    Fail(error, "EGL_MESA_platform_surfaceless is not available");
    return nullptr;
  }
  EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr)) {
    Fail(error, "cannot initialise the surfaceless EGL display");
    return nullptr;
  }
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglBindAPI must come before context creation, because eglCreateContext makes a context for the
  // API that is bound at the time.
  if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(d, configAttribs, &config, 1, &count) || count < 1) {
    Fail(error, "no EGL configuration for desktop OpenGL");
    return nullptr;
  }
  const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext c = eglCreateContext(d, config, EGL_NO_CONTEXT, ctxAttribs);
  if (c == EGL_NO_CONTEXT) {
    Fail(error, "cannot create an OpenGL 3.3 core context");
    return nullptr;
  }
  auto ctx = std::make_unique<EglSurfaceless>(d, c);
  // Returning null here destroys ctx, so its destructor releases the context that was just
  // created.
  if (!ctx->MakeCurrent()) {
    Fail(error, "cannot make the surfaceless context current");
    return nullptr;
  }
  return ctx;
}

}  // namespace plat::gl
