/*
 * Loads and runs the 3D background. Four catalogue lists (textures, meshes, billboards, effects)
 * are read from the map archive once; a stage map then lists elements, materials and camera keys
 * as one value per line. Element types index these lists: below 256 a mesh type, from 256 a
 * billboard type, from 512 an effect type made into a set piece. LoadStageMap must succeed before
 * Update and PrepareFrame have anything to show. Update, called with the stage time, moves the
 * camera and spawns, hides and removes elements. PrepareFrame then scrolls material textures and
 * queues billboards.
 */
#include "world/Background3D.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "archive/DataArchive.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/scene/FrameManager.h"
#include "gfx/scene/SXMesh.h"
#include "gfx/scene/SceneManager.h"
#include "objects/GameMath.h"
#include "objects/GameText.h"
#include "platform/sys/Fs.h"
#include "world/SetPieces.h"
#include "world/World.h"

namespace {

constexpr char kMapArchive[] = "Data/map.BIN";
// Limits against damaged maps: far above anything a stage holds.
constexpr int32_t kMaxRecords = 100000;
constexpr int32_t kMaxParams = 1024;

// Splits on '\n' and trims spaces and tabs at both ends, plus a trailing '\r'. For example "a\r\n
// b" gives "a" and "b". A final newline yields a last empty line, and empty text gives one empty
// line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    size_t lead = 0;
    while (lead < line.size() && (line[lead] == ' ' || line[lead] == '\t')) ++lead;
    out.push_back(line.substr(lead));
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

// Accepts only a whole base-10 value that fits int32. Empty text, trailing characters or overflow
// (errno) fail, and the range test matters where long is 64 bits.
bool ToInt(const std::string& s, int32_t& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno || *end || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int32_t>(v);
  return true;
}

// Fails on empty text, trailing characters, a range error reported through errno, or an infinite
// or NaN result.
bool ToFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (errno || *end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Reads a stage map one value per line (blank lines skipped).
class TValueReader {
 public:
  // Blank lines are dropped, and each kept value remembers its 1-based line for error messages.
  TValueReader(std::string_view text, const std::string& name) : name_(name) {
    const auto lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i)
      if (!lines[i].empty()) values_.emplace_back(lines[i], static_cast<int32_t>(i + 1));
  }
  int32_t Int(const char* what) {
    const auto& [s, line] = Next(what);
    int32_t v;
    if (!ToInt(s, v)) Fail(line, std::string(what) + " is not an integer: \"" + s + "\"");
    return v;
  }
  float Float(const char* what) {
    const auto& [s, line] = Next(what);
    float v;
    if (!ToFloat(s, v)) Fail(line, std::string(what) + " is not a number: \"" + s + "\"");
    return v;
  }
  // The line is taken before Int consumes the value, so the message points at the count itself (0
  // if the file has already ended). perRecord is the least number of values one record needs. For
  // example, 3 materials at 7 values each need 21 values left, or the count fails.
  int32_t Count(const char* what, int32_t max, int32_t perRecord) {
    const int32_t line = values_.size() > pos_ ? values_[pos_].second : 0;
    const int32_t n = Int(what);
    if (n < 0 || n > max) Fail(line, std::string(what) + " " + std::to_string(n) + " is out of range");
    if (static_cast<size_t>(n) * static_cast<size_t>(perRecord) > values_.size() - pos_)
      Fail(line, std::string(what) + " " + std::to_string(n) + " is more than the file holds");
    return n;
  }
  [[noreturn]] void Fail(int32_t line, const std::string& what) const {
    throw EMapError(name_ + ", line " + std::to_string(line) + ": " + what);
  }

 private:
  // Throws when the values run out; otherwise returns the current value and advances.
  const std::pair<std::string, int32_t>& Next(const char* what) {
    if (pos_ >= values_.size()) throw EMapError(name_ + ": ends before " + what);
    return values_[pos_++];
  }
  std::string name_;
  std::vector<std::pair<std::string, int32_t>> values_;
  size_t pos_ = 0;
};

// The non-comment lines of a list with their line numbers.
std::vector<std::pair<std::string, int32_t>> ListRows(std::string_view text) {
  std::vector<std::pair<std::string, int32_t>> rows;
  const auto lines = Lines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Blank rows and rows starting with "//" are skipped, and the line numbers still count them.
    if (lines[i].empty() || lines[i].rfind("//", 0) == 0) continue;
    rows.emplace_back(lines[i], static_cast<int32_t>(i + 1));
  }
  return rows;
}

