#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/sys/Fs.h"

namespace fs = std::filesystem;

class FsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("vl_fs_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Data");
    std::ofstream(root_ / "Data" / "map.BIN") << "x";
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(FsTest, ResolvesEverySpellingOfOneFile) {
  const std::string base = root_.string();
  for (const char* spelling : {"/Data/map.BIN", "/Data/map.bin", "/data/MAP.bin", "/DATA/Map.Bin"}) {
    EXPECT_EQ(plat::ResolvePath(base + spelling), base + "/Data/map.BIN") << spelling;
  }
  // A file that does not exist keeps its own name inside the resolved folder.
  EXPECT_EQ(plat::ResolvePath(base + "/data/new.txt"), base + "/Data/new.txt");
}

TEST_F(FsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  const std::string p = (root_ / "Score.BIN").string();
  ASSERT_TRUE(plat::WriteFileAtomic(p, "old", 3));
  ASSERT_TRUE(plat::WriteFileAtomic(p, "newer", 5));
  std::vector<uint8_t> back;
  ASSERT_TRUE(plat::ReadFile(p, back));
  EXPECT_EQ(std::string(back.begin(), back.end()), "newer");
  EXPECT_FALSE(fs::exists(p + ".tmp"));
  // A folder that does not exist: the write fails and reports it.
  EXPECT_FALSE(plat::WriteFileAtomic((root_ / "nope" / "x").string(), "a", 1));
}
