#pragma once
// Shader variants that copy the fixed-function pipeline for one combination of states. Each
// variant is straight-line code (no branches on state), generated from a small key.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace plat::gl {

struct StageKey {
  uint8_t colorOp = 1, colorArg1 = 0, colorArg2 = 0;  // 1 = disabled
  uint8_t alphaOp = 1, alphaArg1 = 0, alphaArg2 = 0;
  uint8_t texCoordIndex = 0;
  uint8_t hasTexture = 0;
};

struct FfpKey {
  uint8_t pretransformed = 1;  // XYZRHW positions in pixels, else XYZ through the matrices
  uint8_t hasDiffuse = 0, hasSpecular = 0, hasNormal = 0;
  uint8_t texCoordSets = 0;
  uint8_t specularAdd = 0;  // D3DRS_SPECULARENABLE
  uint8_t alphaFunc = 8;    // D3DCMP_*, 8 = always (no test)
  uint8_t stageCount = 0;   // stages before the first disabled one (at most 4)
  // Transformed vertices only: per-vertex lighting (directional lights) and linear fog.
  uint8_t lightCount = 0;  // 0: lighting off
  uint8_t diffuseSource = 0, ambientSource = 0, specularSource = 0, emissiveSource = 0;  // 0 material, 1 COLOR1, 2 COLOR2
  uint8_t localViewer = 0, normalizeNormals = 0, fog = 0;
  std::array<StageKey, 4> stages{};

  bool operator==(const FfpKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
};
static_assert(sizeof(FfpKey) == 16 + 4 * sizeof(StageKey), "FfpKey must have no padding");

struct FfpKeyHash {
  size_t operator()(const FfpKey& k) const {
    const auto* p = reinterpret_cast<const uint8_t*>(&k);
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < sizeof k; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};

// Attribute locations: 0 position, 1 normal, 2 diffuse, 3 specular, 4.. texture coordinates.
std::string BuildVertexShader(const FfpKey& key);
// Vertex uniforms: uVp, uWvp, uWorldView, uBias[4], lights uLightDir/Diff/Specular/Amb[4] (view
// space), material uMatDiff/Amb/Specular/Emi and uMatPower, uGlobalAmb, uFog (start, end).
// Fragment uniforms: uTex0..3, uBumpMat[4] (per stage), uTFactor, uAlphaRef, uFogColor.
std::string BuildFragmentShader(const FfpKey& key);

}  // namespace plat::gl
