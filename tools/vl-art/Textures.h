#pragma once
// The textures vl-art draws, by entry name.
#include <string>

namespace vlart {

// Draws the title-screen dusk sky (256 x 256, opaque) into a 24-bit BMP.
bool DrawSky2(const std::string& outPath);

}  // namespace vlart
