#pragma once
// Making the device layer: on the game window's OpenGL context, headless on a surfaceless
// context, or on the null device. The result still needs Loaded() before use.
#include <memory>
#include <string>

#include "gfx/GraphicsDevice.h"

namespace plat {
class Window;
}

// The GL device on the window's (current) context: Present scales into the window's
// drawable and swaps; mode changes resize the window or switch it to full screen.
// Null, with the reason, when no OpenGL 3.3 context is current.
std::unique_ptr<TDGCarad> CreateWindowDevice(plat::Window& window, std::string* error);
// Without a window: GL on a surfaceless EGL context (windowWidth x windowHeight emulated
// window), or the null device when useGl is false. Null, with the reason, when GL fails.
std::unique_ptr<TDGCarad> CreateHeadlessDevice(bool useGl, int windowWidth, int windowHeight, std::string* error);

// A temporary picture until the sprite pass exists: clears the back buffer, draws the
// texture as a quad (alpha blended, point sampled) at (x, y) scaled by `zoom`, and presents.
void DrawDiagnosticFrame(TDGCarad& device, const TDGTexture* texture, float x, float y, float zoom, uint32_t clear);
