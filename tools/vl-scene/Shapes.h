#pragma once
// Shape makers for the meshes: parametric surfaces (sea, sky, clouds, rocks) and flat-faced
// solids (boxes, extruded outlines, prisms). Every maker appends to a Mesh, so a model is a
// few calls, moved into place with Transform.
#include <functional>
#include <vector>

#include "SxWriter.h"

namespace vlscene {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
uint32_t Argb(uint32_t rgb, uint8_t alpha = 255);

// A point of a parametric surface.
struct SurfacePoint {
  Vec3 pos;
  float u = 0, v = 0;
  uint32_t colour = kWhite;
};
using SurfaceFn = std::function<SurfacePoint(float s, float t)>;
// Which way the surface faces at a point (the front is the side the normal points to).
using FacingFn = std::function<Vec3(Vec3 pos)>;

// A (cols x rows)-cell surface over s, t in 0..1, smooth normals taken from the surface
// itself and turned toward `facing`.
void Surface(Mesh& m, int cols, int rows, const SurfaceFn& at, const FacingFn& facing);

// A box from lo to hi, faces outward; each face maps the uv rectangle (u0,v0)-(u1,v1).
void Box(Mesh& m, Vec3 lo, Vec3 hi, uint32_t colour, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

// A convex outline in the x-y plane (any order round the edge) pushed from z0 to z1: two caps
// and a side face per edge. The uv of a corner is its x, y (caps) or run along the edge, z
// (sides), times uvScale.
void Extrude(Mesh& m, const std::vector<std::pair<float, float>>& outline, float z0, float z1, uint32_t colour,
             float uvScale = 1.0f);

// An upright prism or frustum about the y axis: `sides` flat faces from radius r0 at y0 to
// r1 at y1 (r1 = 0 gives a cone), with caps where the radius is above 0. u runs round, v up.
void Prism(Mesh& m, int sides, float r0, float r1, float y0, float y1, uint32_t colour, float uRepeat = 1.0f);

// Moves the vertices from index `first` on: scale, then turn about y by yawTurns (of a full
// turn), then about x by pitchTurns, then offset. Normals follow.
void Transform(Mesh& m, size_t first, Vec3 scale, float yawTurns, float pitchTurns, Vec3 offset);

// Turns the vertices from index `first` on about the z axis by `turns` of a full turn.
void Roll(Mesh& m, size_t first, float turns);

}  // namespace vlscene
