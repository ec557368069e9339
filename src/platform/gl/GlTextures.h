#pragma once
// Textures of the OpenGL device: their GL objects, uploads of changed pixels, and what the
// texture units hold.
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <unordered_map>

#include "platform/gl/GlDrawStates.h"

namespace plat::gfx {

// The GL objects behind a texture: the texture, and a render target's framebuffer and depth buffer.
struct GlTexture : BackendObject {
  GLuint tex = 0, fbo = 0, depth = 0;
  ~GlTexture() override;
};

// Makes and refreshes GL textures and binds the stage textures and samplers, sending only changes.
class GlTextures {
 public:
  GlTextures() = default;
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  // A GL texture for t holding its pixels (a render target's starts undefined).
  std::unique_ptr<GlTexture> Create(Texture& t);
  // Sends the changed pixels of the stage textures; returns the bytes sent.
  uint64_t UploadChanged(const GlDrawStates::StageTextures& textures);
  // Binds the textures of the first `stages` stages (none to the other units) and each unit's sampler.
  void Bind(const GlDrawStates::StageTextures& textures, uint32_t stages, const GlDrawStates::SamplerStates& ss);
  // The units' textures are unknown (a texture was bound elsewhere).
  void ForgetTextures() { bound_.fill(~0u); }
  // The units' textures and samplers are unknown.
  void ForgetAll() {
    ForgetTextures();
    samplerBound_.fill({});
  }

 private:
  struct Sampler {
    uint32_t u = 0, v = 0, mag = 0, min = 0;
    bool operator==(const Sampler&) const = default;
  };
  GLuint SamplerFor(const Sampler& s);

  std::array<GLuint, kGlStages> bound_{};
  std::array<Sampler, kGlStages> samplerBound_{};
  std::unordered_map<uint32_t, GLuint> samplers_;
};

}  // namespace plat::gfx
