#pragma once
// Meshes as the game reads them: a vertex and index list built in memory and written as a
// "Simplified_X00  " file (256-byte header, 40-byte vertices, 16-bit triangle-list indices).
#include <cstdint>
#include <string>
#include <vector>

namespace vlscene {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 Normalise(Vec3 v);

// One vertex of the 40-byte layout: position, normal, diffuse ARGB, specular ARGB, u v.
struct Vertex {
  Vec3 pos, normal;
  uint32_t diffuse = 0xFFFFFFFFu;
  uint32_t specular = 0;
  float u = 0, v = 0;
};

// A triangle-list mesh under construction. Front faces are clockwise seen from the front
// (the game culls counter-clockwise triangles), which in these left-handed axes means the
// cross product (b - a) x (c - a) points out of the front side.
class Mesh {
 public:
  // Index of the new vertex; throws once the mesh would pass 65535 vertices.
  uint16_t Add(const Vertex& v);
  // A triangle of existing vertices, turned so that its front faces along `facing`.
  void Triangle(uint16_t a, uint16_t b, uint16_t c, Vec3 facing);
  // A flat face of 3 or more coplanar corners in order round the edge (either way round), as a
  // fan with its own vertices: one normal, one colour, and the uv given per corner.
  void Polygon(const std::vector<Vec3>& corners, const std::vector<std::pair<float, float>>& uv, Vec3 normal,
               uint32_t colour);

  std::vector<Vertex> vertices;
  std::vector<uint16_t> indices;
};

// The file's bytes; throws std::runtime_error if the counts do not fit 16 bits or an index
// points past the vertices.
std::vector<uint8_t> WriteSx(const Mesh& mesh);

}  // namespace vlscene
