/*
 * Keeps a mesh under the 16-bit index limit while it is built and writes it as bytes. Add appends
 * a vertex, Triangle picks a winding from a facing direction, and Polygon fans a face of unshared
 * corners through both. WriteSx checks counts and indices, then writes the signature, the counts,
 * zero padding to 256 bytes, the vertices and the indices, all little-endian.
 */
#include "SxWriter.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace vlscene {

Vec3 Normalise(Vec3 v) {
  const float len = std::sqrt(Dot(v, v));
  // A zero vector falls back to straight up.
  return len > 0 ? v * (1.0f / len) : Vec3{0, 1, 0};
}

uint16_t Mesh::Add(const Vertex& v) {
  if (vertices.size() >= 65535) throw std::runtime_error("mesh has more than 65535 vertices");
  vertices.push_back(v);
  return static_cast<uint16_t>(vertices.size() - 1);
}

void Mesh::Triangle(uint16_t a, uint16_t b, uint16_t c, Vec3 facing) {
  const Vec3 pa = vertices.at(a).pos, pb = vertices.at(b).pos, pc = vertices.at(c).pos;
  // A zero cross product, from a flat triangle or a facing lying in its plane, keeps the given
  // order.
  if (Dot(Cross(pb - pa, pc - pa), facing) < 0) std::swap(b, c);
  indices.insert(indices.end(), {a, b, c});
}

void Mesh::Polygon(const std::vector<Vec3>& corners, const std::vector<std::pair<float, float>>& uv, Vec3 normal,
                   uint32_t colour) {
  if (corners.size() < 3 || uv.size() != corners.size()) throw std::runtime_error("polygon needs 3+ corners with uv");
  normal = Normalise(normal);
  std::vector<uint16_t> ids;
  for (size_t i = 0; i < corners.size(); ++i) {
    Vertex v;
    v.pos = corners[i];
    v.normal = normal;
    v.diffuse = colour;
    v.u = uv[i].first;
    v.v = uv[i].second;
    ids.push_back(Add(v));
  }
  // A fan from corner 0: five corners give triangles (0,1,2), (0,2,3), (0,3,4).
  for (size_t i = 1; i + 1 < ids.size(); ++i) Triangle(ids[0], ids[i], ids[i + 1], normal);
}

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 0; s < 32; s += 8) out.push_back(static_cast<uint8_t>(v >> s));
}
void PutF(std::vector<uint8_t>& out, float f) {
  uint32_t bits;
  // The raw float bits, written low byte first like every other value.
  std::memcpy(&bits, &f, 4);
  Put32(out, bits);
}

}  // namespace

std::vector<uint8_t> WriteSx(const Mesh& mesh) {
  const size_t nv = mesh.vertices.size(), ni = mesh.indices.size();
  if (nv > 65535 || ni > 65535) throw std::runtime_error("mesh passes 65535 vertices or indices");
  if (ni % 3) throw std::runtime_error("index count is not a multiple of 3");
  for (uint16_t i : mesh.indices)
    if (i >= nv) throw std::runtime_error("index points past the vertices");

  std::vector<uint8_t> out(16);
  std::memcpy(out.data(), "Simplified_X00  ", 16);
  Put16(out, static_cast<uint16_t>(nv));
  Put16(out, static_cast<uint16_t>(ni));
  // The counts fill bytes 16 to 19; the bytes from there up to 256 are left zero.
  out.resize(256, 0);  // the format code and vertex size belong to the other signature; the rest is reserved
  for (const Vertex& v : mesh.vertices) {
    for (float f : {v.pos.x, v.pos.y, v.pos.z, v.normal.x, v.normal.y, v.normal.z}) PutF(out, f);
    Put32(out, v.diffuse);
    Put32(out, v.specular);
    PutF(out, v.u);
    PutF(out, v.v);
  }
  for (uint16_t i : mesh.indices) Put16(out, i);
  return out;
}

}  // namespace vlscene
