// Clearing what killed runs left: old temporary files of saves.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/sys/FileRecovery.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshDir(const std::string& name) {
  // The process id keeps runs in parallel from sharing a folder, and leftovers from an earlier run
  // with the same id are cleared first.
  const fs::path d = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

void Touch(const fs::path& p, time_t ageSeconds) {
  std::ofstream(p) << "x";
  // Sets both access and modification time to ageSeconds in the past.
  const struct timespec t[2] = {{std::time(nullptr) - ageSeconds, 0}, {std::time(nullptr) - ageSeconds, 0}};
  ::utimensat(AT_FDCWD, p.c_str(), t, 0);
}

}  // namespace

TEST(FileRecovery, OnlyOldTemporaryFilesGo) {
  const fs::path d = FreshDir("vl-stale-tmp");
  Touch(d / "Config_029.BIN.tmp", 3600);
  Touch(d / "Score_029.BIN.tmp", 5);        // a save in progress elsewhere
  Touch(d / "Score_029.BIN", 3600);         // not a temporary file
  fs::create_directory(d / "folder.tmp");   // not a file
  // Only the hour-old regular .tmp file counts as stale; the 5-second-old one is too recent.
  EXPECT_EQ(plat::RemoveStaleTempFiles(d.string()), 1);
  EXPECT_FALSE(fs::exists(d / "Config_029.BIN.tmp"));
  EXPECT_TRUE(fs::exists(d / "Score_029.BIN.tmp"));
  EXPECT_TRUE(fs::exists(d / "Score_029.BIN"));
  EXPECT_TRUE(fs::exists(d / "folder.tmp"));
  // A folder that does not exist removes nothing and returns 0.
  EXPECT_EQ(plat::RemoveStaleTempFiles((d / "missing").string()), 0);
  fs::remove_all(d);
}
