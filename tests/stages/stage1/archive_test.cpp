// Stage 1's archive: read as one stream, whole parts kept, damaged parts and everything after
// them left out; loading it into a world fills the images, boss bitmaps and path tables.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "flow/FlowFixture.h"
#include "archive/DataArchive.h"
#include "platform/image/Bmp.h"
#include "platform/sys/Fs.h"
#include "flow/StageResources.h"
#include "stages/Stages.h"
#include "script/ScriptManager.h"
#include "stages/stage1/Stage1Archive.h"
#include "world/RequiredStageData.h"

using namespace flowtest;

namespace {

// Each picture is 2+index pixels wide and 3 high, filled with one pixel value that changes with
// index and has its top bit set, so pictures differ in both size and colour; Picture(5) is 7 wide,
// the width the tests expect of image 5 and boss bitmap 5.
plat::image::Image Picture(int index) {
  plat::image::Image im;
  im.width = 2 + index;
  im.height = 3;
  im.pixels.assign(static_cast<size_t>(im.width * im.height), 0x80000000u | static_cast<uint32_t>(index * 0x010203));
  return im;
}

// Appends v's four bytes in host byte order, the order the reader is expected to take them in.
void PutInt(std::vector<uint8_t>& b, int32_t v) {
  uint8_t raw[4];
  std::memcpy(raw, &v, 4);
  b.insert(b.end(), raw, raw + 4);
}

// The archive bytes plus the offset where each part starts, so damaged cases can cut or patch
// exactly at or inside a part.
struct Layout {
  std::vector<uint8_t> Bytes;
  std::vector<size_t> ImageStart;  // offset of each picture
  size_t PathStart = 0, WaveStart = 0;
};

// One leading byte 0 (the version; the wrong-version case sets it to 1), eight 32-bit BMPs, 364
// (X, Y) int pairs, then a zeroed wave table.
Layout GoodArchive() {
  Layout l;
  l.Bytes.push_back(0);
  for (int i = 0; i < 8; ++i) {
    l.ImageStart.push_back(l.Bytes.size());
    const std::vector<uint8_t> bmp = plat::image::WriteBmp32(Picture(i));
    l.Bytes.insert(l.Bytes.end(), bmp.begin(), bmp.end());
  }
  l.PathStart = l.Bytes.size();
  // Pair p holds (p, 1000+p). The reader splits them as path A 0..99, B 100..107 and C 108..363,
  // so PathB[0].X is 100 and PathC[255].Y is 1000+363.
  for (int p = 0; p < 100 + 8 + 256; ++p) {
    PutInt(l.Bytes, p);
    PutInt(l.Bytes, 1000 + p);
  }
  l.WaveStart = l.Bytes.size();
  // Only the length of the wave table matters here; a stream cut inside it keeps the paths but
  // still fails.
  l.Bytes.resize(l.Bytes.size() + kStage1WaveTableBytes, 0);
  return l;
}

// Counts the image slots the reader filled; a damaged picture and every picture after it stay
// empty.
int ImagesRead(const TStage1Archive& a) {
  int n = 0;
  for (const auto& im : a.Images) n += im ? 1 : 0;
  return n;
}

}  // namespace

TEST(Stage1Archive, AGoodStreamGivesEveryPartInOrder) {
  const Layout l = GoodArchive();
  TStage1Archive a;
  std::string error;
  ASSERT_TRUE(ReadStage1Archive(l.Bytes, a, &error)) << error;
  EXPECT_EQ(ImagesRead(a), 8);
  EXPECT_EQ(a.Images[5]->width, 7);
  EXPECT_EQ(a.Images[5]->pixels[0], Picture(5).pixels[0]);
  ASSERT_TRUE(a.HasPaths);
  EXPECT_EQ(a.PathA[0].X, 0);
  EXPECT_EQ(a.PathA[99].Y, 1099);
  EXPECT_EQ(a.PathB[0].X, 100);
  EXPECT_EQ(a.PathC[255].Y, 1000 + 363);
}

