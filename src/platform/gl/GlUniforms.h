#pragma once
// The uniforms of a draw on the OpenGL device.
#include "platform/gl/GlProgramCache.h"

namespace plat::gfx {

// Sends program p the uniforms its variant (key) reads from the device's states: the pixel
// mapping, transforms, lighting and fog, and the stages' texel bias, bump matrices, texture
// factor and alpha reference. Values unchanged since the last send to p are not sent again.
void SendUniforms(GlProgram& p, const gl::FfpKey& key, const GlDrawStates& s);

}  // namespace plat::gfx
