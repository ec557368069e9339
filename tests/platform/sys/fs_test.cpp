#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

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

// Special files are refused at once (a FIFO nobody writes to would block the start-up; a link
// to /dev/zero would be read until memory runs out), and a file past the cap is not read.
TEST_F(FsTest, ReadRefusesSpecialFilesAndFilesPastTheCap) {
  const std::string fifo = (root_ / "Config_029.BIN").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string zero = (root_ / "zero.vlr").string();
  fs::create_symlink("/dev/zero", zero);
  const std::string big = (root_ / "big.bin").string();
  std::ofstream(big) << std::string(4096, 'x');
  struct Case {
    std::string path;
    size_t cap;
    const char* why;
  };
  for (const Case& c : {Case{fifo, plat::kDefaultReadCap, "not a regular file"},
                        Case{zero, plat::kDefaultReadCap, "not a regular file"},
                        Case{root_.string(), plat::kDefaultReadCap, "not a regular file"},
                        Case{big, 4095, "too large"}, Case{(root_ / "none").string(), 10, "cannot be opened"}}) {
    std::vector<uint8_t> out{1, 2, 3};
    std::string why;
    EXPECT_FALSE(plat::ReadFile(c.path, out, c.cap, &why)) << c.path;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3})) << "a refused read leaves the buffer alone";
    std::FILE* f = plat::OpenRegularFile(c.path);
    EXPECT_EQ(f == nullptr, c.why != std::string("too large"));
    if (f) std::fclose(f);
  }
  std::vector<uint8_t> out;
  EXPECT_TRUE(plat::ReadFile(big, out, 4096));
  EXPECT_EQ(out.size(), 4096u);
}
