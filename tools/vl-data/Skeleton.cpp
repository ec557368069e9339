/*
 * Builds minimal placeholder bytes for a manifest entry from its format kind. MakeSkeleton
 * dispatches on Kind and Param to small generators that write either CRLF text in the game's line
 * formats or binary BMP and mesh data. Meshes are built by appending quads with Face into shared
 * vertex and index vectors, then serialising them behind a 256-byte header. Motion skeletons need
 * the whole manifest, because their part count comes from the figure entry with the same stem.
 */
#include "Skeleton.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "Formats.h"
#include "platform/image/Bmp.h"

namespace vldata {
namespace {

// Every text line ends in CRLF, which SplitLines strips again when the files are checked.
const char kCrlf[] = "\r\n";

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// Each line, including the last, gets its own CRLF.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) out += l + kCrlf;
  return out;
}

std::vector<uint8_t> Bmp(const std::string& param) {
  int w = 0, h = 0, bits = 0;
  // Only positive sizes with 24 or 32 bits pass; "256x256:32" gives w 256, h 256, bits 32, while
  // "256x256" fails because sscanf fills just two fields.
  if (std::sscanf(param.c_str(), "%dx%d:%d", &w, &h, &bits) != 3 || w <= 0 || h <= 0 || (bits != 24 && bits != 32))
    throw std::runtime_error("bmp skeleton needs WxH:24 or WxH:32, got '" + param + "'");
  // Opaque pictures get a dark slate, sheets with alpha stay fully transparent.
  plat::image::Image img{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, bits == 24 ? 0xFF1C2230u : 0u)};
  return bits == 24 ? plat::image::WriteBmp24(img) : plat::image::WriteBmp32(img);
}

std::vector<uint8_t> Spr(int parts) {
  // Part 0 is the root; every other part hangs from it. 16x16 cells, no hit quads.
  std::string s = std::to_string(parts) + kCrlf + "0" + kCrlf;
  for (int i = 0; i < parts; ++i) {
    // The parent index is -1 for part 0 and 0 for every other part, so all parts hang directly
    // from the root.
    s += "part" + std::to_string(i) + kCrlf + std::to_string(i == 0 ? -1 : 0) + kCrlf;
    for (int v : {0, 0, 16, 16, 0, 0, 0, 0, 0, 0, 0, 0, 8, 8, 0, 0, 0, 0}) s += std::to_string(v) + kCrlf;
  }
  return Text(s);
}

// firstRow only numbers the row names: rows 3, first 5 writes row5, row6 and row7.
std::vector<uint8_t> Mot(int rows, int parts, int firstRow) {
  // Every row holds every part at angle 0, speed 8, the shortest way round.
  std::string s = std::string("motion") + kCrlf + std::to_string(rows) + kCrlf;
  for (int r = 0; r < rows; ++r) {
    // Each row gives its part count and name, then six lines per part.
    s += std::to_string(parts) + kCrlf + "row" + std::to_string(firstRow + r) + kCrlf;
    for (int p = 0; p < parts; ++p) s += Lines({"part" + std::to_string(p), "0", "0", "0", "8", "0"});
  }
  return Text(s);
}

// The vertex is copied byte for byte into the mesh file, so its field order and the 40-byte size
// checked below are part of the file format.
struct Vertex {
  float pos[3], normal[3];
  uint32_t diffuse, specular;
  float uv[2];
};
static_assert(sizeof(Vertex) == 40);

std::vector<uint8_t> Mesh(const std::vector<Vertex>& v, const std::vector<uint16_t>& idx) {
  // The header is 256 zero bytes with a 16-byte tag, then the vertex count at offset 16 and the
  // index count at 18 as 16-bit values in host byte order; vertices and then indices follow from
  // offset 256.
  std::vector<uint8_t> out(256, 0);
  std::memcpy(out.data(), "Simplified_X00  ", 16);
  const uint16_t nv = static_cast<uint16_t>(v.size()), ni = static_cast<uint16_t>(idx.size());
  std::memcpy(out.data() + 16, &nv, 2);
  std::memcpy(out.data() + 18, &ni, 2);
  const auto* vb = reinterpret_cast<const uint8_t*>(v.data());
  out.insert(out.end(), vb, vb + v.size() * sizeof(Vertex));
  const auto* ib = reinterpret_cast<const uint8_t*>(idx.data());
  out.insert(out.end(), ib, ib + idx.size() * 2);
  return out;
}

