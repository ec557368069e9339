// Writes the fuzz targets' seed corpora: small files of every kind made with the game's own
// writers, plus the committed scripts, wave files and figure files. Usage:
//   vl-fuzz-seeds <output folder> <source folder>
// The output gets one folder per fuzz target, each holding its seeds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AoWriter.h"
#include "StageMap.h"
#include "SxWriter.h"
#include "Uploads.h"
#include "archive/DataArchive.h"
#include "files/Rankings.h"
#include "files/Settings.h"
#include "gfx/scene/SXMesh.h"
#include "input/Replay.h"
#include "platform/image/Bmp.h"
#include "platform/sys/MemoryStream.h"

namespace fs = std::filesystem;

namespace {

// Output root, set once by main before any writer runs; Put and Replays build their paths under
// it.
fs::path g_out;
// Counts every file Put has written, for the closing report.
int g_written = 0;

// Writes one seed as <output>/<target>/<name>, creating the folder and replacing any earlier file;
// a failed open or write stops the program with status 1.
void Put(const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
  const fs::path dir = g_out / target;
  fs::create_directories(dir);
  std::ofstream f(dir / name, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) {
    std::fprintf(stderr, "vl-fuzz-seeds: cannot write %s/%s\n", target.c_str(), name.c_str());
    std::exit(1);
  }
  ++g_written;
}

// A file that cannot be opened gives an empty vector rather than an error.
std::vector<uint8_t> ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Every committed file of `dir` with the extension goes to `target`.
void CopySources(const fs::path& dir, const std::string& ext, const std::string& target) {
  // Throws a filesystem error if the folder is missing.
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ext) Put(target, e.path().filename().string(), ReadAll(e.path()));
}

// Appends v's raw bytes in the host's byte order, so the fields come out little-endian only on a
// little-endian host.
template <typename T>
void Add(std::vector<uint8_t>& b, T v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  b.insert(b.end(), p, p + sizeof v);
}

// Each pixel packs x*40 into bits 16-23 and y*40 into bits 8-15 over a fixed top and bottom byte;
// (1,2) gives 0x80285033. Every caller keeps x and y below 5, so each product fits its byte.
plat::image::Image Picture(int w, int h) {
  plat::image::Image img;
  img.width = w;
  img.height = h;
  img.pixels.resize(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.At(x, y) = 0x80000000u | uint32_t(x * 40) << 16 | uint32_t(y * 40) << 8 | 0x33;
  return img;
}

// An 8-bit palettised, top-down picture of four colours (the writers make only 24 and 32 bits).
std::vector<uint8_t> Palettised(int w, int h) {
  // Rows are padded to a multiple of 4 bytes: a width of 6 gives a stride of 8.
  const uint32_t stride = (static_cast<uint32_t>(w) + 3) & ~3u;
  // 14 bytes of file header, 40 of info header and four 4-byte palette entries put the pixels at
  // byte 70.
  const uint32_t offset = 14 + 40 + 4 * 4;
  std::vector<uint8_t> b = {'B', 'M'};
  Add<uint32_t>(b, offset + stride * h);
  Add<uint32_t>(b, 0);
  Add<uint32_t>(b, offset);
  Add<uint32_t>(b, 40);
  Add<int32_t>(b, w);
  // A negative height stores the rows top-down.
  Add<int32_t>(b, -h);
  Add<uint16_t>(b, 1);
  Add<uint16_t>(b, 8);
  Add<uint32_t>(b, 0);
  Add<uint32_t>(b, stride * h);
  Add<int32_t>(b, 2835);
  Add<int32_t>(b, 2835);
  // Both palette counts are 4, matching the four entries written next.
  Add<uint32_t>(b, 4);
  Add<uint32_t>(b, 4);
  for (uint32_t c : {0x000000u, 0xff0000u, 0x00ff00u, 0x0000ffu}) Add<uint32_t>(b, c);
  // The padding bytes are filled too, and (x+y)%4 keeps every byte a valid palette index.
  for (int y = 0; y < h; ++y)
    for (uint32_t x = 0; x < stride; ++x) b.push_back(static_cast<uint8_t>((x + y) % 4));
  return b;
}

// Samples are interleaved, so a sample's phase steps by 0.05 per interleaved value and stereo
// channels get different values; amplitude 8000.
std::vector<int16_t> Tone(int samples, int channels) {
  std::vector<int16_t> pcm(static_cast<size_t>(samples) * channels);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(0.05 * double(i)));
  return pcm;
}

