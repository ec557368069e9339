/*
 * Tests for the vldata format checkers. Each checker returns an error string, and the table-driven
 * cases compare whether that string is empty with an expected ok flag. Helpers build
 * CRLF-terminated text records and byte layouts by hand, so every case states its bytes directly.
 * The last test builds each non-external manifest entry's skeleton and runs it through the checker
 * for its kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Formats.h"
#include "Manifest.h"
#include "Skeleton.h"

namespace {

using vldata::Bytes;

// Copies the text one character per byte, with no terminator, so the checkers see exactly the
// characters written.
Bytes T(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Ends every line with CRLF, the last one included: Join({"2", "x"}) gives "2\r\nx\r\n", and an
// empty list gives an empty string.
std::string Join(std::initializer_list<std::string> lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

// A one-part figure record with the given parent and rectangle.
std::string Part(const std::string& name, int parent, int x2 = 16) {
  // Six lines: name, parent, then the rectangle 0, 0, x2, 16. Passing x2 = 0 gives a zero-width
  // rectangle, which is the "empty rectangle" case.
  std::string s = Join({name, std::to_string(parent), "0", "0", std::to_string(x2), "16"});
  // Pads the record with fourteen zero lines, twenty lines in all; dropping one record is how
  // "record cut short" is built.
  for (int i = 0; i < 14; ++i) s += "0\r\n";
  return s;
}

// The header is a part count and a second line. The expected part count is passed separately, so a
// file whose header and records agree still fails when the caller expects another count (2
// written, 3 expected).
TEST(DataFormats, SpriteLayouts) {
  const struct {
    const char* name;
    std::string text;
    int parts;
    bool ok;
  } cases[] = {
      {"two parts", Join({"2", "x"}) + Part("body", -1) + Part("arm", 0), 2, true},
      {"wrong part count", Join({"2", "x"}) + Part("body", -1) + Part("arm", 0), 3, false},
      {"record cut short", Join({"2", "x"}) + Part("body", -1), 2, false},
      {"parent out of range", Join({"2", "x"}) + Part("body", -1) + Part("arm", 5), 2, false},
      {"parent cycle", Join({"2", "x"}) + Part("a", 1) + Part("b", 0), 2, false},
      {"empty rectangle", Join({"1", "x"}) + Part("body", -1, 0), 1, false},
      {"not a number", Join({"two", "x"}), 2, false},
      {"more parts than joint slots", Join({"50", "x"}), -1, false},
  };
  // Only whether the error string is empty is compared; the message text is not checked.
  for (const auto& c : cases) EXPECT_EQ(vldata::CheckSpr(T(c.text), c.parts, nullptr).empty(), c.ok) << c.name;
}

TEST(DataFormats, Motions) {
  // One row: part count, "pose", then six lines per part ending in speed and mode. For example,
  // motion(2, "8", "0") gives 2 + 12 = 14 lines.
  auto motion = [](int parts, const std::string& speed, const std::string& mode) {
    std::string s = Join({std::to_string(parts), "pose"});
    for (int p = 0; p < parts; ++p) s += Join({"p", "0", "0", "1024", speed, mode});
    return s;
  };
  const struct {
    const char* name;
    std::string text;
    int rows, maxParts;
    bool ok;
  } cases[] = {
      {"two rows", Join({"m", "2"}) + motion(2, "8", "0") + motion(1, "4", "-1"), 2, 2, true},
      {"row count differs", Join({"m", "2"}) + motion(2, "8", "0") + motion(1, "4", "-1"), 3, 2, false},
      {"speed 0 divides by zero", Join({"m", "1"}) + motion(1, "0", "0"), 1, 2, false},
      {"mode 2", Join({"m", "1"}) + motion(1, "8", "2"), 1, 2, false},
      {"more parts than the figure", Join({"m", "1"}) + motion(3, "8", "0"), 1, 2, false},
      {"cut inside a row", Join({"m", "1", "2", "pose", "p", "0"}), 1, 2, false},
  };
  // rows is the row count the caller expects and maxParts the figure's part count; a row with 3
  // parts against maxParts 2 must fail.
  for (const auto& c : cases) EXPECT_EQ(vldata::CheckMot(T(c.text), c.rows, c.maxParts).empty(), c.ok) << c.name;
}

// Script lines are comma-separated fields. The stage flag decides whether owner and sprite
// commands such as Kill and SprMove are refused, as they are in a stage script but not in a demo
// script, while unknown command names pass either way.
TEST(DataFormats, Scripts) {
  const struct {
    const char* name;
    std::string text;
    bool stage, ok;
  } cases[] = {
      {"comments and commands", Join({"// intro", "0, 100, 0, WavPlay, 1, 3", "1, 50, 0, Quake, 1, 10, 4"}), true, true},
      {"unknown command is allowed", Join({"0, 1, 0, NoSuchThing, 0"}), true, true},
      {"owner command in a stage script", Join({"0, 1, 0, Kill, 0"}), true, false},
      {"sprite command in a stage script", Join({"0, 1, 0, SprMove, 0, 1"}), true, false},
      {"owner command in a demo script", Join({"0, 1, 0, Kill, 0"}), false, true},
      {"blank line", Join({"0, 1, 0, Kill, 0", "", "0, 2, 0, Kill, 0"}), false, false},
      {"time not a number", Join({"0, soon, 0, Kill, 0"}), false, false},
      {"clock missing", Join({"0, 1, 0, Kill"}), false, false},
      {"reference above the first line", Join({"1, 1, 0, Kill, 0"}), false, false},
      {"reference below the last line", Join({"0, 1, 0, Kill, 0", "-1, 1, 0, Kill, 0"}), false, false},
  };
  // The first field is checked against the script's own bounds: 1 on the only line and -1 on the
  // last line both fail.
  for (const auto& c : cases) EXPECT_EQ(vldata::CheckScript(T(c.text), c.stage).empty(), c.ok) << c.name;

  // Wave rows take an optional seventh field. Here s1zako1 and s1boss are accepted, and the next
  // two lines show s1zako9 and s1zako5 refused.
  EXPECT_TRUE(vldata::CheckWaveTable(T(Join({"0, 100, s1zako1, 640, 240, 3, false", "1, 50, s1boss, 480, 240"}))).empty());
  EXPECT_FALSE(vldata::CheckWaveTable(T(Join({"0, 100, s1zako9, 640, 240"}))).empty());
  EXPECT_FALSE(vldata::CheckWaveTable(T(Join({"0, 100, s1zako5, 640, 240"}))).empty());
}

// These copy the value's bytes in host order at the given offset and do not grow the buffer, so
// the offset plus the width must already fit.
void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void Put16(Bytes& b, size_t at, uint16_t v) { std::memcpy(b.data() + at, &v, 2); }

// Buffer size is the 12-byte RIFF header, the 8-byte fmt chunk header, fmtSize, the 8-byte data
// chunk header and actualData. Wav(1, 16, 100, 100) is 144 bytes, with the data chunk id at 36 and
// its size at 40.
Bytes Wav(uint16_t tag, uint32_t fmtSize, uint32_t dataSize, size_t actualData) {
  Bytes b(12 + 8 + fmtSize + 8 + actualData, 0);
  std::memcpy(b.data(), "RIFF", 4);
  std::memcpy(b.data() + 8, "WAVE", 4);
  std::memcpy(b.data() + 12, "fmt ", 4);
  // The fmt fields follow: format tag at 20, one channel at 22, 44100 Hz at 24 and 16 bits at 34.
  // The RIFF size, byte rate and block align stay zero.
  Put32(b, 16, fmtSize);
  Put16(b, 20, tag);
  Put16(b, 22, 1);
  Put32(b, 24, 44100);
  Put16(b, 34, 16);
  // The data chunk starts right after fmtSize bytes of fmt body, so fmtSize 18 moves it to 38. A
  // dataSize larger than actualData declares more samples than exist.
  std::memcpy(b.data() + 20 + fmtSize, "data", 4);
  Put32(b, 24 + fmtSize, dataSize);
  return b;
}

// A single Ogg page: a 27-byte header whose segment count at 26 is 1, one lacing byte of 30, then
// a 30-byte Vorbis identification packet.
Bytes Ogg(uint32_t rate) {
  Bytes b(27 + 1 + 30, 0);
  std::memcpy(b.data(), "OggS", 4);
  b[26] = 1;
  b[27] = 30;
  b[28] = 1;
  std::memcpy(b.data() + 29, "vorbis", 6);
  // The sample rate sits 12 bytes into the packet, after the type byte, "vorbis" and the 4-byte
  // version, plus a channel byte left at zero.
  Put32(b, 28 + 12, rate);
  return b;
}

TEST(DataFormats, SoundAndMusic) {
  EXPECT_TRUE(vldata::CheckWav(Wav(1, 16, 100, 100)).empty());
  EXPECT_TRUE(vldata::CheckWav(Wav(1, 18, 100, 100)).empty());
  EXPECT_FALSE(vldata::CheckWav(Wav(3, 16, 100, 100)).empty()) << "float samples";
  EXPECT_FALSE(vldata::CheckWav(Wav(0xFFFE, 40, 100, 100)).empty()) << "extensible format";
  EXPECT_FALSE(vldata::CheckWav(Wav(1, 16, 1000, 100)).empty()) << "data chunk past the end";

  // A 200-byte header: an 8-byte signature, two floats at 8 and 12, and a 32-bit loop field at 16.
  // The Ogg stream is appended after byte 200.
  Bytes ao(200, 0);
  std::memcpy(ao.data(), "VOVEZIVU", 8);
  const float target = 2.5f, trigger = 30.0f;
  std::memcpy(ao.data() + 8, &target, 4);
  std::memcpy(ao.data() + 12, &trigger, 4);
  Put32(ao, 16, 0xFFFFFFFFu);  // forever
  Bytes good = ao;
  const Bytes ogg44 = Ogg(44100);
  good.insert(good.end(), ogg44.begin(), ogg44.end());
  EXPECT_TRUE(vldata::CheckAo(good).empty());
  // CheckAo also takes a bare Ogg stream with no header, and the rate decides the result: 44100
  // and 22100 pass, 22050 fails.
  EXPECT_TRUE(vldata::CheckAo(Ogg(22100)).empty()) << "plain Ogg at the other accepted rate";
  EXPECT_FALSE(vldata::CheckAo(Ogg(22050)).empty()) << "22050 Hz plays silent";
  Bytes badLoop = good;
  // A loop field of -5 is refused where all ones is accepted.
  Put32(badLoop, 16, static_cast<uint32_t>(-5));
  EXPECT_FALSE(vldata::CheckAo(badLoop).empty());
  EXPECT_FALSE(vldata::CheckAo(ao).empty()) << "header without a stream";
}

// The skeleton is a 4x2, 32-bit bitmap. The stream is a version byte 0, eight copies of that
// bitmap, then zeroed path points (8 bytes each) and the wave table.
TEST(DataFormats, StageOneStream) {
  vldata::ManifestEntry img{"Stage1.BIN", "image0.bmp", "bmp:4x2:32", "enemies", "skeleton", "", 1};
  const Bytes bmp = vldata::MakeSkeleton(img, {});
  Bytes stream{0};
  for (int i = 0; i < 8; ++i) stream.insert(stream.end(), bmp.begin(), bmp.end());
  stream.resize(stream.size() + 8 * vldata::kStage1PathPoints + vldata::kStage1WaveTableBytes, 0);
  vldata::Stage1Parts parts;
  // SplitStage1 reports success with an empty string and fills parts with the eight images.
  EXPECT_EQ(vldata::SplitStage1(stream, parts), "");
  ASSERT_EQ(parts.images.size(), 8u);
  EXPECT_EQ(vldata::CheckBmp(parts.images[7], "4x2:32"), "");
  // The cuts cover an empty stream, the version byte alone, a cut inside the first bitmap, a cut
  // five bytes into the fourth, and a stream one byte short; each must report an error.
  for (size_t cut : {size_t{0}, size_t{1}, size_t{20}, bmp.size() * 3 + 5, stream.size() - 1}) {
    Bytes shortStream(stream.begin(), stream.begin() + cut);
    EXPECT_NE(vldata::SplitStage1(shortStream, parts), "") << "cut at " << cut;
  }
  Bytes version = stream;
  // Only version byte 0 is accepted; the rest of this stream is unchanged.
  version[0] = 1;
  EXPECT_NE(vldata::SplitStage1(version, parts), "");
}

// A mesh of `nv` vertices (positions from `pos`) and the given indices, laid out by hand.
Bytes Sx(int nv, std::vector<uint16_t> idx, float pos = 0.5f) {
  // The header is 256 bytes. Only the low bytes of the vertex count (16) and index count (18) are
  // set, so these helpers cannot describe more than 255 of either.
  Bytes b(256, 0);
  std::memcpy(b.data(), "Simplified_X00  ", 16);
  b[16] = static_cast<uint8_t>(nv);
  b[18] = static_cast<uint8_t>(idx.size());
  for (int v = 0; v < nv; ++v) {
    Bytes vert(40, 0);
    // Each 40-byte vertex gets pos in its first three floats; the remaining 28 bytes stay zero.
    for (int k = 0; k < 3; ++k) std::memcpy(vert.data() + 4 * k, &pos, 4);
    b.insert(b.end(), vert.begin(), vert.end());
  }
  // Indices are written low byte first, so 65535 becomes FF FF.
  for (uint16_t i : idx) b.insert(b.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)});
  return b;
}

TEST(DataFormats, Meshes) {
  Bytes cut = Sx(3, {0, 1, 2});
  // Dropping 3 of the 6 index bytes leaves one whole index and half of another.
  cut.resize(cut.size() - 3);
  Bytes signature = Sx(3, {0, 1, 2});
  // Changes the last trailing space of the signature, so only an exact 16-byte match can pass.
  signature[15] = 'X';
  const struct {
    const char* name;
    Bytes mesh;
    bool ok;
  } cases[] = {
      {"one triangle", Sx(3, {0, 1, 2}), true},
      {"index 65535 on 3 vertices", Sx(3, {0, 1, 65535}), false},
      {"index equal to the vertex count", Sx(3, {0, 1, 3}), false},
      {"indices cut off", cut, false},
      {"partial triangle", Sx(3, {0, 1}), false},
      {"no triangles", Sx(3, {}), false},
      {"position not a number", Sx(3, {0, 1, 2}, std::nanf("")), false},
      {"other signature", signature, false},
  };
  for (const auto& c : cases) EXPECT_EQ(vldata::CheckSx(c.mesh).empty(), c.ok) << c.name;
}

// The catalogue allows 2 mesh types, 1 billboard and 40 set pieces. The cases bracket each range:
// mesh 1 passes and 2 fails, billboard 256 passes and 257 fails, piece 551 passes and 552 fails.
TEST(DataFormats, StageMapsPlaceOnlyWhatTheListsHold) {
  vldata::MapCatalogue lists;
  lists.meshes = 2;
  lists.billboards = 1;
  lists.pieces = 40;
  // Layout: "0" and 90, twelve values, a material count with seven values per material, one
  // 15-value element whose first value is type, then two 9-value keys; secondKey is the second
  // key's time.
  auto map = [](int materials, int type, const std::string& secondKey) {
    std::string s = Join({"0", "90"});
    for (int i = 0; i < 12; ++i) s += "1\r\n";
    s += std::to_string(materials) + "\r\n";
    for (int i = 0; i < 7 * materials; ++i) s += "1\r\n";
    s += Join({"1", std::to_string(type), "0", "-1", "-1", "0", "0", "0", "0", "0", "0", "0", "1", "1", "1", "0"});
    s += Join({"2", "0", "0", "0", "0", "0", "0", "0", "1", "0", secondKey, "0", "0", "0", "0", "0", "0", "1", "0"});
    return T(s);
  };
  const struct {
    const char* name;
    Bytes map;
    bool ok;
  } cases[] = {
      {"mesh type 1", map(2, 1, "100"), true},
      {"billboard 256", map(0, 256, "100"), true},
      {"set piece 551", map(0, 551, "100"), true},
      {"mesh type 2 of 2", map(0, 2, "100"), false},
      {"billboard 257 of 1", map(0, 257, "100"), false},
      {"set piece 552", map(0, 552, "100"), false},
      {"negative type", map(0, -1, "100"), false},
      {"more materials than mesh types", map(3, 0, "100"), false},
      {"keys out of time order", map(0, 0, "-5"), false},
  };
  // Also refused: a material count above the mesh count (3 against 2), and a second key at -5,
  // which comes before the first key at 0.
  for (const auto& c : cases) EXPECT_EQ(vldata::CheckStageMap(c.map, &lists).empty(), c.ok) << c.name;
  // Without a catalogue, type 300 passes because only the layout is checked.
  EXPECT_EQ(vldata::CheckStageMap(map(0, 300, "100")), "") << "without the lists only the layout counts";

  const std::vector<std::pair<int, int>> textures = {{256, 256}};
  // Textures are given as width and height; x 192 plus width 64 reaches 256 exactly and fits,
  // while 224 + 64 = 288 runs past the edge, and texture index 1 does not exist when only one
  // texture is listed.
  EXPECT_EQ(vldata::CheckBillboardList(T(Join({"glow, 192, 192, 64, 64, 0, 1"})), textures), "");
  EXPECT_NE(vldata::CheckBillboardList(T(Join({"glow, 224, 192, 64, 64, 0, 1"})), textures), "") << "past the edge";
  EXPECT_NE(vldata::CheckBillboardList(T(Join({"glow, 0, 0, 64, 64, 1, 1"})), textures), "") << "no texture 1";
}

// Every skeleton the data build can make passes the check of its own format.
TEST(DataFormats, SkeletonsOfTheManifestAreValid) {
  std::vector<vldata::ManifestEntry> manifest;
  std::vector<std::string> errors;
  // The manifest is read from VL_SOURCE_DIR, so the test depends on the source tree's assets.
  ASSERT_TRUE(vldata::LoadManifest(std::string(VL_SOURCE_DIR) + "/assets/manifest.txt", manifest, errors))
      << (errors.empty() ? "" : errors.front());
  int checked = 0;
  for (const auto& e : manifest) {
    // External entries are skipped. For the rest, Param supplies each checker's argument: bitmap
    // dimensions, the sprite part count, or "stage" for stage scripts.
    if (e.status == "external") continue;
    const Bytes b = vldata::MakeSkeleton(e, manifest);
    const std::string kind = e.Kind();
    std::string err;
    if (kind == "bmp") err = vldata::CheckBmp(b, e.Param());
    else if (kind == "spr") err = vldata::CheckSpr(b, std::stoi(e.Param()), nullptr);
    else if (kind == "sx") err = vldata::CheckSx(b);
    else if (kind == "script") err = vldata::CheckScript(b, e.Param() == "stage");
    else if (kind == "wave") err = vldata::CheckWaveTable(b);
    else if (kind == "stg") err = vldata::CheckStageMap(b);
    else if (kind == "paths") err = vldata::CheckPaths(b);
    else continue;
    // Entries of any other kind are skipped and not counted, so checked counts only skeletons that
    // were actually verified.
    EXPECT_EQ(err, "") << e.archive << "/" << e.entry;
    ++checked;
  }
  // Guards against a manifest whose entries were all skipped, which would otherwise pass
  // vacuously.
  EXPECT_GT(checked, 0);
}

}  // namespace