TEST(Stage1Archive, DamagedStreamsKeepOnlyTheWholePartsBeforeTheDamage) {
  const Layout good = GoodArchive();
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int images;
    bool paths;
  };
  // Keeps the first n bytes, ending the stream at that offset.
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.Bytes.begin(), good.Bytes.begin() + static_cast<long>(n)); };
  // Overwrites the BMP file header's size field, which starts at offset 2 of each picture, so the
  // reader finds the wrong length for that picture.
  auto withSize = [&](int image, uint32_t size) {
    std::vector<uint8_t> b = good.Bytes;
    std::memcpy(&b[good.ImageStart[static_cast<size_t>(image)] + 2], &size, 4);
    return b;
  };
  std::vector<uint8_t> wrongVersion = good.Bytes;
  wrongVersion[0] = 1;
  // For example, cutting 60 bytes into picture 3 keeps pictures 0 to 2 (3 images), and cutting at
  // WaveStart - 8 loses the last pair of path C, so all 8 images are kept but no paths.
  const Case cases[] = {
      {"empty", {}, 0, false},
      {"version only", cut(1), 0, false},
      {"wrong version", wrongVersion, 0, false},
      {"inside the first header", cut(20), 0, false},
      {"inside picture 3", cut(good.ImageStart[3] + 60), 3, false},
      {"before the paths", cut(good.PathStart), 8, false},
      {"inside the third path table", cut(good.WaveStart - 8), 8, false},
      {"inside the wave table", cut(good.WaveStart + 100), 8, true},
      {"picture 2 longer than the file", withSize(2, 0x7FFFFFF0u), 2, false},
      {"picture 0 shorter than its header", withSize(0, 10), 0, false},
      {"picture 6 a few bytes short", withSize(6, static_cast<uint32_t>(good.ImageStart[7] - good.ImageStart[6] - 4)), 6,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TStage1Archive a;
    std::string error;
    EXPECT_FALSE(ReadStage1Archive(c.bytes, a, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ImagesRead(a), c.images);
    EXPECT_EQ(a.HasPaths, c.paths);
    // Unread paths stay zero; a full read would put 363 at PathC[255].X.
    if (!c.paths) {
      EXPECT_EQ(a.PathC[255].X, 0);
    }
  }
}

class Stage1Load : public ::testing::Test {
 protected:
  // A fresh directory per test, named from gtest's random seed and the test's name. It is removed
  // first so leftovers from an earlier run cannot satisfy a load, and the loader looks in its Data
  // folder.
  void SetUp() override {
    dir_ = (std::filesystem::temp_directory_path() / ("vl-flow-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
               .string();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ + "/Data");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string dir_;
};

// Boss bitmap slots 4 and 5 get pictures 4 and 5, while slot 3 stays empty. Freeing empties the
// slots and clears StageLoaded[0].
TEST_F(Stage1Load, FillsPathsAndBossBitmapsAndFreeingReleasesThem) {
  const Layout l = GoodArchive();
  ASSERT_TRUE(plat::WriteFileAtomic(dir_ + "/Data/Stage1.BIN", l.Bytes.data(), l.Bytes.size()));
  FlowWorld f(false, dir_);
  f.W().StageIndex = 0;
  LoadStageResources(f.W(), 0);
  EXPECT_EQ(f.W().Stage1PathA[10].Y, 1010);
  EXPECT_EQ(f.W().Stage1PathB[7].X, 107);
  ASSERT_NE(f.W().Textures.BossBitmap(4), nullptr);
  EXPECT_EQ(f.W().Textures.BossBitmap(5)->width, 7);
  EXPECT_EQ(f.W().Textures.BossBitmap(3), nullptr);
  f.W().StageLoaded[0] = true;
  FreeStageResources(f.W());
  EXPECT_EQ(f.W().Textures.BossBitmap(4), nullptr);
  EXPECT_FALSE(f.W().StageLoaded[0]);
}

// A missing file clears paths left from an earlier load (55 becomes 0). A file cut 30 bytes into
// picture 5 keeps picture 4 as a bitmap, drops picture 5, and reads no paths.
TEST_F(Stage1Load, AMissingOrShortFileLeavesTheStageWithoutImagesAndPaths) {
  FlowWorld f(false, dir_);
  f.W().Stage1PathC[3].X = 55;  // from an earlier load
  LoadStageResources(f.W(), 0);
  EXPECT_EQ(f.W().Stage1PathC[3].X, 0);
  EXPECT_EQ(f.W().Textures.BossBitmap(4), nullptr);

  const Layout l = GoodArchive();
  ASSERT_TRUE(plat::WriteFileAtomic(dir_ + "/Data/Stage1.BIN", l.Bytes.data(), l.ImageStart[5] + 30));
  LoadStageResources(f.W(), 0);
  EXPECT_NE(f.W().Textures.BossBitmap(4), nullptr);
  EXPECT_EQ(f.W().Textures.BossBitmap(5), nullptr);
  EXPECT_EQ(f.W().Stage1PathA[1].Y, 0);
}

// Stage 1 cannot be played without its archive or the script archive that holds its waves:
// the game ends with a message naming the file. (The tests' worlds let them be missing.)
TEST_F(Stage1Load, AnUnreadableArchiveOrScriptArchiveEndsTheGame) {
  FlowWorld f(false, dir_);
  f.W().Services.Scripts = CreateStageScripts();
  // With stage data required, a missing or unreadable file throws EDataFileError. Restore turns
  // this off at scope exit, even if an ASSERT returns early, so later tests keep the lenient
  // setting.
  SetStageDataRequired(true);
  struct Restore {
    ~Restore() { SetStageDataRequired(false); }
  } restore;
  // Returns the exception's message, or "loaded" when no error was thrown.
  auto load = [&]() -> std::string {
    try {
      LoadStageResources(f.W(), 0);
    } catch (const EDataFileError& e) {
      return e.what();
    }
    return "loaded";
  };
  // The stage archive is checked first; each later step adds one file to get past the previous
  // error.
  EXPECT_NE(load().find(dir_ + "/Data/Stage1.BIN cannot be opened. The game's data"), std::string::npos);
  const Layout l = GoodArchive();
  ASSERT_TRUE(plat::WriteFileAtomic(dir_ + "/Data/Stage1.BIN", l.Bytes.data(), l.Bytes.size()));
  EXPECT_NE(load().find(dir_ + "/Data/script.BIN cannot be read"), std::string::npos);
  ASSERT_TRUE(plat::WriteFileAtomic(dir_ + "/Data/script.BIN", "junk", 4));
  EXPECT_NE(load().find("script.BIN is not a data archive"), std::string::npos);
  // Wave files missing from a readable archive leave stage 1 without waves, as damaged ones do.
  const std::vector<uint8_t> empty = ArchiveBuild({{"other.txt", {'x'}}}, false);
  ASSERT_TRUE(plat::WriteFileAtomic(dir_ + "/Data/script.BIN", empty.data(), empty.size()));
  EXPECT_EQ(load(), "loaded");
  EXPECT_EQ(f.W().Stage1PathA[10].Y, 1010);
}

// StageMapName depends on both arguments, and stage 0 has no map name.
TEST(StageResources, EveryStageIndexHasItsEntries) {
  EXPECT_EQ(FindStageRecord(1)->Textures.size(), 8u);
  EXPECT_EQ(FindStageRecord(kStageTitle)->Textures.size(), 11u);
  EXPECT_EQ(FindStageRecord(kStageEnding)->Archive, nullptr);
  EXPECT_EQ(FindStageRecord(50), nullptr);
  EXPECT_EQ(StageMapName(3, 0), "stage4_e.stg");
  EXPECT_EQ(StageMapName(3, 3), "stage4.stg");
  EXPECT_EQ(StageMapName(kStageTitle, 1), "stage100.stg");
  EXPECT_EQ(StageMapName(0, 1), "");
}