[[noreturn]] void ListFail(const char* list, int32_t line, const std::string& what) {
  throw EMapError(std::string(list) + ", line " + std::to_string(line) + ": " + what);
}

int32_t FieldInt(const char* list, const std::string& row, int32_t line, int32_t n, const char* what) {
  int32_t v;
  const std::string f = GetField(row, n);
  if (!ToInt(f, v)) ListFail(list, line, std::string(what) + " is not an integer: \"" + f + "\"");
  return v;
}

float FieldFloat(const char* list, const std::string& row, int32_t line, int32_t n, const char* what) {
  float v;
  const std::string f = GetField(row, n);
  if (!ToFloat(f, v)) ListFail(list, line, std::string(what) + " is not a number: \"" + f + "\"");
  return v;
}

void CheckTexture(const char* list, int32_t line, int32_t index, size_t textures) {
  // -1 passes, and Texture(-1) later yields nullptr.
  if (index < -1 || index >= static_cast<int32_t>(textures))
    ListFail(list, line, "texture index " + std::to_string(index) + " is not in the texture list");
}

int32_t SignedAngleDiff(int32_t from, int32_t to) {
  // Angles run 4096 to a turn. The unsigned subtraction wraps instead of overflowing, and the
  // result is folded into -2048..2047. From 4000 to 100 gives 196; from 100 to 4000 gives -196.
  const int32_t d = static_cast<int32_t>((static_cast<uint32_t>(to) - static_cast<uint32_t>(from)) & 4095u);
  return d >= 2048 ? d - 4096 : d;
}

TSXVector Lerp(const TSXVector& a, const TSXVector& b, float s) { return sx::Add(a, sx::Scale(sx::Sub(b, a), s)); }

// A uniform Catmull-Rom curve: s = 0 gives p1 and s = 1 gives p2, and the outer points only bend
// the path between them.
TSXVector CatmullRom(const TSXVector& p0, const TSXVector& p1, const TSXVector& p2, const TSXVector& p3, float s) {
  const float s2 = s * s, s3 = s2 * s;
  auto axis = [&](float a, float b, float c, float d) {
    return 0.5f * (2.0f * b + (-a + c) * s + (2.0f * a - 5.0f * b + 4.0f * c - d) * s2 + (-a + 3.0f * b - 3.0f * c + d) * s3);
  };
  return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y), axis(p0.z, p1.z, p2.z, p3.z)};
}

}  // namespace