void Archives() {
  // Covers repeated text, an embedded bitmap, an empty entry and a long run of zeros, built once
  // stored and once packed.
  const std::vector<ArchiveEntry> entries = {
      {"first.txt", {'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c', '\n'}},
      {"Second.BMP", plat::image::WriteBmp24(Picture(3, 2))},
      {"empty", {}},
      {"zeros", std::vector<uint8_t>(300, 0)},
  };
  Put("archive", "stored.BIN", ArchiveBuild(entries, false));
  Put("archive", "packed.BIN", ArchiveBuild(entries, true));
  Put("archive", "one.BIN", ArchiveBuild({entries[0]}, true));
}

void Pictures() {
  Put("bmp", "rgb24.bmp", plat::image::WriteBmp24(Picture(5, 3)));
  Put("bmp", "argb32.bmp", plat::image::WriteBmp32(Picture(4, 4)));
  Put("bmp", "palette8.bmp", Palettised(6, 2));
}

void Sounds() {
  Put("wave", "mono.wav", vlsynth::MakeWav(Tone(64, 1), 1, 22050));
  Put("wave", "stereo.wav", vlsynth::MakeWav(Tone(64, 2), 2, 44100));
  // Both encodings hold a tenth of a second: 4410 stereo frames at 44100 Hz, 2205 mono frames at
  // 22050 Hz.
  const std::vector<uint8_t> ogg = vlsynth::EncodeVorbis(Tone(4410, 2), 2, 44100, 0.0f);
  const std::vector<uint8_t> mono = vlsynth::EncodeVorbis(Tone(2205, 1), 1, 22050, 0.0f);
  Put("music", "plain.ogg", ogg);
  // The looped track carries two loop records; the mono one carries none.
  Put("music", "looped.AO", vlsynth::MakeAo(ogg, {{0.02f, 0.08f, -1}, {0.0f, 0.05f, 2}}));
  Put("music", "mono.AO", vlsynth::MakeAo(mono, {}));
}

// Version 0, eight small pictures, the three path tables and an empty wave table.
void Stage1() {
  // The leading 0 is the version byte, followed by eight bitmaps of widths 2 to 4.
  std::vector<uint8_t> b = {0};
  for (int i = 0; i < 8; ++i) {
    const std::vector<uint8_t> bmp = plat::image::WriteBmp24(Picture(2 + i % 3, 2));
    b.insert(b.end(), bmp.begin(), bmp.end());
  }
  // 364 pairs of 32-bit values, (3p, 240-p), 2912 bytes for the three path tables together.
  for (int p = 0; p < 100 + 8 + 256; ++p) {
    Add<int32_t>(b, p * 3);
    Add<int32_t>(b, 240 - p);
  }
  // A zero-filled block stands for the empty wave table.
  b.resize(b.size() + 8712, 0);
  Put("stage1", "Stage1.BIN", b);
  // The first third of the same file, so the reader also gets input that ends mid-way.
  std::vector<uint8_t> cut(b.begin(), b.begin() + static_cast<long>(b.size() / 3));
  Put("stage1", "cut.BIN", cut);
}

void SettingsAndScores() {
  TSettings s;
  Put("config", "default.BIN", EncodeConfig(s));
  s.BoostType = 1;
  s.FullScreen = false;
  s.ResolutionIndex = 3;
  s.MachineId = "abcdef012345";
  // Name entries 0, 6, ..., 42.
  for (int i = 0; i < 8; ++i) s.PlayerName[i] = i * 6;
  std::vector<uint8_t> b = EncodeConfig(s);
  Put("config", "changed.BIN", b);
  // Changing only the version byte makes the same body claim the older layout.
  b[0] = kOldConfigVersion;
  Put("config", "older.BIN", b);

  TRankings r;
  Put("scores", "empty.BIN", EncodeScores(r));
  // Four records per difficulty; difficulty 0 gets scores 1000, 1070, 1140, 1210 and times 500
  // down to 497, each inserted in both tables.
  for (int d = 0; d < kSequenceDifficulties; ++d) {
    for (int i = 0; i < 4; ++i) {
      TRankRecord e;
      e.Score = 1000 * (d + 1) + i * 70;
      e.Time = 500 - i;
      e.Year = 2026;
      e.Month = 12;
      e.Day = 13;
      InsertRankEntry(r.ByScore[d], e, false, nullptr);
      InsertRankEntry(r.ByTime[d], e, true, nullptr);
    }
    r.StageClearFlags[d][0] = true;
  }
  Put("scores", "filled.BIN", EncodeScores(r));
}

