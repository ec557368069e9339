#pragma once
// An OpenGL 3.3 core context without any window: EGL on Mesa's surfaceless platform. Used
// for headless runs, tests and benchmarks; needs no X server and no GPU.
#include <memory>
#include <string>

namespace plat::gl {

class GlContext {
 public:
  virtual ~GlContext() = default;
  virtual bool MakeCurrent() = 0;
};

// Null, with the reason in *error, when EGL or the surfaceless platform is unavailable.
std::unique_ptr<GlContext> CreateSurfacelessContext(std::string* error);

}  // namespace plat::gl
