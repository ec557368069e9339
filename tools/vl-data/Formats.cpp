/*
 * Validates game data files held as byte views: bitmaps, sprite rigs, motions, Simplified_X
 * meshes, command scripts, wave tables, the scenery lists, stage maps, path tables, WAV and Ogg
 * audio. It also splits the stage-1 archive into its images and trailing tables. Each check
 * returns an empty string on success, or the first problem found, usually prefixed by LineErr with
 * a 1-based line number. Line formats go through SplitLines and then either LineReader, which
 * takes one value per line in a fixed order, or DataLines plus CommaFields for comma records.
 * VL_TRY stops at the first failing step. The list checks fetch other archive entries through an
 * EntryLookup, and ReadMapCatalogue's row counts let CheckStageMap bound element types.
 */
#include "Formats.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "Text.h"
#include "platform/image/Bmp.h"

namespace vldata {
namespace {

// Little-endian read with no bounds check: callers must already know that at + 3 is inside b. For
// example, bytes 36 00 00 00 give 54.
uint32_t U32(View b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
// Little-endian 16-bit read; the caller must guarantee that at + 1 is in range.
uint16_t U16(View b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

std::string LineErr(size_t index, const std::string& what) {
  return "line " + std::to_string(index + 1) + ": " + what;
}

// Non-comment lines with their original indices.
std::vector<std::pair<size_t, std::string>> DataLines(const std::vector<std::string>& lines) {
  // Keeps each line's index in the file so that errors on comma records point at the real line,
  // not at the record's position among data lines.
  std::vector<std::pair<size_t, std::string>> out;
  for (size_t i = 0; i < lines.size(); ++i)
    if (!IsComment(lines[i])) out.emplace_back(i, lines[i]);
  return out;
}

// Integer fields at the given positions must parse.
std::string NeedInts(const std::vector<std::string>& f, std::initializer_list<size_t> at, size_t line) {
  for (size_t i : at) {
    if (i >= f.size()) return LineErr(line, "missing field " + std::to_string(i));
    if (!ParseInt(f[i])) return LineErr(line, "field " + std::to_string(i) + " is not an integer: '" + f[i] + "'");
  }
  return {};
}

// One-value-per-line reader for .spr/.mot/.stg.
class LineReader {
 public:
  // Reads strictly forward with no way back. Index() is the number of lines consumed, so Index() -
  // 1 is the line just read.
  explicit LineReader(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  size_t Index() const { return i_; }
  bool Next(std::string& out) {
    if (i_ >= lines_.size()) return false;
    out = lines_[i_++];
    return true;
  }
  // At end of file the message has no line number, since there is no line to point at. On failure
  // v is left unchanged.
  std::string Int(long long& v, const char* what) {
    std::string s;
    if (!Next(s)) return std::string("file ends before ") + what;
    auto p = ParseInt(s);
    if (!p) return LineErr(i_ - 1, std::string(what) + " is not an integer: '" + s + "'");
    v = *p;
    return {};
  }
  // Same contract as Int, but parses with ParseFloat.
  std::string Float(double& v, const char* what) {
    std::string s;
    if (!Next(s)) return std::string("file ends before ") + what;
    auto p = ParseFloat(s);
    if (!p) return LineErr(i_ - 1, std::string(what) + " is not a number: '" + s + "'");
    v = *p;
    return {};
  }

 private:
  std::vector<std::string> lines_;
  size_t i_ = 0;
};

// Evaluates expr once and returns its error from the enclosing function. The do/while(0) wrapper
// lets it stand as the single body of a for or if, as the loops below use it.
#define VL_TRY(expr)                  \
  do {                                \
    std::string err_ = (expr);        \
    if (!err_.empty()) return err_;   \
  } while (0)

}  // namespace

// A name counts if it is in the fixed set or starts with "Spr" (rfind at position 0 is a prefix
// test). So "SprMove" matches and "MySpr" does not.
bool IsOwnerCommand(const std::string& name) {
  static const std::set<std::string> owner = {"Kill", "TKeyBoard_Imput", "TTutorial_MakeCursor", "NightVisionFade",
                                              "NightVisionWhite", "MakeSprite"};
  return owner.count(name) || name.rfind("Spr", 0) == 0;
}

// Beyond the shared header read, this requires a 40-byte info header (the field at 14) and
// compression 0 (the field at 30). Pixels must start right after the headers: 14 + 40 = 54, or 54
// + 256 * 4 palette bytes = 1078 for 8-bit. The size field at offset 2 must equal the byte count.
std::string CheckBmp(View b, const std::string& param) {
  plat::image::BmpHeader h;
  std::string err;
  if (!plat::image::ReadBmpHeader(b, h, &err)) return err;
  if (h.pixelOffset != (h.bitsPerPixel == 8 ? 1078u : 54u) || U32(b, 14) != 40 || U32(b, 30) != 0)
    return "not a plain 40-byte-header BI_RGB file with the pixels right after it";
  if (U32(b, 2) != b.size()) return "file size field does not match the file";
  int w = 0, hgt = 0, bits = 0;
  // param of the form "WxH:bits", such as "256x256:32", adds exact size and depth checks. Any
  // other param, including "", skips them because sscanf must fill all three values.
  if (std::sscanf(param.c_str(), "%dx%d:%d", &w, &hgt, &bits) == 3) {
    if (h.width != w || h.height != hgt) {
      return "size " + std::to_string(h.width) + "x" + std::to_string(h.height) + ", expected " + std::to_string(w) +
             "x" + std::to_string(hgt);
    }
    if (h.bitsPerPixel != bits)
      return std::to_string(h.bitsPerPixel) + " bits per pixel, expected " + std::to_string(bits);
  }
  return {};
}

// Layout: a part count, one skipped line, then per part a name line and 19 integers. A negative
// parts accepts any count in 1..49. partsOut is written only on success.
std::string CheckSpr(View b, int parts, int* partsOut) {
  LineReader r(SplitLines(b));
  long long n = 0;
  VL_TRY(r.Int(n, "the part count"));
  if (n < 1 || n > 49) return "part count " + std::to_string(n) + " outside 1..49";
  if (parts >= 0 && n != parts) return "part count " + std::to_string(n) + ", expected " + std::to_string(parts);
  std::string skip;
  if (!r.Next(skip)) return "file ends before line 1";
  std::vector<long long> parent(static_cast<size_t>(n));
  for (long long i = 0; i < n; ++i) {
    std::string name;
    if (!r.Next(name) || Trim(name).empty()) return "part " + std::to_string(i) + ": missing name";
    long long v[19];
    static const char* what[19] = {"parent", "x1", "y1", "x2", "y2", "c1x", "c1y", "c2x", "c2y", "c3x",
                                   "c3y", "c4x", "c4y", "pivot x", "pivot y", "offset x", "offset y", "angle",
                                   "depth step"};
    for (int k = 0; k < 19; ++k) VL_TRY(r.Int(v[k], what[k]));
    // -1 marks a root. Direct self-parenting is caught here; longer loops are caught by the chain
    // walk below.
    if (v[0] < -1 || v[0] >= n || v[0] == i) return "part " + std::to_string(i) + ": bad parent " + std::to_string(v[0]);
    if (v[3] <= v[1] || v[4] <= v[2]) return "part " + std::to_string(i) + ": empty texture rectangle";
    parent[static_cast<size_t>(i)] = v[0];
  }
  // An acyclic chain reaches -1 within n steps, so taking more than n steps means a part repeats.
  // For n = 2 with 0→1 and 1→0, p cycles 0,1,0,… until steps reaches 3.
  for (long long i = 0; i < n; ++i) {  // parent chains must end at a root
    long long p = i;
    for (long long steps = 0; p >= 0; ++steps) {
      if (steps > n) return "part " + std::to_string(i) + ": parent links form a cycle";
      p = parent[static_cast<size_t>(p)];
    }
  }
  if (partsOut) *partsOut = static_cast<int>(n);
  return {};
}

// Layout: one skipped line, the motion count (which must equal rowCount exactly), then per motion
// a part count, a name line and p records. Each record is a name line plus five integers. A
// negative maxParts disables the upper bound.
std::string CheckMot(View b, int rowCount, int maxParts) {
  LineReader r(SplitLines(b));
  std::string skip;
  if (!r.Next(skip)) return "empty file";
  long long m = 0;
  VL_TRY(r.Int(m, "the motion count"));
  if (m != rowCount) return std::to_string(m) + " motions, expected " + std::to_string(rowCount);
  for (long long row = 0; row < m; ++row) {
    long long p = 0;
    VL_TRY(r.Int(p, "a motion's part count"));
    if (p < 0 || (maxParts >= 0 && p > maxParts))
      return "motion " + std::to_string(row) + ": " + std::to_string(p) + " parts, figure has " + std::to_string(maxParts);
    std::string name;
    if (!r.Next(name)) return "file ends before a motion name";
    for (long long k = 0; k < p; ++k) {
      if (!r.Next(name)) return "file ends inside motion " + std::to_string(row);
      long long v1, v2, angle, speed, mode;
      VL_TRY(r.Int(v1, "value 1"));
      VL_TRY(r.Int(v2, "value 2"));
      VL_TRY(r.Int(angle, "target angle"));
      VL_TRY(r.Int(speed, "speed"));
      VL_TRY(r.Int(mode, "mode"));
      // mode was read after speed, so Index() - 2 is the speed line and Index() - 1 the mode line.
      // Speed is tested first.
      if (speed <= 0) return LineErr(r.Index() - 2, "speed must be above 0 (it divides)");
      if (mode < -1 || mode > 1) return LineErr(r.Index() - 1, "mode must be -1, 0 or 1");
    }
  }
  return {};
}

// Layout: a 256-byte header starting with a 16-byte tag, the vertex count at 16 and the index
// count at 18. Then nv vertices of 40 bytes and ni 16-bit indices. For nv = 3 and ni = 3 the file
// needs 256 + 120 + 6 = 382 bytes.
std::string CheckSx(View b) {
  if (b.size() < 256) return "shorter than the 256-byte header";
  if (std::memcmp(b.data(), "Simplified_X00  ", 16) != 0) return "not a Simplified_X00 mesh";
  const size_t nv = U16(b, 16), ni = U16(b, 18);
  // This length check comes before any vertex or index read, so the U32/U16 reads below stay
  // inside b.
  if (b.size() < 256 + nv * 40 + ni * 2) return "vertex or index data cut off";
  if (ni % 3) return "index count is not a multiple of 3";
  if (ni == 0) return "no triangles";
  // Only the first six floats of each vertex (position and normal) are tested; its remaining 16
  // bytes are not examined.
  for (size_t v = 0; v < nv; ++v)
    for (size_t k = 0; k < 6; ++k) {  // position and normal
      const uint32_t bits = U32(b, 256 + v * 40 + 4 * k);
      float f;
      std::memcpy(&f, &bits, 4);
      if (!std::isfinite(f)) return "vertex " + std::to_string(v) + " has a position or normal that is not a number";
    }
  for (size_t i = 0; i < ni; ++i)
    if (U16(b, 256 + nv * 40 + 2 * i) >= nv) return "index " + std::to_string(i) + " points past the vertices";
  return {};
}

// Every non-comment line is a command record, so a blank one is an error rather than being
// skipped. Fields 0, 1, 2 and 4 must be integers and field 3 is the name.
std::string CheckScript(View b, bool stageScript) {
  const auto lines = SplitLines(b);
  std::vector<size_t> records;  // line indices of command records
  for (size_t i = 0; i < lines.size(); ++i)
    if (!IsComment(lines[i])) records.push_back(i);
  for (size_t r = 0; r < records.size(); ++r) {
    const size_t li = records[r];
    if (Trim(lines[li]).empty()) return LineErr(li, "blank line (it would be read as a command with empty numbers)");
    const auto f = CommaFields(lines[li]);
    // Requiring field 4 guarantees at least five fields, which makes the f[3] reads below in
    // range.
    VL_TRY(NeedInts(f, {0, 1, 2, 4}, li));
    const long long ref = *ParseInt(f[0]);
    // Field 0 is a relative record reference. A positive k passes only when k ≤ r, so r - k is a
    // valid record: at record 2, k = 2 passes and k = 3 fails. A negative k must land before
    // records.size().
    if (ref > 0 && static_cast<size_t>(ref) > r) return LineErr(li, "refers to a line above the first command");
    if (ref < 0 && r + static_cast<size_t>(-ref) >= records.size()) return LineErr(li, "refers past the last command");
    if (f[3].empty()) return LineErr(li, "empty command name");
    if (stageScript && IsOwnerCommand(f[3])) return LineErr(li, "'" + f[3] + "' needs an owner; stage scripts have none");
  }
  return {};
}

// Field 2 names the wave type. The map gives how many fields must follow it, so "s1zako5" needs at
// least 3 + 5 = 8 fields. References use the same bounds as scripts, counted in data rows.
std::string CheckWaveTable(View b) {
  static const std::map<std::string, size_t> fields = {{"warning", 4}, {"s1zako1", 4}, {"s1zako2", 3},
                                                       {"s1zako3", 3}, {"s1zako4", 2}, {"s1z4war", 3},
                                                       {"s1zako5", 5}, {"s1vup", 0},   {"s1vdown", 0},
                                                       {"s1boss", 2}};
  const auto rows = DataLines(SplitLines(b));
  if (rows.size() > 256) return "more than 256 rows";
  for (size_t r = 0; r < rows.size(); ++r) {
    const auto& [li, line] = rows[r];
    const auto f = CommaFields(line);
    VL_TRY(NeedInts(f, {0, 1}, li));
    if (f.size() < 3) return LineErr(li, "missing type");
    auto it = fields.find(f[2]);
    if (it == fields.end()) return LineErr(li, "unknown wave type '" + f[2] + "'");
    if (f.size() < 3 + it->second) return LineErr(li, "'" + f[2] + "' needs " + std::to_string(it->second) + " fields");
    const long long ref = *ParseInt(f[0]);
    if ((ref > 0 && static_cast<size_t>(ref) > r) || (ref < 0 && r + static_cast<size_t>(-ref) >= rows.size()))
      return LineErr(li, "reference outside the table");
  }
  return {};
}

// Each non-empty, non-comment trimmed line must name an archive entry that passes CheckBmp with no
// size expectation. countOut gets the number of names.
std::string CheckNameList(View b, const EntryLookup& lookup, int* countOut) {
  const auto lines = SplitLines(b);
  int count = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string name = Trim(lines[i]);
    if (name.empty() || IsComment(name)) continue;
    auto entry = lookup(name);
    if (!entry) return LineErr(i, "names '" + name + "', which is not in the archive");
    std::string err = CheckBmp(*entry, "");
    if (!err.empty()) return LineErr(i, name + ": " + err);
    ++count;
  }
  if (countOut) *countOut = count;
  return {};
}

// Needs at least 61 rows. Field 1 is the mesh name, field 2 the texture index (-1 passes) and
// field 4 the render mode. Because field 4 must parse, f[1] exists.
std::string CheckMeshList(View b, const EntryLookup& lookup, int textureCount) {
  const auto rows = DataLines(SplitLines(b));
  if (rows.size() < 61) return std::to_string(rows.size()) + " mesh types; the set pieces need types 0..60";
  std::set<std::string> checked;
  for (const auto& [li, line] : rows) {
    const auto f = CommaFields(line);
    VL_TRY(NeedInts(f, {2, 3, 4}, li));
    const long long tex = *ParseInt(f[2]), mode = *ParseInt(f[4]);
    if (tex < -1 || tex >= textureCount) return LineErr(li, "texture index outside the texture list");
    if (mode < 0 || mode > 5) return LineErr(li, "render mode outside 0..5");
    // insert().second is true only the first time a name appears, so each mesh is looked up and
    // parsed once however many rows share it.
    if (checked.insert(f[1]).second) {
      auto mesh = lookup(f[1]);
      if (!mesh) return LineErr(li, "mesh '" + f[1] + "' is not in the archive");
      std::string err = CheckSx(*mesh);
      if (!err.empty()) return LineErr(li, f[1] + ": " + err);
    }
  }
  return {};
}

// The texture index must be a real entry here, since -1 fails. The rectangle must fit the texture:
// with 256 wide, x = 200 and w = 64 give 264 > 256. A 0x0 entry from ReadMapCatalogue makes every
// rectangle fail.
std::string CheckBillboardList(View b, const std::vector<std::pair<int, int>>& textureSizes) {
  for (const auto& [li, line] : DataLines(SplitLines(b))) {
    const auto f = CommaFields(line);
    VL_TRY(NeedInts(f, {1, 2, 3, 4, 5, 6}, li));
    const long long x = *ParseInt(f[1]), y = *ParseInt(f[2]), w = *ParseInt(f[3]), h = *ParseInt(f[4]);
    const long long tex = *ParseInt(f[5]), mode = *ParseInt(f[6]);
    if (tex < 0 || tex >= static_cast<long long>(textureSizes.size()))
      return LineErr(li, "texture index outside the texture list");
    const auto [tw, th] = textureSizes[static_cast<size_t>(tex)];
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > tw || y + h > th)
      return LineErr(li, "picture rectangle outside its " + std::to_string(tw) + "x" + std::to_string(th) + " texture");
    if (mode < 0 || mode > 5) return LineErr(li, "render mode outside 0..5");
  }
  return {};
}

// Field 4 holds p parameter pairs starting at field 5, and only the second of each pair (field 6 +
// 2k) must be a number. For p = 2 the row needs 9 fields, with values in fields 6 and 8.
std::string CheckEffectList(View b, int textureCount) {
  const auto rows = DataLines(SplitLines(b));
  if (rows.size() < 40) return std::to_string(rows.size()) + " set-piece types; types 512..551 need 40 lines";
  for (const auto& [li, line] : rows) {
    const auto f = CommaFields(line);
    VL_TRY(NeedInts(f, {1, 4}, li));
    const long long tex = *ParseInt(f[1]), p = *ParseInt(f[4]);
    if (tex < -1 || tex >= textureCount) return LineErr(li, "texture index outside the texture list");
    if (p < 0 || f.size() < 5 + 2 * static_cast<size_t>(p)) return LineErr(li, "parameter pairs missing");
    for (long long k = 0; k < p; ++k)
      if (!ParseFloat(f[6 + 2 * k])) return LineErr(li, "parameter value is not a number");
  }
  return {};
}

// A missing list counts as 0 rows. rows counts every non-comment line, blank ones included.
MapCatalogue ReadMapCatalogue(const EntryLookup& lookup) {
  MapCatalogue c;
  auto rows = [&](const char* list) {
    auto bytes = lookup(list);
    return bytes ? static_cast<int>(DataLines(SplitLines(*bytes)).size()) : 0;
  };
  c.meshes = rows("meshlist.txt");
  c.billboards = rows("billboardlist.txt");
  c.pieces = rows("effectlist.txt");
  if (auto list = lookup("texturelist.txt")) {
    for (const auto& [li, line] : DataLines(SplitLines(*list))) {
      const std::string name = Trim(line);
      if (name.empty()) continue;
      plat::image::BmpHeader h{};
      auto bmp = lookup(name);
      // A texture that is missing or has an unreadable header still gets a 0x0 entry, so texture
      // indices keep lining up with the list's rows.
      if (!bmp || !plat::image::ReadBmpHeader(*bmp, h, nullptr)) h.width = h.height = 0;
      c.textures.emplace_back(h.width, h.height);
    }
  }
  return c;
}

// Reads in fixed order: one integer, the field of view, 12 light values, materials of 7 floats
// each, elements, then camera keys. With lists null, only the structure is checked.
std::string CheckStageMap(View b, const MapCatalogue* lists) {
  LineReader r(SplitLines(b));
  long long n = 0;
  double x = 0;
  VL_TRY(r.Int(n, "the first value"));
  VL_TRY(r.Float(x, "the field of view"));
  for (int i = 0; i < 12; ++i) VL_TRY(r.Float(x, "a light value"));
  long long m = 0;
  VL_TRY(r.Int(m, "the material count"));
  if (m < 0) return "negative material count";
  if (lists && m > lists->meshes)
    return LineErr(r.Index() - 1, std::to_string(m) + " material records for " + std::to_string(lists->meshes) +
                                      " mesh types");
  for (long long i = 0; i < m * 7; ++i) VL_TRY(r.Float(x, "a material value"));
  long long elements = 0;
  VL_TRY(r.Int(elements, "the element count"));
  if (elements < 0) return "negative element count";
  for (long long e = 0; e < elements; ++e) {
    long long v = 0;
    VL_TRY(r.Int(v, "an element's type"));
    if (lists) {
      // Types 0..255 are mesh types, 256..511 billboard types, 512 and up set pieces.
      const bool known = v >= 0 && (v < 256 ? v < lists->meshes : v < 512 ? v - 256 < lists->billboards
                                                                          : v - 512 < lists->pieces);
      if (!known)
        return LineErr(r.Index() - 1, "element " + std::to_string(e) + " has type " + std::to_string(v) +
                                          ", which no list holds (" + std::to_string(lists->meshes) + " meshes, " +
                                          std::to_string(lists->billboards) + " billboards, " +
                                          std::to_string(lists->pieces) + " set pieces)");
    }
    for (int k = 0; k < 4; ++k) VL_TRY(r.Int(v, "an element's times or flag"));
    for (int k = 0; k < 3; ++k) VL_TRY(r.Float(x, "an element position"));
    for (int k = 0; k < 3; ++k) VL_TRY(r.Int(v, "an element angle"));
    for (int k = 0; k < 3; ++k) VL_TRY(r.Float(x, "an element scale"));
    long long params = 0;
    VL_TRY(r.Int(params, "an element's parameter count"));
    if (params < 0) return "negative parameter count";
    for (long long k = 0; k < params; ++k) VL_TRY(r.Float(x, "an element parameter"));
  }
  long long keys = 0;
  VL_TRY(r.Int(keys, "the camera key count"));
  // At least one key is needed. The first key may not be later than time 1, and later keys may
  // repeat the previous time but not go back.
  if (keys < 1) return "no camera key";
  double last = 0;
  for (long long k = 0; k < keys; ++k) {
    double t = 0;
    VL_TRY(r.Float(t, "a camera key time"));
    if (k == 0 && t > 1) return "the first camera key must be at time 1 or before";
    if (k > 0 && t < last) return LineErr(r.Index() - 1, "camera key " + std::to_string(k) + " comes before the one above it");
    last = t;
    for (int i = 0; i < 3; ++i) VL_TRY(r.Float(x, "a camera position"));
    long long a = 0;
    for (int i = 0; i < 3; ++i) VL_TRY(r.Int(a, "a camera angle"));
    VL_TRY(r.Float(x, "a camera speed"));
    VL_TRY(r.Int(a, "the smooth flag"));
  }
  return {};
}

// Clears xy first; on an error it may hold the points read so far. Each non-blank data line must
// be exactly two integers that fit int32, stored interleaved as x, y.
std::string ParsePaths(View b, std::vector<int32_t>& xy) {
  xy.clear();
  for (const auto& [li, line] : DataLines(SplitLines(b))) {
    if (Trim(line).empty()) continue;
    const auto f = CommaFields(line);
    if (f.size() != 2) return LineErr(li, "expected 'x, y'");
    VL_TRY(NeedInts(f, {0, 1}, li));
    const long long x = *ParseInt(f[0]), y = *ParseInt(f[1]);
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return LineErr(li, "value out of range");
    xy.push_back(static_cast<int32_t>(x));
    xy.push_back(static_cast<int32_t>(y));
  }
  if (xy.size() != 2 * kStage1PathPoints)
    return std::to_string(xy.size() / 2) + " points, expected " + std::to_string(kStage1PathPoints) + " (100 + 8 + 256)";
  return {};
}

// ParsePaths guarantees the full point count, so xy[2 * i + 1] is in range. Points 100..107 are
// the 8-point table, and each one's y value (the hold count) must be above 0, e.g. point 100's at
// xy[201].
std::string CheckPaths(View b) {
  std::vector<int32_t> xy;
  VL_TRY(ParsePaths(b, xy));
  for (size_t i = 100; i < 108; ++i)
    if (xy[2 * i + 1] <= 0) return "point " + std::to_string(i - 100) + " of the 8-point table has hold count 0";
  return {};
}

// Walks RIFF chunks from offset 12: 4-byte id, 32-bit size, payload padded to an even length.
// Chunks other than fmt and data are skipped.
std::string CheckWav(View b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return "not a RIFF WAVE file";
  bool fmt = false, data = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    const uint32_t size = U32(b, at + 4);
    // The loop condition keeps at + 8 ≤ b.size(), so the subtraction cannot wrap, and a chunk that
    // fits keeps the payload reads in range.
    if (size > b.size() - at - 8) return "chunk runs past the end of the file";
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
      if (size != 16 && size != 18) return "format chunk of " + std::to_string(size) + " bytes (16 or 18 expected)";
      // Format tag 1 is PCM. Channels sit at +10, the rate at +12 (which must be non-zero) and the
      // bits per sample at +22.
      if (U16(b, at + 8) != 1) return "not PCM";
      const uint16_t channels = U16(b, at + 10), bits = U16(b, at + 22);
      if (channels < 1 || channels > 2 || (bits != 8 && bits != 16) || U32(b, at + 12) == 0)
        return "unsupported channels, rate or bits";
      fmt = true;
    } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
      if (!fmt) return "data chunk before the format chunk";
      data = true;
    }
    at += 8 + size + (size & 1);
  }
  if (!fmt || !data) return "format or data chunk missing";
  return {};
}

