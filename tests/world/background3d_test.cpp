// The 3D background manager: the lists' and stage maps' damage checks, the camera path, and
// spawning, hiding and removing elements as the stage time runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WorldFixture.h"
#include "archive/DataArchive.h"
#include "gfx/scene/FrameManager.h"
#include "gfx/scene/SceneManager.h"
#include "world/Background3D.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// A one-triangle ".sx" file.
std::vector<uint8_t> TriangleSx() {
  std::vector<uint8_t> out(256, 0);
  std::memcpy(out.data(), "Simplified_X00  ", 16);
  const uint16_t counts[2] = {3, 3};
  std::memcpy(out.data() + 16, counts, 4);
  const float pos[3][3] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  for (const auto& p : pos) {
    uint8_t v[40] = {};
    std::memcpy(v, p, 12);
    out.insert(out.end(), v, v + 40);
  }
  const uint16_t idx[3] = {0, 1, 2};
  out.insert(out.end(), reinterpret_cast<const uint8_t*>(idx), reinterpret_cast<const uint8_t*>(idx) + 6);
  return out;
}

std::string Lines(std::initializer_list<std::string> values) {
  std::string s;
  for (const std::string& v : values) s += v + "\r\n";
  return s;
}

// A stage map with no materials, the given elements (already written out) and camera keys.
std::string StageMap(int elements, const std::string& elementLines, int keys, const std::string& keyLines) {
  return Lines({"0", "90", "1", "1", "1", "0", "0", "0", "0.3", "0.3", "0.3", "0", "-1", "1", "0",
                std::to_string(elements)}) +
         elementLines + std::to_string(keys) + "\r\n" + keyLines;
}

// An element of type 0 at the origin.
std::string Element(int type, int spawn, int despawn, int hide) {
  return Lines({std::to_string(type), std::to_string(spawn), std::to_string(despawn), std::to_string(hide), "0", "0",
                "0", "5", "0", "0", "0", "1", "1", "1", "0"});
}

std::string Key(int time, float x, int angleY, float speed, int smooth = 0) {
  return Lines({std::to_string(time), std::to_string(x), "0", "0", "0", std::to_string(angleY), "0",
                std::to_string(speed), std::to_string(smooth)});
}

struct TMapFolder {
  std::filesystem::path Dir;
  TMapFolder(const std::string& stageMap, const std::string& tag) {
    Dir = std::filesystem::temp_directory_path() / ("vl_bg3d_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(Dir / "Data");
    const std::vector<ArchiveEntry> entries = {
        {"meshlist.txt", Bytes("// name, mesh, texture, lighting, mode\r\nrock, rock.sx, -1, 1, 0\r\n")},
        {"billboardlist.txt", Bytes("spark, 0, 0, 16, 16, -1, 1\r\n")},
        {"effectlist.txt", Bytes("piece, -1, 0, 0, 0\r\n")},
        {"texturelist.txt", Bytes("")},
        {"rock.sx", TriangleSx()},
        {"test.stg", Bytes(stageMap)},
    };
    const auto archive = ArchiveBuild(entries, false);
    std::ofstream(Dir / "Data" / "map.BIN", std::ios::binary)
        .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  }
  ~TMapFolder() { std::filesystem::remove_all(Dir); }
};

}  // namespace

TEST(BackgroundLists, DamagedRowsNameTheListAndLine) {
  struct Case {
    const char* what;
    const char *meshes, *billboards, *effects, *textures;
    const char* expect;
  };
  const Case cases[] = {
      {"texture index beyond the list", "a, a.sx, 3, 0, 0", "", "", "t.bmp", "meshlist.txt, line 1"},
      {"render mode beyond the table", "// comment\r\na, a.sx, -1, 0, 9", "", "", "", "meshlist.txt, line 2"},
      {"no mesh entry", "a", "", "", "", "meshlist.txt, line 1"},
      {"a width that is no number", "", "b, 0, 0, wide, 4, -1, 0", "", "", "billboardlist.txt, line 1"},
      {"missing named parameters", "", "", "e, -1, 0, 0, 2, speed, 1", "", "effectlist.txt, line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ParseCatalogue(c.meshes, c.billboards, c.effects, c.textures, 6);
      ADD_FAILURE() << "accepted";
    } catch (const EMapError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
    }
  }
  const TBGCatalogue ok = ParseCatalogue("a, a.sx, 0, 1, 4", "b, 1, 2, 3, 4, 0, 1", "e, 0, 1, 7, 1, speed, 2.5",
                                         "t.bmp", 6);
  ASSERT_EQ(ok.Meshes.size(), 1u);
  EXPECT_TRUE(ok.Meshes[0].Lighting);
  EXPECT_EQ(ok.Effects[0].Params[0].second, 2.5f);
}