TBGCatalogue ParseCatalogue(std::string_view meshList, std::string_view billboardList, std::string_view effectList,
                            std::string_view textureList, int32_t renderModes) {
  TBGCatalogue c;
  // Textures are read first because the other three lists check their indices against this list.
  for (const auto& [row, line] : ListRows(textureList)) {
    std::string name = GetField(row, 0);
    if (name.empty()) ListFail("texturelist.txt", line, "no entry name");
    c.Textures.push_back(std::move(name));
  }
  auto checkMode = [&](const char* list, int32_t line, int32_t mode) {
    if (mode < 0 || mode >= renderModes) ListFail(list, line, "render mode " + std::to_string(mode) + " does not exist");
  };
  for (const auto& [row, line] : ListRows(meshList)) {
    TBGMeshType m;
    m.Name = GetField(row, 0);
    m.Entry = GetField(row, 1);
    if (m.Entry.empty()) ListFail("meshlist.txt", line, "no mesh entry");
    m.Texture = FieldInt("meshlist.txt", row, line, 2, "texture index");
    CheckTexture("meshlist.txt", line, m.Texture, c.Textures.size());
    // Only exactly 1 turns lighting on, and any other integer leaves it off.
    m.Lighting = FieldInt("meshlist.txt", row, line, 3, "lighting") == 1;
    m.RenderMode = FieldInt("meshlist.txt", row, line, 4, "render mode");
    checkMode("meshlist.txt", line, m.RenderMode);
    if (c.Meshes.size() >= 256) ListFail("meshlist.txt", line, "more than 256 mesh types");
    c.Meshes.push_back(std::move(m));
  }
  for (const auto& [row, line] : ListRows(billboardList)) {
    TBGBillboardType b;
    b.Name = GetField(row, 0);
    b.X = FieldInt("billboardlist.txt", row, line, 1, "x");
    b.Y = FieldInt("billboardlist.txt", row, line, 2, "y");
    b.Width = FieldInt("billboardlist.txt", row, line, 3, "width");
    b.Height = FieldInt("billboardlist.txt", row, line, 4, "height");
    b.Texture = FieldInt("billboardlist.txt", row, line, 5, "texture index");
    CheckTexture("billboardlist.txt", line, b.Texture, c.Textures.size());
    b.RenderMode = FieldInt("billboardlist.txt", row, line, 6, "render mode");
    checkMode("billboardlist.txt", line, b.RenderMode);
    if (c.Billboards.size() >= 256) ListFail("billboardlist.txt", line, "more than 256 billboard types");
    c.Billboards.push_back(b);
  }
  for (const auto& [row, line] : ListRows(effectList)) {
    TBGEffectType e;
    e.Name = GetField(row, 0);
    e.Texture = FieldInt("effectlist.txt", row, line, 1, "texture index");
    CheckTexture("effectlist.txt", line, e.Texture, c.Textures.size());
    e.Flag = FieldInt("effectlist.txt", row, line, 2, "flag") == 1;
    e.Value = FieldInt("effectlist.txt", row, line, 3, "value");
    const int32_t p = FieldInt("effectlist.txt", row, line, 4, "parameter count");
    // Parameters follow as name and value pairs from field 5. For example, p = 2 reads fields 5 to
    // 8.
    if (p < 0 || p > 64) ListFail("effectlist.txt", line, "parameter count " + std::to_string(p));
    for (int32_t k = 0; k < p; ++k)
      e.Params.emplace_back(GetField(row, 5 + 2 * k), FieldFloat("effectlist.txt", row, line, 6 + 2 * k, "parameter"));
    c.Effects.push_back(std::move(e));
  }
  return c;
}

// Values are read in a fixed order: header, field of view, the light values, then the materials,
// elements and camera keys, each behind its own count.
TStageMap ParseStageMap(std::string_view text, const std::string& name) {
  TValueReader r(text, name);
  TStageMap m;
  m.Header = r.Int("the header value");
  m.FieldOfView = r.Float("the field of view");
  for (float& v : m.Light) v = r.Float("a light value");
  const int32_t materials = r.Count("the material count", 256, 7);
  for (int32_t i = 0; i < materials; ++i) {
    TBGMaterial t;
    t.Diffuse = r.Float("a diffuse level");
    t.Specular = r.Float("a specular level");
    t.Ambient = r.Float("an ambient level");
    t.Emissive = r.Float("an emissive level");
    t.Power = r.Float("a power");
    t.ScrollU = r.Float("a texture scroll");
    t.ScrollV = r.Float("a texture scroll");
    m.Materials.push_back(t);
  }
  // 15 is an element with no parameters: type, four times and a flag, then three each of position,
  // angles and scale, then the parameter count.
  const int32_t elements = r.Count("the element count", kMaxRecords, 15);
  m.Elements.resize(static_cast<size_t>(elements));
  for (FrameData& e : m.Elements) {
    e.Type = r.Int("an element type");
    // Only negative types are rejected here. Types beyond the lists are checked in LoadStageMap
    // once the catalogue is known.
    if (e.Type < 0) throw EMapError(name + ": element type " + std::to_string(e.Type));
    e.SpawnTime = r.Int("a spawn time");
    e.DespawnTime = r.Int("a despawn time");
    e.HideTime = r.Int("a hide time");
    e.CameraRelative = r.Int("a camera-relative flag") == 1;
    e.Position.x = r.Float("a position");
    e.Position.y = r.Float("a position");
    e.Position.z = r.Float("a position");
    for (int32_t& a : e.Angles) a = r.Int("an angle");
    for (float& s : e.Scale) s = r.Float("a scale");
    const int32_t k = r.Count("a parameter count", kMaxParams, 1);
    for (int32_t i = 0; i < k; ++i) e.Params.push_back(r.Float("a parameter"));
    // Removal follows the spawn and hide times.
    if (e.SpawnTime < 0 || (e.Type >= 256 && e.Type < 512)) e.DespawnTime = -1;
    if (e.HideTime >= 0) e.DespawnTime = e.HideTime;
  }
  const int32_t keys = r.Count("the camera key count", kMaxRecords, 9);
  for (int32_t i = 0; i < keys; ++i) {
    TCameraKey k;
    k.Time = r.Int("a key time");
    k.Position.x = r.Float("a key position");
    k.Position.y = r.Float("a key position");
    k.Position.z = r.Float("a key position");
    for (int32_t& a : k.Angles) a = r.Int("a key angle");
    k.Speed = r.Float("a key speed");
    k.Smooth = r.Int("a smooth flag") == 1;
    m.Keys.push_back(k);
  }
  // A stable sort keeps keys with equal times in file order.
  std::stable_sort(m.Keys.begin(), m.Keys.end(), [](const TCameraKey& a, const TCameraKey& b) { return a.Time < b.Time; });
  return m;
}