// An optional 200-byte header: an 8-byte tag, then 16 loop records of 12 bytes (float target,
// float trigger, int32 jump count), since 8 + 16 * 12 = 200. A NaN fails the float test because
// the comparisons are false.
std::string CheckAo(View b) {
  size_t ogg = 0;
  if (b.size() >= 200 && std::memcmp(b.data(), "VOVEZIVU", 8) == 0) {
    ogg = 200;
    for (int k = 0; k < 16; ++k) {
      float target, trigger;
      std::memcpy(&target, b.data() + 8 + 12 * k, 4);
      std::memcpy(&trigger, b.data() + 12 + 12 * k, 4);
      const int32_t jumps = static_cast<int32_t>(U32(b, 16 + 12 * k));
      if (!(target >= 0 && trigger >= 0) || jumps < -1) return "loop record " + std::to_string(k) + " is not sane";
    }
  }
  // First Ogg page: the Vorbis identification packet with the sample rate.
  if (b.size() < ogg + 27 || std::memcmp(b.data() + ogg, "OggS", 4) != 0) return "no Ogg stream after the header";
  // Byte 26 of an Ogg page header is the segment count, and the segment table follows. So the
  // first packet starts at 27 + segs.
  const size_t segs = b[ogg + 26];
  const size_t packet = ogg + 27 + segs;
  if (b.size() < packet + 16 || b[packet] != 1 || std::memcmp(b.data() + packet + 1, "vorbis", 6) != 0)
    return "first Ogg packet is not a Vorbis identification header";
  // In the identification packet, a type byte and "vorbis" are followed by a 32-bit version and
  // the channel byte, putting the rate at +12. Only the two rates named in the message pass.
  const uint32_t rate = U32(b, packet + 12);
  if (rate != 44100 && rate != 22100) return "sample rate " + std::to_string(rate) + " (44100 or 22100 play)";
  return {};
}

