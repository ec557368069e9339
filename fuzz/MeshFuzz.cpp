// Fuzz target: a ".sx" mesh (either signature), then what the game does with one it loaded:
// its bounds, welding, triangle order, colour and texture scroll.
#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/scene/SXMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TSXMeshData d;
  try {
    d = ParseSXMesh(std::span<const uint8_t>(data, size), "fuzz.sx");
  } catch (const ESXError&) {
    return 0;
  }
  TSXMesh mesh(nullptr, "fuzz", "fuzz.index");
  mesh.SetData(std::move(d));
  mesh.WeldVertices();
  mesh.ReorderTriangles();
  mesh.SetColor(0x80FF8040u);
  mesh.ScrollUV(0.25f, -0.5f);
  return 0;
}
