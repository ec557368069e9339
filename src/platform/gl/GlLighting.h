#pragma once
// The fixed pipeline's per-vertex lighting on the OpenGL device: what a shader variant must
// light and the lights, material and ambient colour it lights with.
#include "platform/gl/GlProgramCache.h"

namespace plat::gfx {

// Fills the key's lighting fields when the vertices are transformed and lighting is on.
void AddLightingToKey(gl::FfpKey& k, const GlDrawStates& s);

// Sends the enabled lights (at most four) in view space, the material and the global
// ambient colour.
void SendLighting(const GlProgram& p, const GlDrawStates& s);

}  // namespace plat::gfx