TEST(BackgroundMaps, DamagedMapsAreRejected) {
  const std::string good = StageMap(1, Element(0, 0, -1, -1), 1, Key(0, 0, 0, 1));
  EXPECT_NO_THROW(ParseStageMap(good, "good.stg"));
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() / 2)},
      {"a count beyond the file", StageMap(50000, Element(0, 0, -1, -1), 0, "")},
      {"a negative count", StageMap(-1, "", 0, "")},
      {"a number that is none", StageMap(1, Element(0, 0, -1, -1), 1, Key(0, 0, 0, 1)).replace(0, 1, "x")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THROW(ParseStageMap(c.text, "bad.stg"), EMapError);
  }
}

TEST(BackgroundCamera, PathInterpolation) {
  // Two keys 100 apart in time and 20 units in x at speed 1: the camera covers
  // (t - 0) x 1 / 5 units, a fifth of a unit per time step.
  std::vector<TCameraKey> keys(2);
  keys[0].Time = 0;
  keys[1].Time = 100;
  keys[1].Position = {20, 0, 0};
  keys[0].Speed = keys[1].Speed = 1.0f;
  keys[1].Angles[1] = 1000;
  TSXVector p;
  int32_t a[3];
  EXPECT_FALSE(CameraOnPath(keys, 0, p, a)) << "below time 1 the camera stays";
  EXPECT_FALSE(CameraOnPath(keys, 101, p, a)) << "past the last key the camera stays";
  ASSERT_TRUE(CameraOnPath(keys, 50, p, a));
  EXPECT_NEAR(p.x, 10.0f, 1e-4);
  // Equal speeds: the turn eases in and out, fastest in the middle.
  int32_t at[11];
  for (int i = 0; i <= 10; ++i) {
    ASSERT_TRUE(CameraOnPath(keys, i == 0 ? 1 : i * 10, p, a));
    at[i] = a[1];
  }
  EXPECT_NEAR(at[5], 500, 2);
  EXPECT_LT(at[1] - at[0], at[6] - at[5]);
  EXPECT_LT(at[10] - at[9], at[5] - at[4]);
  // Different speeds: the turn follows the distance travelled.
  keys[1].Speed = 3.0f;
  ASSERT_TRUE(CameraOnPath(keys, 50, p, a));
  const float v = 50.0f * (1.0f + 2.0f) / 2.0f / 5.0f;
  EXPECT_NEAR(p.x, v, 1e-3);
  EXPECT_EQ(a[1], static_cast<int32_t>(std::lround(1000.0f * v / 20.0f)));
  // A smooth key runs through the key positions too.
  keys[1].Speed = 1.0f;
  keys[1].Smooth = true;
  ASSERT_TRUE(CameraOnPath(keys, 100, p, a));
  EXPECT_NEAR(p.x, 20.0f, 1e-3);
  // Keys at the ends of the time range (a damaged map) still give a place, without overflow.
  keys[0].Time = INT32_MIN;
  keys[1].Time = INT32_MAX;
  ASSERT_TRUE(CameraOnPath(keys, 50, p, a));
  EXPECT_NEAR(a[1], 500, 2);
}

TEST(BackgroundElements, SpawnHideAndRemoveFollowTheStageTime) {
  const std::string elements = Element(0, 100, 50, -1)    // never made, but marked spawned
                               + Element(0, 100, -1, 300)  // hidden and freed at 300
                               + Element(256, 10, 20, -1);  // a billboard: never removed
  TMapFolder folder(StageMap(3, elements, 0, ""), "elements");
  worldtest::Fixture f;
  TSceneManager scene(nullptr);
  TBG3DManager bg(f.W(), scene, nullptr, folder.Dir.string());
  std::string error;
  ASSERT_TRUE(bg.LoadStageMap("test.stg", &error)) << error;
  const auto& e = bg.Map().Elements;
  bg.Update(99);
  EXPECT_FALSE(e[0].Spawned);
  bg.Update(100);
  EXPECT_TRUE(e[0].Spawned);
  EXPECT_FALSE(e[0].Frame);
  ASSERT_TRUE(e[1].Frame);
  EXPECT_EQ(e[1].DespawnTime, 300);
  EXPECT_EQ(e[1].Frame->Frame()->Kind, TSXFrameKind::Normal);
  bg.Update(300);
  EXPECT_FALSE(e[1].Frame);
  EXPECT_TRUE(e[1].Removed);
  ASSERT_TRUE(e[2].Frame);
  bg.Update(1000);
  EXPECT_TRUE(e[2].Frame) << "billboards stay";
  // Without camera keys the camera advances by the free-scroll speed every five steps.
  bg.Update(50);
  EXPECT_NEAR(scene.GetCameraPosition().x, 1.0f, 1e-5);
  bg.ResetElements();
  EXPECT_FALSE(e[2].Frame);
  EXPECT_FALSE(e[0].Spawned);
  // A map naming a type in no list is refused with the type named.
  TMapFolder bad(StageMap(1, Element(7, 0, -1, -1), 0, ""), "badtype");
  TBG3DManager bg2(f.W(), scene, nullptr, bad.Dir.string());
  EXPECT_FALSE(bg2.LoadStageMap("test.stg", &error));
  EXPECT_NE(error.find("type 7"), std::string::npos) << error;
}
