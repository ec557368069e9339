#pragma once
// How the device's formats, enumerations, colours and results map onto OpenGL's.
#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx/D3DTypes.h"

namespace plat::gfx {

// A texture format as OpenGL takes it: storage, upload layout, and whether only alpha is kept.
struct GlFormat {
  GLint internal;
  GLenum format, type;
  bool alphaOnly;
};

GlFormat ToGl(D3DFORMAT format);
GLenum BlendFactor(uint32_t blend);
GLenum BlendEquation(uint32_t op);
GLenum CompareFunc(uint32_t func);
GLenum AddressMode(uint32_t address);
GLenum PrimitiveMode(D3DPRIMITIVETYPE type);

// An ARGB colour as red, green, blue and alpha in 0..1.
void ColorOf(D3DCOLOR c, float out[4]);

// Empties GL's error flags; the first one as the device's result.
HRESULT TakeGlError();

}  // namespace plat::gfx