// A quad per face: corners a, b, c, d clockwise as seen from outside (front faces are clockwise).
void Face(std::vector<Vertex>& v, std::vector<uint16_t>& idx, const float (&n)[3], const float (&a)[3],
          const float (&b)[3], const float (&c)[3], const float (&d)[3]) {
  // base is the index of the quad's first vertex, so the indices 0,1,2 and 0,2,3 below form
  // triangles a-b-c and a-c-d with the same winding as the corners.
  const uint16_t base = static_cast<uint16_t>(v.size());
  const float* corners[4] = {a, b, c, d};
  // a gets (0,0), b (1,0), c (1,1) and d (0,1), so the texture covers the whole face.
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    Vertex vx{};
    std::memcpy(vx.pos, corners[k], sizeof vx.pos);
    std::memcpy(vx.normal, n, sizeof vx.normal);
    vx.diffuse = 0xFFFFFFFFu;
    vx.specular = 0;
    vx.uv[0] = uv[k][0];
    vx.uv[1] = uv[k][1];
    v.push_back(vx);
  }
  for (uint16_t i : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(base + i));
}

std::vector<uint8_t> Plane() {
  // A unit plane at y 0 facing up (+y), seen from above: x right, z away.
  std::vector<Vertex> v;
  std::vector<uint16_t> idx;
  // One quad gives the plane four vertices and six indices.
  Face(v, idx, {0, 1, 0}, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f});
  return Mesh(v, idx);
}

std::vector<uint8_t> Cube() {
  // A unit cube centred on the origin (left-handed: x right, y up, z into the screen).
  std::vector<Vertex> v;
  std::vector<uint16_t> idx;
  // h is half the unit edge; each face has its own four vertices carrying its normal, so the cube
  // has 24 vertices and 36 indices.
  const float h = 0.5f;
  Face(v, idx, {0, 0, -1}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {-h, -h, -h});  // front (facing -z)
  Face(v, idx, {0, 0, 1}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {h, -h, h});      // back
  Face(v, idx, {-1, 0, 0}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-h, -h, h});  // left
  Face(v, idx, {1, 0, 0}, {h, h, -h}, {h, h, h}, {h, -h, h}, {h, -h, -h});      // right
  Face(v, idx, {0, 1, 0}, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h});      // top
  Face(v, idx, {0, -1, 0}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});  // bottom
  return Mesh(v, idx);
}

std::vector<uint8_t> Script(const ManifestEntry& e) {
  std::string s = "// " + e.entry + ": no commands yet" + kCrlf;
  // Scripts run by an owner end themselves, so demos and the tutorial move on.
  if (e.Param() == "owner") s += std::string("0, 60, 0, Kill, 0") + kCrlf;
  return Text(s);
}

std::vector<uint8_t> Paths() {
  std::string s = std::string("// 100 marker positions (x, y)") + kCrlf;
  for (int i = 0; i < 100; ++i) {
    // a goes once round the circle in 100 steps: i 0 gives (520, 240), i 25 gives (320, 390).
    const double a = i * 2.0 * 3.14159265358979 / 100.0;
    s += std::to_string(320 + static_cast<int>(std::lround(200 * std::cos(a)))) + ", " +
         std::to_string(240 + static_cast<int>(std::lround(150 * std::sin(a)))) + kCrlf;
  }
  s += std::string("// 8 points: height in pixels, hold count") + kCrlf;
  // Heights run from 120 to 344 in steps of 32, each with a hold count of 10.
  for (int i = 0; i < 8; ++i) s += std::to_string(120 + 32 * i) + ", " + std::to_string(10) + kCrlf;
  s += std::string("// 256 hop points of the boss's drones") + kCrlf;
  // Stepping by 97 and 61 modulo the ranges scatters the points, x within 360..599 and y within
  // 60..419; i 1 gives (457, 121).
  for (int i = 0; i < 256; ++i)
    s += std::to_string(360 + (i * 97) % 240) + ", " + std::to_string(60 + (i * 61) % 360) + kCrlf;
  return Text(s);
}