// Returns false, leaving the camera alone, for t below 1, for t at or before the first key's time,
// after the last key, or between keys with no time between them. Otherwise a and b are the keys
// around t.
bool CameraOnPath(const std::vector<TCameraKey>& keys, int32_t t, TSXVector& position, int32_t (&angles)[3]) {
  if (t < 1) return false;
  size_t i = 0;
  while (i < keys.size() && keys[i].Time < t) ++i;
  if (i == keys.size() || i == 0) return false;
  const TCameraKey& a = keys[i - 1];
  const TCameraKey& b = keys[i];
  if (b.Time <= a.Time) return false;
  // Keys at the ends of the time range are farther apart than 32 bits hold.
  const float since = static_cast<float>(int64_t{t} - a.Time);
  const float u = since / static_cast<float>(int64_t{b.Time} - a.Time);
  // The speed is taken to change linearly from a.Speed. v is the time so far times the mean of the
  // starting speed and the speed reached, divided by 5. Example: speeds 2 and 4 over 100 frames,
  // 50 frames in: u = 0.5, the speed reached is 3, and v = 50 × 2.5 / 5 = 25.
  const float v = since * (a.Speed + (a.Speed + (b.Speed - a.Speed) * u)) / 2.0f / 5.0f;
  const float d = sx::Length(sx::Sub(b.Position, a.Position));
  // Keys at one place: the share of the way is the share of the time.
  const float s = d > 0.0f ? v / d : u;
  if (b.Smooth) {
    // At the ends of the key list, the end key stands in for the missing neighbour.
    const TCameraKey& before = keys[i >= 2 ? i - 2 : i - 1];
    const TCameraKey& after = keys[i + 1 < keys.size() ? i + 1 : i];
    position = CatmullRom(before.Position, a.Position, b.Position, after.Position, s);
  } else {
    position = Lerp(a.Position, b.Position, s);
  }
  // Speeds that differ by 0.001 or more turn the angles by the share of the way. Otherwise they
  // turn by a cosine ease over the share of time; with CosTable read over 4096 steps, u = 0.5
  // reads step 1024 and gives an ease of 0.5.
  const bool speedsDiffer = TruncToInt(static_cast<long double>(b.Speed - a.Speed) * 1000.0L) != 0;
  const float ease = (1.0f - CosTable[static_cast<uint32_t>(RoundNearest(2048.0L * u)) & 4095u]) / 2.0f;
  for (int k = 0; k < 3; ++k) {
    const float diff = static_cast<float>(SignedAngleDiff(a.Angles[k], b.Angles[k]));
    angles[k] = RoundNearest(static_cast<long double>(a.Angles[k]) + diff * (speedsDiffer ? s : ease));
  }
  return true;
}

TBG3DManager::TBG3DManager(TOBJList& world, TSceneManager& scene, TDGCarad* device, std::string dataDir)
    : world_(world), scene_(scene), device_(device), dataDir_(std::move(dataDir)) {}

TBG3DManager::~TBG3DManager() { ClearMap(); }

std::string TBG3DManager::ArchivePath() const { return plat::ResolvePath(plat::JoinPath(dataDir_, kMapArchive)); }

