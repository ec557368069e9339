// Clearing what killed runs left: old temporary files of saves, scratch folders of dead runs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/sys/FileRecovery.h"

namespace fs = std::filesystem;

namespace {

fs::path FreshDir(const std::string& name) {
  const fs::path d = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

void Touch(const fs::path& p, time_t ageSeconds) {
  std::ofstream(p) << "x";
  const struct timespec t[2] = {{std::time(nullptr) - ageSeconds, 0}, {std::time(nullptr) - ageSeconds, 0}};
  ::utimensat(AT_FDCWD, p.c_str(), t, 0);
}

// A process number that no longer runs: a child that has ended and been reaped.
long DeadPid() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

}  // namespace

TEST(FileRecovery, OnlyOldTemporaryFilesGo) {
  const fs::path d = FreshDir("vl-stale-tmp");
  Touch(d / "Config_029.BIN.tmp", 3600);
  Touch(d / "Score_029.BIN.tmp", 5);        // a save in progress elsewhere
  Touch(d / "Score_029.BIN", 3600);         // not a temporary file
  fs::create_directory(d / "folder.tmp");   // not a file
  EXPECT_EQ(plat::RemoveStaleTempFiles(d.string()), 1);
  EXPECT_FALSE(fs::exists(d / "Config_029.BIN.tmp"));
  EXPECT_TRUE(fs::exists(d / "Score_029.BIN.tmp"));
  EXPECT_TRUE(fs::exists(d / "Score_029.BIN"));
  EXPECT_TRUE(fs::exists(d / "folder.tmp"));
  EXPECT_EQ(plat::RemoveStaleTempFiles((d / "missing").string()), 0);
  fs::remove_all(d);
}

TEST(FileRecovery, ScratchFoldersOfDeadRunsAreClearedAndANewOneIsPrivate) {
  const fs::path base = FreshDir("vl-stale-base");
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old ? old : "";
  ::setenv("TMPDIR", base.c_str(), 1);
  const long dead = DeadPid();
  fs::create_directories(base / ("vl-runner-" + std::to_string(dead)) / "Replay");
  fs::create_directories(base / ("vl-runner-" + std::to_string(dead) + "-abc123"));
  fs::create_directories(base / ("vl-runner-" + std::to_string(::getppid()) + "-alive1"));
  fs::create_directories(base / "vl-runner-notanumber");
  const std::string made = plat::MakeScratchFolder("vl-runner");
  if (old) ::setenv("TMPDIR", saved.c_str(), 1);
  else ::unsetenv("TMPDIR");
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(fs::path(made).parent_path(), base);
  EXPECT_EQ(fs::path(made).filename().string().rfind("vl-runner-" + std::to_string(::getpid()) + "-", 0), 0u);
  struct stat st;
  ASSERT_EQ(::stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(fs::exists(base / ("vl-runner-" + std::to_string(dead))));
  EXPECT_FALSE(fs::exists(base / ("vl-runner-" + std::to_string(dead) + "-abc123")));
  EXPECT_TRUE(fs::exists(base / ("vl-runner-" + std::to_string(::getppid()) + "-alive1")));
  EXPECT_TRUE(fs::exists(base / "vl-runner-notanumber"));
  fs::remove_all(base);
}