// A fixed result block; callers vary only the last stage and the difficulty.
TResultBlock Result(uint8_t lastStage, int32_t difficulty) {
  TResultBlock h;
  for (int i = 0; i < 8; ++i) h.PlayerName[i] = i * 5;
  h.Score = 123400;
  h.Time = 3000;
  h.BoostType = 1;
  h.ShipVariant = 1;
  h.FrameSkip = 17;
  h.LastStage = lastStage;
  h.Difficulty = difficulty;
  return h;
}

// Records 400 frames whose inputs follow the frame number: vertical steps through -1, 0, 1,
// holding each for 7+seed frames (seed 0, frame 14 gives 1); horizontal holds each for 11 frames;
// button 0 flips every 5 frames, button 1 is pressed on frames 0, 97, 194, 291 and 388, button 2
// flips every 50.
void Play(TReplay& r, int seed) {
  r.ClearAll();
  for (int f = 0; f < 400; ++f) {
    r.Current.Vertical = static_cast<int8_t>((f / (7 + seed)) % 3 - 1);
    r.Current.Horizontal = static_cast<int8_t>((f / 11) % 3 - 1);
    r.Current.Buttons[0] = (f / 5) % 2 == 0;
    r.Current.Buttons[1] = f % 97 == 0;
    r.Current.Buttons[2] = (f / 50) % 2 == 1;
    r.Record(f);
  }
}

// Saves into an emptied scratch folder, reads the file back from its Replay subfolder and then
// deletes the scratch folder; an empty returned name means saving failed.
std::vector<uint8_t> SavedReplay(TReplay& r, bool sequence, const fs::path& scratch) {
  fs::remove_all(scratch);
  fs::create_directories(scratch);
  // A fixed date keeps repeated runs writing identical files.
  r.Today = [] { return TDate{2026, 12, 13}; };
  const std::string name = sequence ? r.SaveSequenceFile(1, Result(2, 1), scratch.string())
                                    : r.SaveEpisodeFile(Result(0, 3), scratch.string());
  if (name.empty()) {
    std::fprintf(stderr, "vl-fuzz-seeds: cannot save a replay in %s\n", scratch.c_str());
    std::exit(1);
  }
  std::vector<uint8_t> bytes = ReadAll(scratch / "Replay" / name);
  fs::remove_all(scratch);
  return bytes;
}

void Replays() {
  static TReplay r;
  const fs::path scratch = g_out / "replay-scratch";
  Play(r, 0);
  Put("replay", "episode.vlr", SavedReplay(r, false, scratch));
  plat::MemoryStream episodeUpload;
  // The episode upload is packed from the same 400-frame recording that was just saved.
  r.WritePackedStage(episodeUpload, Result(0, 3));
  Put("upload", "episode.bin", episodeUpload.Bytes());

  // Three stages, each recorded with its own seed and packed with a result naming that stage at
  // difficulty 1.
  for (int st = 0; st < 3; ++st) {
    Play(r, st);
    r.PackStage(st, Result(static_cast<uint8_t>(st), 1));
  }
  // Stage values 1000 to 1024.
  for (int i = 0; i < 25; ++i) r.StageValues[i] = 1000 + i;
  Put("replay", "sequence.vlr", SavedReplay(r, true, scratch));
  plat::MemoryStream sequenceUpload;
  r.PackForUpload(sequenceUpload, 1, "abcdef012345", Result(2, 1));
  Put("upload", "sequence.bin", sequenceUpload.Bytes());

  // The replays the server hands back are the uploads' replays as it stores them.
  const std::pair<ranking::RankingSet, const std::vector<uint8_t>*> uploads[] = {
      {ranking::RankingSet::Episode, &episodeUpload.Bytes()},
      {ranking::RankingSet::Sequence, &sequenceUpload.Bytes()}};
  int n = 0;
  for (const auto& [set, body] : uploads) {
    ranking::Upload u;
    std::string why;
    // Each upload goes through the server-side parser; a refusal ends the program, and otherwise
    // the replay the parser extracted becomes served0.bin and served1.bin.
    if (ranking::ParseUpload(set, body->data(), body->size(), u, why) != ranking::UploadFault::None) {
      std::fprintf(stderr, "vl-fuzz-seeds: our own upload is refused: %s\n", why.c_str());
      std::exit(1);
    }
    Put("net_replay", "served" + std::to_string(n++) + ".bin", u.replay);
  }
}