std::vector<uint8_t> StageMap() {
  std::string s = Lines({"0", "90"});
  for (const char* v : {"1", "1", "1", "0", "0", "0", "0.3", "0.3", "0.3", "0", "-1", "1"}) s += std::string(v) + kCrlf;
  s += Lines({"0", "0", "1"});                                      // no materials, no elements, one key
  s += Lines({"0", "0", "0", "-5", "0", "0", "0", "1", "0"});        // camera at rest
  return Text(s);
}

int ForFigure(const ManifestEntry& mot, const std::vector<ManifestEntry>& all) {
  // The stem drops everything from the last dot, so "hero.mot" looks for "hero.spr" in the same
  // archive; a name with no dot keeps its full name as stem.
  const std::string stem = mot.entry.substr(0, mot.entry.rfind('.'));
  for (const auto& e : all)
    if (e.archive == mot.archive && e.entry == stem + ".spr" && e.Kind() == "spr") return std::stoi(e.Param());
  throw std::runtime_error(mot.entry + ": no figure " + stem + ".spr in the manifest");
}

}  // namespace

std::vector<uint8_t> MakeSkeleton(const ManifestEntry& e, const std::vector<ManifestEntry>& all) {
  const std::string kind = e.Kind(), param = e.Param();
  if (kind == "bmp") return Bmp(param);
  if (kind == "spr") return Spr(std::stoi(param));
  if (kind == "mot") {
    int first = 0, last = -1;
    if (std::sscanf(param.c_str(), "%d-%d", &first, &last) != 2 || last < first)
      throw std::runtime_error(e.entry + ": motion rows must read FIRST-LAST");
    // "mot:0-12" gives 13 rows numbered from 0, each listing all parts of the matching figure.
    return Mot(last - first + 1, ForFigure(e, all), first);
  }
  // Any sx parameter other than "plane" gives the cube.
  if (kind == "sx") return param == "plane" ? Plane() : Cube();
  if (kind == "script") return Script(e);
  if (kind == "wave") return Text("// " + e.entry + ": the boss alone" + kCrlf + "0, 600, s1boss, 480, 240" + kCrlf);
  if (kind == "names") return {};
  if (kind == "texturelist") return Text(std::string("maptex0.bmp") + kCrlf);
  if (kind == "meshlist") {
    std::string s = std::string("// name, mesh, texture, lighting, render mode") + kCrlf;
    // Writes 61 mesh lines, mesh0 through mesh60, all using unit.sx and texture 0.
    for (int i = 0; i <= 60; ++i) s += "mesh" + std::to_string(i) + ", unit.sx, 0, 0, 0" + kCrlf;
    return Text(s);
  }
  if (kind == "billboardlist") return Text(std::string("// name, x, y, w, h, texture, render mode") + kCrlf);
  if (kind == "effectlist") {
    std::string s = std::string("// name, texture, flag, value, parameter count, parameters") + kCrlf;
    // Writes 40 set-piece lines, piece512 through piece551, each on texture 0.
    for (int t = 512; t <= 551; ++t) s += "piece" + std::to_string(t) + ", 0, 0, 0, 0" + kCrlf;
    return Text(s);
  }
  if (kind == "stg") return StageMap();
  if (kind == "paths") return Paths();
  // Every kind not handled above throws, naming the entry and its full format.
  throw std::runtime_error(e.entry + ": no skeleton for format '" + e.format + "'");
}

}  // namespace vldata