// Extraction failures are rethrown as EMapError naming the entry and the archive. catalogueLoaded_
// is set only after every list and mesh has loaded, so a throw leaves the next LoadStageMap to try
// again.
void TBG3DManager::LoadCatalogue() {
  const std::string archive = ArchivePath();
  auto entry = [&](const char* name) {
    try {
      auto s = ArchiveExtract(archive, name);
      return std::string(s->Bytes().begin(), s->Bytes().end());
    } catch (const std::exception& e) {
      throw EMapError(std::string(name) + " of " + archive + ": " + e.what());
    }
  };
  catalogue_ = ParseCatalogue(entry("meshlist.txt"), entry("billboardlist.txt"), entry("effectlist.txt"),
                              entry("texturelist.txt"), static_cast<int32_t>(scene_.Scene().RenderModes().size()));
  // Several types may name one file: each file is loaded once.
  std::vector<std::pair<std::string, std::shared_ptr<TSXMesh>>> loaded;
  for (TBGMeshType& m : catalogue_.Meshes) {
    for (const auto& [name, mesh] : loaded)
      if (name == m.Entry) m.Mesh = mesh;
    if (m.Mesh) continue;
    m.Mesh = std::make_shared<TSXMesh>(device_, "map/" + m.Entry, "map/" + m.Entry + ".index");
    // Each mesh is loaded, welded and reordered once, then shared by every type naming that entry.
    m.Mesh->LoadMesh(m.Entry, archive);
    m.Mesh->WeldVertices();
    m.Mesh->ReorderTriangles();
    loaded.emplace_back(m.Entry, m.Mesh);
  }
  catalogueLoaded_ = true;
}

// Element frames are released before the map that holds them is replaced, and the textures go with
// the map.
void TBG3DManager::ClearMap() {
  for (FrameData& e : map_.Elements) e.Frame.reset();
  map_ = TStageMap{};
  textures_.clear();
}

TDGTexture* TBG3DManager::Texture(int32_t index) {
  // An index out of range, including -1, yields nullptr.
  if (index < 0 || static_cast<size_t>(index) >= textures_.size()) return nullptr;
  return textures_[index].get();
}

// Returns false, with *error set when error is given, if the archive is missing, the map fails to
// parse, or a type matches no list. In each of these cases the old map has already been cleared.
// Errors in the catalogue propagate as exceptions.
bool TBG3DManager::LoadStageMap(const std::string& name, std::string* error) {
  // Without the map archive (no data installed) there is no 3D background to load; with it, a
  // damaged or missing list or mesh ends the game.
  if (!plat::FileExists(ArchivePath())) {
    if (error) *error = "cannot open " + ArchivePath();
    return false;
  }
  if (!catalogueLoaded_) LoadCatalogue();
  ClearMap();
  try {
    auto s = ArchiveExtract(ArchivePath(), name);
    map_ = ParseStageMap(std::string_view(reinterpret_cast<const char*>(s->Bytes().data()), s->Bytes().size()), name);
  } catch (const std::exception& e) {
    map_ = TStageMap{};
    if (error) *error = e.what();
    return false;
  }
  // Types beyond the lists are dropped with the map's other damage checks.
  const int32_t meshes = static_cast<int32_t>(catalogue_.Meshes.size());
  const int32_t billboards = static_cast<int32_t>(catalogue_.Billboards.size());
  for (FrameData& e : map_.Elements) {
    // Types must fall within their list. For example, with 10 mesh types, type 200 is rejected.
    const bool known = e.Type < meshes || (e.Type >= 256 && e.Type < 256 + billboards) ||
                       (e.Type >= 512 && e.Type < 512 + static_cast<int32_t>(catalogue_.Effects.size()));
    if (!known) {
      if (error) *error = name + ": element type " + std::to_string(e.Type) + " is in no list";
      map_ = TStageMap{};
      return false;
    }
  }
  scene_.SetFieldOfView(map_.FieldOfView);
  scene_.ApplyProjection();
  plat::gfx::D3DLIGHT9 l = scene_.Light();
  const float* v = map_.Light;
  // The first twelve light values are read as diffuse, specular and ambient RGB, then the
  // direction.
  l.Diffuse = {v[0], v[1], v[2], 1.0f};
  l.Specular = {v[3], v[4], v[5], 1.0f};
  l.Ambient = {v[6], v[7], v[8], 1.0f};
  l.Direction = {v[9], v[10], v[11]};
  scene_.SetLight(l);
  // The textures the elements refer to.
  textures_.resize(catalogue_.Textures.size());
  auto need = [&](int32_t index) {
    if (!device_ || index < 0 || static_cast<size_t>(index) >= textures_.size() || textures_[index]) return;
    auto t = std::make_unique<TDGTexture>(*device_, TDGTexture::AlphaFormats(), 0, plat::gfx::D3DPOOL_MANAGED, 1,
                                          catalogue_.Textures[index]);
    t->LoadFromArchive(ArchivePath(), catalogue_.Textures[index]);  // a missing one stays blank
    textures_[index] = std::move(t);
  };
  for (const FrameData& e : map_.Elements) {
    // The bounds checked above make these lookups stay inside the lists.
    if (e.Type < 256) need(catalogue_.Meshes[e.Type].Texture);
    else if (e.Type < 512) need(catalogue_.Billboards[e.Type - 256].Texture);
    else need(catalogue_.Effects[e.Type - 512].Texture);
  }
  // Materials beyond the mesh types have no mesh to dress.
  for (size_t k = 0; k < map_.Materials.size() && k < catalogue_.Meshes.size(); ++k)
    catalogue_.Meshes[k].Material = map_.Materials[k];
  // The camera starts at the earliest key.
  if (!map_.Keys.empty()) {
    const TCameraKey& k = map_.Keys.front();
    scene_.SetCameraAngles(k.Angles[0], k.Angles[1], k.Angles[2]);
    scene_.SetCameraPosition(k.Position.x, k.Position.y, k.Position.z);
  }
  return true;
}