// Layout: a version byte of 0, eight BMPs back to back, each sized by its own file-size field at
// +2, then exactly the path and wave-table bytes. For example, if image 0 is 1000 bytes, image 1
// starts at offset 1001.
std::string SplitStage1(View b, Stage1Parts& out) {
  out.images.clear();
  if (b.empty() || b[0] != 0) return "version byte is not 0";
  size_t at = 1;
  for (int i = 0; i < 8; ++i) {
    // The size check on the previous image keeps at ≤ b.size(), so b.size() - at cannot wrap.
    if (b.size() - at < 14 || b[at] != 'B' || b[at + 1] != 'M') return "image " + std::to_string(i) + " is not a BMP";
    const uint32_t size = U32(b, at + 2);
    if (size < 54 || size > b.size() - at) return "image " + std::to_string(i) + " has a bad file size field";
    out.images.push_back(b.subspan(at, size));
    at += size;
  }
  // Any extra or missing bytes after the eighth image fail, so a wrong size field surfaces here
  // even when each image looks valid on its own.
  const size_t rest = 8 * kStage1PathPoints + kStage1WaveTableBytes;
  if (b.size() - at != rest)
    return "after the images " + std::to_string(b.size() - at) + " bytes, expected " + std::to_string(rest);
  return {};
}

}  // namespace vldata