// Raw TRankRecord structs back to back, ranks from 1 and scores falling by 1000 per record.
std::vector<uint8_t> List(int records) {
  std::vector<uint8_t> b;
  for (int i = 0; i < records; ++i) {
    TRankRecord e;
    e.Rank = i + 1;
    e.Score = 90000 - i * 1000;
    e.Time = 2000 + i;
    e.Year = 2026;
    e.Month = 12;
    e.Day = 1 + i;
    e.Unused = 40 + i;  // the replay id
    Add(b, e);
  }
  return b;
}

void NetAnswers() {
  Put("net_list", "three.bin", List(3));
  Put("net_list", "one.bin", List(1));
  for (bool sequence : {false, true}) {
    std::vector<uint8_t> b;
    // Three header values, two more for the Sequence form, then two lists each preceded by its
    // byte length.
    Add<int32_t>(b, 0);
    Add<int32_t>(b, 2);
    Add<int32_t>(b, -1);
    if (sequence) {
      Add<int32_t>(b, 1);
      Add<int32_t>(b, -1);
    }
    for (int records : {3, 2}) {
      const std::vector<uint8_t> list = List(records);
      Add<int32_t>(b, static_cast<int32_t>(list.size()));
      b.insert(b.end(), list.begin(), list.end());
    }
    Put("net_upload_answer", sequence ? "sequence.bin" : "episode.bin", b);
  }
  std::vector<uint8_t> refused;
  // An answer holding nothing but the value 5.
  Add<int32_t>(refused, 5);
  Put("net_upload_answer", "refused.bin", refused);
}

// A ".sx" file of the second signature, which no tool of ours writes: its vertex format and
// size in the header, each vertex a position filled out to that size.
std::vector<uint8_t> SxFile02(uint32_t fvf, uint32_t vertexSize, const std::vector<float>& positions,
                              const std::vector<uint16_t>& indices) {
  // Layout: 16-byte signature, vertex and index counts as 16-bit values, format and vertex size,
  // zero padding up to the header size, then the vertices and the indices.
  std::vector<uint8_t> b(kSXSignature02, kSXSignature02 + 16);
  const uint32_t count = static_cast<uint32_t>(positions.size() / 3);
  Add<uint16_t>(b, static_cast<uint16_t>(count));
  Add<uint16_t>(b, static_cast<uint16_t>(indices.size()));
  Add<uint32_t>(b, fvf);
  Add<uint32_t>(b, vertexSize);
  b.resize(kSXHeaderSize, 0);
  for (uint32_t v = 0; v < count; ++v) {
    for (int k = 0; k < 3; ++k) Add<float>(b, positions[v * 3 + k]);
    // Fills each vertex past its 12-byte position in 4-byte steps: a 32-byte vertex gets five
    // filler floats, and vertex 1's first one is 0.125*13 = 1.625.
    for (uint32_t k = 12; k < vertexSize; k += 4) Add<float>(b, 0.125f * float(k + v));
  }
  for (uint16_t i : indices) Add<uint16_t>(b, i);
  return b;
}

