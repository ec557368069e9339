/*
 * Checks the vlscene mesh writer and stage map compiler against independent readers and expected
 * outputs. Read decodes WriteSx output using only the file layout (header, 40-byte vertices,
 * 16-bit indices) and stops at the first inconsistency, and FacingAway compares each triangle's
 * winding with its stored normals. The stage map tests split CompileStageMap output on CRLF and
 * compare it value by value. Other tests cover include files supplied through a reader callback,
 * and error messages that must name the offending line.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "Meshes.h"
#include "StageMap.h"
#include "SxWriter.h"

namespace {

// A reader of our own, written from the file layout alone: header, 40-byte vertices, indices.
struct ReadBack {
  // An empty error means the whole file was read. Otherwise the other fields hold whatever was
  // read before the failure.
  std::string error;
  size_t vertices = 0, indices = 0;
  std::vector<float> pos, normal;  // 3 per vertex
  std::vector<uint16_t> index;
};

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  // The top byte is widened to uint32_t before the 24-bit shift, so a byte of 0x80 or more does
  // not overflow a signed int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
float F32(const std::vector<uint8_t>& b, size_t at) {
  const uint32_t bits = Le32(b, at);
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

ReadBack Read(const std::vector<uint8_t>& b) {
  ReadBack r;
  // Each early return uses the comma operator: it sets error, then returns r.
  if (b.size() < 256 || std::memcmp(b.data(), "Simplified_X00  ", 16) != 0) return r.error = "header", r;
  r.vertices = b[16] | b[17] << 8;
  r.indices = b[18] | b[19] << 8;
  // The size must be exact, so trailing bytes fail too. Three vertices and three indices need 256
  // + 120 + 6 = 382 bytes.
  if (b.size() != 256 + r.vertices * 40 + r.indices * 2) return r.error = "size", r;
  if (r.indices % 3) return r.error = "partial triangle", r;
  for (size_t v = 0; v < r.vertices; ++v)
    for (int k = 0; k < 3; ++k) {
      r.pos.push_back(F32(b, 256 + v * 40 + 4 * k));
      // The normal follows the position at byte 12 of each vertex; bytes 24 to 39 are not read.
      r.normal.push_back(F32(b, 256 + v * 40 + 12 + 4 * k));
      if (!std::isfinite(r.pos.back()) || !std::isfinite(r.normal.back())) return r.error = "not finite", r;
    }
  for (size_t i = 0; i < r.indices; ++i) {
    r.index.push_back(static_cast<uint16_t>(b[256 + r.vertices * 40 + 2 * i] | b[257 + r.vertices * 40 + 2 * i] << 8));
    // Stopping at the first bad index means index is always safe to use as an offset into pos and
    // normal afterwards.
    if (r.index.back() >= r.vertices) return r.error = "index " + std::to_string(i) + " past the vertices", r;
  }
  return r;
}

// How many triangles face away from the normals stored at their corners (front faces are
// clockwise from the front: the cross product of the edges points out of the front).
int FacingAway(const ReadBack& r) {
  // The face normal is the cross product of the two edges from the first corner, and it is dotted
  // with the sum of the three corner normals. Only a negative total counts, so a degenerate
  // triangle with a zero cross product never counts as facing away.
  int away = 0;
  for (size_t t = 0; t < r.index.size(); t += 3) {
    const float* a = &r.pos[3 * r.index[t]];
    const float* b = &r.pos[3 * r.index[t + 1]];
    const float* c = &r.pos[3 * r.index[t + 2]];
    const float e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    float dot = 0;
    for (int k = 0; k < 3; ++k)
      for (int corner = 0; corner < 3; ++corner) dot += n[k] * r.normal[3 * r.index[t + corner] + k];
    if (dot < 0) ++away;
  }
  return away;
}

TEST(SceneMeshes, EveryRecipeReadsBackWithItsCountsAndValidIndices) {
  for (const auto& [name, recipe] : vlscene::MeshRecipes()) {
    const vlscene::Mesh mesh = recipe();
    const ReadBack r = Read(vlscene::WriteSx(mesh));
    ASSERT_EQ(r.error, "") << name;
    EXPECT_EQ(r.vertices, mesh.vertices.size()) << name;
    EXPECT_EQ(r.indices, mesh.indices.size()) << name;
    EXPECT_GT(r.indices, 0u) << name;
    // Exact float equality holds only if the writer stores positions unchanged.
    EXPECT_EQ(r.pos[0], mesh.vertices[0].pos.x) << name;
  }
}

TEST(SceneMeshes, FixedMeshesFaceTheWayTheirNormalsSay) {
  for (const char* name : {"sea.sx", "Undersea.sx", "Undersea2.sx", "cube.sx", "cloud.sx", "Missile.sx", "battleship.sx",
                           "shutter.sx", "block.sx", "floorslope.sx", "ceilingslope.sx", "elevator.sx"}) {
    const ReadBack r = Read(vlscene::WriteSx(vlscene::MeshRecipes().at(name)()));
    ASSERT_EQ(r.error, "") << name;
    EXPECT_EQ(FacingAway(r), 0) << name;
  }
  // The sea planes face up, toward a camera above them.
  const ReadBack sea = Read(vlscene::WriteSx(vlscene::MeshRecipes().at("sea.sx")()));
  // The y component of every normal must exceed 0.99, so each normal is nearly straight up.
  for (size_t v = 0; v < sea.vertices; ++v) EXPECT_GT(sea.normal[3 * v + 1], 0.99f);
}

TEST(SceneMeshes, DawnCloudsLandInTheSkyWhereTheirObjectPlacesThem) {
  // The object's placement: scale (100, 150, 20), a turn of 3176/4096 about x (rows (1,0,0),
  // (0,c,s), (0,-s,c) applied to row vectors), then (0, -150, 800).
  const ReadBack r = Read(vlscene::WriteSx(vlscene::MeshRecipes().at("cloud.sx")()));
  ASSERT_EQ(r.error, "");
  // A turn of 3176/4096 equals 3176 × π / 2048 radians.
  const double a = 3176 * 3.14159265358979 / 2048, c = std::cos(a), s = std::sin(a);
  size_t above = 0;
  for (size_t v = 0; v < r.vertices; ++v) {
    const double x = r.pos[3 * v] * 100, y = r.pos[3 * v + 1] * 150, z = r.pos[3 * v + 2] * 20;
    // Row vector (x, y, z) times the rotation rows gives y' = y·c − z·s and z' = y·s + z·c, then
    // the translation (0, −150, 800) is added.
    const double wy = y * c - z * s - 150, wz = y * s + z * c + 800;
    EXPECT_GT(wz, 150) << "vertex " << v << " at x " << x;  // far in front of the camera
    if (wy > 0) ++above;
  }
  // Integer division sets the threshold: with 100 vertices, more than 75 must be above the
  // horizon.
  EXPECT_GT(above, r.vertices * 3 / 4);  // mostly above the horizon
}

TEST(SceneMeshes, WriterRefusesWhatTheGameCouldNotRead) {
  vlscene::Mesh bad;
  // Three vertices make index 3 one past the end, and the pair {0, 1} leaves a partial triangle;
  // WriteSx throws for both.
  for (int i = 0; i < 3; ++i) bad.Add({});
  bad.indices = {0, 1, 3};
  EXPECT_THROW(vlscene::WriteSx(bad), std::runtime_error);
  bad.indices = {0, 1};
  EXPECT_THROW(vlscene::WriteSx(bad), std::runtime_error);
  vlscene::Mesh big;
  // 65535 vertices is the most Add accepts; the next one throws.
  for (int i = 0; i < 65535; ++i) big.Add({});
  EXPECT_THROW(big.Add({}), std::runtime_error);
}

std::vector<std::string> Values(const std::string& stg) {
  std::vector<std::string> out;
  size_t at = 0;
  // Splits on CRLF; any text after the last CRLF is dropped.
  for (size_t end; (end = stg.find("\r\n", at)) != std::string::npos; at = end + 2) out.push_back(stg.substr(at, end - at));
  return out;
}

TEST(SceneStageMaps, CompilesToOneValuePerLineWithMaterialGapsFilled) {
  const std::string src =
      "fov 75  # comment\n"
      "light 1 1 1  0 0 0  0.5 0.5 0.5  0 -1 0.0001\n"
      "material 1  0.5 0 1 0 10 0.002 0\n"
      "element 0 10 -1 300 camera at 1 2 3 turn 0 1024 0 scale 2 2 2 params 7 8.5\n"
      "key 0 at 0 0 0 turn 0 0 0 speed 0.05\n"
      "key 100 at 1 0 0 turn 0 0 0 speed 0.05 smooth\n";
  // Material 1 alone produces a count of 2, with slot 0 filled as 1 1 1 0 10 0 0. The element's
  // "camera" word becomes 1 and its two params follow their count; each key is time, position,
  // turn, speed, and a smooth flag of 0 or 1.
  const std::vector<std::string> expect = {
      "0", "75", "1", "1", "1", "0", "0", "0", "0.5", "0.5", "0.5", "0", "-1", "0.0001",  // header, light
      "2", "1", "1", "1", "0", "10", "0", "0", "0.5", "0", "1", "0", "10", "0.002", "0",   // two materials
      "1", "0", "10", "-1", "300", "1", "1", "2", "3", "0", "1024", "0", "2", "2", "2", "2", "7", "8.5",
      "2", "0", "0", "0", "0", "0", "0", "0", "0.05", "0", "100", "1", "0", "0", "0", "0", "0", "0.05", "1"};
  EXPECT_EQ(Values(vlscene::CompileStageMap(src)), expect);
}

TEST(SceneStageMaps, RepeatsShiftCopiesAndAutomaticSpeedsArriveOnTime) {
  const std::string src =
      "light 1 1 1 0 0 0 0 0 0 0 -1 0\n"
      "element 7 100 500 -1 at 10 -1 14 turn 0 0 0 scale 1 1 1\n"
      "repeat 2 step 45 0 0.5 time 4500\n"
      "key 0 at 0 0 0 turn 0 0 0 speed 0.05\n"
      "key 10000 at 100 0 0 turn 0 0 0 speed auto\n"    // the same rate: 0.05
      "key 20000 at 300 0 0 turn 0 0 0 speed auto\n";   // twice the rate: blends 0.05 into 0.15
  const std::vector<std::string> v = Values(vlscene::CompileStageMap(src));
  // Header (2), light (12), no materials (1), then three elements of 15 values.
  ASSERT_EQ(v[15], "3");
  // Offsets: values 0 to 14 are header, light and the material count, 15 is the element count, and
  // elements of 15 values start at 16, so the third starts at 46.
  const std::vector<std::string> third(v.begin() + 16 + 30, v.begin() + 16 + 45);
  // The second copy is shifted by twice the repeat: times 100 + 2×4500 = 9100 and 500 + 9000 =
  // 9500, x 10 + 90 = 100, z 14 + 1 = 15.
  const std::vector<std::string> expect = {"7", "9100", "9500", "-1", "0", "100", "-1", "15",
                                           "0", "0", "0", "1", "1", "1", "0"};
  EXPECT_EQ(third, expect);
  // The key count follows the three elements at 16 + 45 = 61, and keys of 9 values start at 62
  // with speed at offset 7.
  ASSERT_EQ(v[61], "3");
  EXPECT_EQ(v[62 + 7], "0.05");
  EXPECT_EQ(v[62 + 9 + 7], "0.05");
  // The expected speeds fit an automatic speed of twice the needed average rate minus the previous
  // speed: 2 × 0.05 − 0.05 = 0.05, then 2 × 0.1 − 0.05 = 0.15.
  EXPECT_EQ(v[62 + 18 + 7], "0.15");
}

TEST(SceneStageMaps, IncludedSourcesCompileInPlace) {
  const vlscene::IncludeReader files = [](const std::string& name) -> std::string {
    if (name == "base.map") return "fov 45\nlight 1 1 1 0 0 0 0 0 0 0 -1 0\nkey 0 at 0 0 0 turn 0 0 0 speed 1\n";
    if (name == "broken.map") return "fov 45\nfov\n";
    throw std::runtime_error("cannot read " + name);
  };
  const std::string plain = vlscene::CompileStageMap("fov 45\nlight 1 1 1 0 0 0 0 0 0 0 -1 0\n"
                                                     "key 0 at 0 0 0 turn 0 0 0 speed 1\n");
  // An included source must compile to exactly the same output as the same text written inline.
  EXPECT_EQ(vlscene::CompileStageMap("include base.map\n", files), plain);
  try {
    vlscene::CompileStageMap("include broken.map\n", files);
    ADD_FAILURE() << "compiled";
  } catch (const std::runtime_error& e) {
    // Errors inside an included source name that source and its own line number.
    EXPECT_NE(std::string(e.what()).find("broken.map: line 2"), std::string::npos) << e.what();
  }
  // Without a reader, any include throws, and an exception from the reader surfaces as
  // runtime_error.
  EXPECT_THROW(vlscene::CompileStageMap("include base.map\n"), std::runtime_error);  // no reader
  EXPECT_THROW(vlscene::CompileStageMap("include missing.map\n", files), std::runtime_error);
}

TEST(SceneStageMaps, MistakesNameTheirLine) {
  const std::string light = "light 1 1 1 0 0 0 0 0 0 0 -1 0\n";
  const struct {
    const char* name;
    std::string src;
    const char* says;
  } cases[] = {
      {"first key after time 1", light + "key 5 at 0 0 0 turn 0 0 0 speed 1\n", "line 2"},
      {"keys out of order", light + "key 0 at 0 0 0 turn 0 0 0 speed 1\nkey 50 at 0 0 0 turn 0 0 0 speed 1\n"
                                    "key 20 at 0 0 0 turn 0 0 0 speed 1\n", "line 4"},
      {"unknown record", light + "camera 0\n", "line 2"},
      {"angle not whole", light + "key 0 at 0 0 0 turn 0.5 0 0 speed 1\n", "line 2"},
      {"trailing word", light + "key 0 at 0 0 0 turn 0 0 0 speed 1 smooth extra\n", "line 2"},
      {"no light", "key 0 at 0 0 0 turn 0 0 0 speed 1\n", "no light"},
      {"no key", light, "no camera key"},
      {"repeat with nothing above", light + "repeat 2 step 1 0 0\n", "line 2"},
      {"automatic first speed", light + "key 0 at 0 0 0 turn 0 0 0 speed auto\n", "line 2"},
      {"automatic speed below 0", light + "key 0 at 0 0 0 turn 0 0 0 speed 9\n"
                                          "key 100 at 1 0 0 turn 0 0 0 speed auto\n", "line 3"},
  };
  for (const auto& c : cases) {
    try {
      vlscene::CompileStageMap(c.src);
      ADD_FAILURE() << c.name << ": compiled";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

}  // namespace