// Builds an element's frame: a mesh with its material as grey levels, or a bare billboard frame,
// or a set piece whose object handle is kept. An effect type with no registered maker gets
// nothing. The resulting frame, or the set piece's main frame, then takes the element's scale,
// angles and position.
void TBG3DManager::Spawn(FrameData& e) {
  if (e.Type < 256) {
    const TBGMeshType& m = catalogue_.Meshes[e.Type];
    e.Frame = std::make_unique<TFrameManager>(scene_, false, m.Lighting, m.Lighting, m.RenderMode, Texture(m.Texture),
                                              m.Mesh);
    plat::gfx::D3DMATERIAL9 mat;
    auto grey = [](float g) { return plat::gfx::D3DCOLORVALUE{g, g, g, 1.0f}; };
    mat.Diffuse = grey(m.Material.Diffuse);
    mat.Specular = grey(m.Material.Specular);
    mat.Ambient = grey(m.Material.Ambient);
    mat.Emissive = grey(m.Material.Emissive);
    mat.Power = m.Material.Power;
    e.Frame->SetMaterial(mat);
  } else if (e.Type < 512) {
    e.Frame = std::make_unique<TFrameManager>(scene_, false, false, false, catalogue_.Billboards[e.Type - 256].RenderMode,
                                              Texture(catalogue_.Billboards[e.Type - 256].Texture), nullptr);
  } else if (TSetPieceMaker make = FindSetPiece(e.Type)) {
    TSetPieceArgs args;
    args.Type = e.Type;
    args.Texture = Texture(catalogue_.Effects[e.Type - 512].Texture);
    args.Params = &e.Params;
    if (TOBJ* o = make(world_, args)) e.Object = o->Handle();
  }
  TFrameManager* f = e.Frame.get();
  if (!f)
    if (auto* piece = dynamic_cast<ISetPiece*>(world_.ResolveLive(e.Object))) f = piece->MainFrame();
  if (!f) return;
  f->SetScale(e.Scale[0], e.Scale[1], e.Scale[2]);
  f->SetAngles(e.Angles[0], e.Angles[1], e.Angles[2]);
  // A camera-relative frame is placed under the camera base, offset from where the camera is now.
  if (e.CameraRelative) {
    f->MoveUnder(scene_.CameraBase());
    const TSXVector c = scene_.GetCameraPosition();
    f->SetPosition(c.x + e.Position.x, c.y + e.Position.y, c.z + e.Position.z);
  } else {
    f->SetPosition(e.Position.x, e.Position.y, e.Position.z);
  }
}