void Meshes() {
  vlscene::Mesh quad;
  quad.Polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0, -1}, 0xFF8040C0u);
  Put("mesh", "quad.sx", vlscene::WriteSx(quad));
  // A closed shape whose corners are shared, and a copy of one corner for welding to find.
  vlscene::Mesh box;
  // The fifth corner repeats the second.
  const vlscene::Vec3 corners[] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {0, 0, 4}, {2, 0, 0}};
  for (const auto& c : corners) {
    vlscene::Vertex v;
    v.pos = c;
    v.normal = vlscene::Normalise(c);
    v.u = c.x;
    v.v = c.y;
    box.Add(v);
  }
  box.Triangle(0, 1, 2, {0, 0, -1});
  box.Triangle(0, 3, 4, {0, -1, 0});
  box.Triangle(0, 2, 3, {-1, 0, 0});
  // This triangle uses the repeated corner 4 where the others use corner 1.
  box.Triangle(4, 2, 3, {1, 1, 1});
  Put("mesh", "shared.sx", vlscene::WriteSx(box));
  Put("mesh", "empty.sx", vlscene::WriteSx(vlscene::Mesh{}));
  const std::vector<float> tri = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
  // The four positions give two triangles in the first two files; the last file has one triangle
  // with its indices reversed.
  Put("mesh", "normal-uv.sx", SxFile02(0x002 | 0x010 | 0x100, 32, tri, {0, 1, 2, 2, 1, 3}));
  Put("mesh", "two-uv.sx", SxFile02(0x002 | 0x010 | 0x040 | 0x200, 44, tri, {0, 1, 2, 1, 3, 2}));
  Put("mesh", "as-first.sx", SxFile02(kSXFvf00, kSXVertexSize00, tri, {3, 2, 1}));
}

std::string Text(const fs::path& p) {
  const std::vector<uint8_t> b = ReadAll(p);
  return std::string(b.begin(), b.end());
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// The four lists as the map lists target takes them: mesh, billboard, effect and texture list,
// separated by form feeds.
void MapLists(const fs::path& scene) {
  std::string all;
  // A form feed goes between lists, none before the first.
  for (const char* list : {"meshlist.txt", "billboardlist.txt", "effectlist.txt", "texturelist.txt"})
    all += (all.empty() ? "" : "\f") + Text(scene / list);
  Put("map_lists", "committed.txt", Bytes(all));
  // One entry per list, with CRLF line ends and a comment line.
  Put("map_lists", "small.txt",
      Bytes("// one of each\r\na, a.sx, 0, 1, 4\fb, 1, 2, 3, 4, 0, 1\fe, 0, 1, 7, 1, speed, 2.5\ft.bmp\r\n"));
}

void StageMaps(const fs::path& scene) {
  // The compiled map's string is written as raw bytes.
  Put("stage_map", "stage100.stg", Bytes(vlscene::CompileStageMap(Text(scene / "stage100.map"))));
  Put("stage_map", "small.stg", Bytes(vlscene::CompileStageMap(
                                    "fov 70\n"
                                    "light 1 1 1  0.5 0.5 0.5  0.2 0.2 0.2  0 -1 0\n"
                                    "material 1 1 0 1 0 10 0.001 0\n"
                                    "element 0 0 -1 -1 at 1 2 3 turn 0 100 0 scale 1 1 1\n"
                                    "element 257 10 50 40 camera at 0 0 5 turn 0 0 0 scale 2 2 2\n"
                                    "element 512 5 -1 -1 at 0 0 0 turn 0 0 0 scale 1 1 1 params 0 0.5 30\n"
                                    "key 0 at 0 0 0 turn 0 0 0 speed 1\n"
                                    "key 100 at 10 0 0 turn 0 2000 0 speed 1 smooth\n"
                                    "key 200 at 10 5 0 turn 100 4000 0 speed 2 smooth\n"
                                    "key 300 at 10 5 0 turn 100 4000 0 speed 2\n")));
}

}  // namespace

int main(int argc, char** argv) {
  // Exactly two arguments are required; anything else ends with status 2.
  if (argc != 3) {
    std::fprintf(stderr, "usage: vl-fuzz-seeds <output folder> <source folder>\n");
    return 2;
  }
  g_out = argv[1];
  const fs::path source = argv[2];
  fs::create_directories(g_out);
  Archives();
  Pictures();
  Sounds();
  Stage1();
  SettingsAndScores();
  Replays();
  NetAnswers();
  Meshes();
  MapLists(source / "assets" / "scene");
  StageMaps(source / "assets" / "scene");
  CopySources(source / "assets" / "sprites", ".spr", "sprite");
  CopySources(source / "assets" / "sprites", ".mot", "motion");
  // Files whose names start with "s1wave" go to the wave table target, every other script to the
  // script target.
  for (const auto& e : fs::directory_iterator(source / "assets" / "scripts")) {
    const std::string name = e.path().filename().string();
    Put(name.rfind("s1wave", 0) == 0 ? "wave_table" : "script", name, ReadAll(e.path()));
  }
  // Reports how many seeds were written.
  std::printf("vl-fuzz-seeds: %d seeds in %s\n", g_written, g_out.c_str());
  return 0;
}
