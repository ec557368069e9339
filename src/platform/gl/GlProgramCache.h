#pragma once
// Shader variants of the OpenGL device, one for each combination of fixed-pipeline states.
#include <epoxy/gl.h>

#include <unordered_map>

#include "platform/gl/FfpShaders.h"
#include "platform/gl/GlDrawStates.h"

namespace plat::gfx {

// A linked shader variant: where its uniforms are and the values last sent to it.
struct GlProgram {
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

// The shader variants by key, each linked on first use and kept, and the one GL is using.
class GlProgramCache {
 public:
  GlProgramCache() = default;
  ~GlProgramCache();
  GlProgramCache(const GlProgramCache&) = delete;
  GlProgramCache& operator=(const GlProgramCache&) = delete;

  // The variant that draws with the device's current states.
  static gl::FfpKey KeyFor(const GlDrawStates& s);
  // The variant for key, made GL's current program; null when it failed to build.
  GlProgram* Use(const gl::FfpKey& key);

 private:
  GlProgram Build(const gl::FfpKey& key);

  std::unordered_map<gl::FfpKey, GlProgram, gl::FfpKeyHash> programs_;
  GLuint current_ = 0;
};

}  // namespace plat::gfx