void TBG3DManager::Update(int32_t t) {
  if (map_.Keys.empty()) {
    const TSXVector c = scene_.GetCameraPosition();
    // Without keys only x moves. For example, t = 12 rounds 12/5 to 2, giving 2 × FreeScrollSpeed.
    scene_.SetCameraPosition(static_cast<float>(RoundNearest(static_cast<long double>(t) / 5.0L)) * FreeScrollSpeed,
                             c.y, c.z);
  } else {
    TSXVector p;
    int32_t a[3];
    if (CameraOnPath(map_.Keys, t, p, a)) {
      // offset_ is added after the path, so it shifts the whole path.
      p = sx::Add(p, offset_);
      scene_.SetCameraPosition(p.x, p.y, p.z);
      scene_.SetCameraAngles(a[0], a[1], a[2]);
    }
  }
  for (FrameData& e : map_.Elements) {
    if (t < e.SpawnTime || e.Spawned) continue;
    // Each element spawns once, on the first update at or past its spawn time. If its despawn time
    // has already passed by then, it is marked spawned without being built.
    if (!(e.DespawnTime >= 0 && t >= e.DespawnTime)) Spawn(e);
    e.Spawned = true;
  }
  for (FrameData& e : map_.Elements) {
    TFrameManager* f = e.Frame.get();
    // A set piece is reached through its handle until the element is removed.
    if (!f && !e.Removed)
      if (auto* piece = dynamic_cast<ISetPiece*>(world_.ResolveLive(e.Object))) f = piece->MainFrame();
    if (!f) continue;
    if (f->WasVisible()) e.Seen = true;
    if (e.HideTime > 0) f->SetHidden(t >= e.HideTime);
    // Removal drops only the element's own frame. A set piece's object is left running.
    if (e.DespawnTime > 0 && t >= e.DespawnTime && e.Spawned && !e.Removed) {
      e.Frame.reset();  // set pieces keep living and end themselves
      e.Removed = true;
    }
  }
}

// For each material with a scroll, only the first live element of that mesh type is scrolled on
// each call.
void TBG3DManager::ScrollTextures() {
  for (size_t k = 0; k < map_.Materials.size() && k < catalogue_.Meshes.size(); ++k) {
    const TBGMaterial& m = map_.Materials[k];
    if (m.ScrollU == 0.0f && m.ScrollV == 0.0f) continue;
    for (FrameData& e : map_.Elements)
      if (e.Type == static_cast<int32_t>(k) && e.Frame && e.Frame->Alive()) {
        e.Frame->ScrollUV(m.ScrollU, m.ScrollV);
        break;
      }
  }
}

void TBG3DManager::DrawBillboards() {
  for (FrameData& e : map_.Elements) {
    if (e.Type < 256 || e.Type >= 512 || !e.Spawned || e.Removed || !e.Frame) continue;
    TSXFrame* frame = e.Frame->Frame();
    if (!frame || frame->Kind == TSXFrameKind::Hidden) continue;
    const TBGBillboardType& b = catalogue_.Billboards[e.Type - 256];
    TDGTexture* tex = Texture(b.Texture);
    // A texture that is missing or has zero width or height counts as size 1, so the division
    // below never divides by zero.
    const float tw = tex && tex->Width() ? static_cast<float>(tex->Width()) : 1.0f;
    const float th = tex && tex->Height() ? static_cast<float>(tex->Height()) : 1.0f;
    // The pixel rectangle becomes a 0..1 rectangle. For example, x 64 and width 32 on a 256-wide
    // texture give u from 0.25 to 0.375.
    const TSXTexRect rect{b.X / tw, b.Y / th, (b.X + b.Width) / tw, (b.Y + b.Height) / th};
    const float w = static_cast<float>(RoundNearest(static_cast<long double>(b.Width) * e.Scale[0]));
    const float h = static_cast<float>(RoundNearest(static_cast<long double>(b.Height) * e.Scale[1]));
    // The world matrix is refreshed before the billboard is queued with it.
    frame->WorldMatrix = frame->CurrentWorldMatrix();
    scene_.AddBillboard(frame, rect, b.RenderMode, tex, 255, w, h, {});
  }
}

void TBG3DManager::PrepareFrame() {
  ScrollTextures();
  DrawBillboards();
}

// Clears frames and flags so that later updates spawn every element again from its spawn time. Set
// piece objects and their handles are left as they are.
void TBG3DManager::ResetElements() {
  for (FrameData& e : map_.Elements) {
    e.Frame.reset();
    e.Spawned = e.Seen = e.Removed = false;
  }
}
