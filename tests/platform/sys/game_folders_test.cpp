// Where the game reads its data and writes its files: a portable copy writes beside itself, an
// installed one in the player's data folder, and a folder that cannot be had is a clear error.
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>

#include "platform/sys/GameFolders.h"

namespace {

// A file system of named folders, some writable; folders made by the choice become writable
// unless their path is listed as refusing.
struct FakeDisk {
  std::set<std::string> dirs, writable, refuse;
  plat::FolderProbe Probe(const std::string& xdg, const std::string& home) {
    plat::FolderProbe p;
    p.xdgDataHome = xdg;
    p.home = home;
    p.isDir = [this](const std::string& d) { return dirs.count(d) > 0; };
    p.canWriteIn = [this](const std::string& d) { return writable.count(d) > 0; };
    p.makeFolders = [this](const std::string& d) {
      if (refuse.count(d)) return false;
      dirs.insert(d);
      writable.insert(d);
      return true;
    };
    return p;
  }
};

TEST(GameFolders, ChoosesDataAndSaveFolders) {
  struct Case {
    const char* name;
    std::set<std::string> dirs, writable, refuse;
    std::string xdg, home;
    std::string data, save;  // expected; empty save means an error
    const char* errorMentions;
  };
  const std::string shared = "/usr/share/vesperlance";
  const Case cases[] = {
      {"portable copy in a writable folder", {"/g/Data"}, {"/g"}, {}, "/x", "/h", "/g", "/g", ""},
      {"portable copy on a read-only medium", {"/g/Data"}, {}, {}, "", "/h", "/g", "/h/.local/share/vesperlance", ""},
      {"installed, XDG_DATA_HOME set", {shared + "/Data"}, {}, {}, "/xdg", "/h", shared, "/xdg/vesperlance", ""},
      {"installed in a tree it could write to (root)", {shared + "/Data"}, {shared}, {}, "", "/root", shared,
       "/root/.local/share/vesperlance", ""},
      {"installed, relative XDG_DATA_HOME is ignored", {shared + "/Data"}, {}, {}, "rel", "/h", shared,
       "/h/.local/share/vesperlance", ""},
      {"installed, no HOME", {shared + "/Data"}, {}, {}, "", "", shared, "", "HOME"},
      {"installed, HOME cannot be written", {shared + "/Data"}, {}, {"/h/.local/share/vesperlance"}, "", "/h", shared,
       "", "/h/.local/share/vesperlance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeDisk disk{c.dirs, c.writable, c.refuse};
    const std::string exe = c.data == "/g" ? "/g" : "/usr/bin";
    const plat::GameFolders f = plat::FindGameFolders(exe, "vesperlance", disk.Probe(c.xdg, c.home));
    EXPECT_EQ(f.data, c.data);
    EXPECT_EQ(f.save, c.save);
    if (c.save.empty()) {
      EXPECT_NE(f.error.find(c.errorMentions), std::string::npos) << f.error;
    } else {
      EXPECT_TRUE(f.Ok()) << f.error;
    }
  }
}

TEST(GameFolders, MissingDataNamesBothPlacesLookedIn) {
  FakeDisk disk;
  const plat::GameFolders f = plat::FindGameFolders("/opt/vl/bin", "vesperlance", disk.Probe("", "/h"));
  EXPECT_FALSE(f.Ok());
  EXPECT_NE(f.error.find("/opt/vl/bin/Data"), std::string::npos) << f.error;
  EXPECT_NE(f.error.find("/opt/vl/share/vesperlance/Data"), std::string::npos) << f.error;
}

// The real probe on a real folder: a writable temporary folder is kept as the save folder,
// and missing parents of a new save folder are created.
TEST(GameFolders, SystemProbeWritesAndCreates) {
  const std::string tmp = ::testing::TempDir() + "vl-folders-" + std::to_string(::getpid());
  plat::FolderProbe p = plat::SystemFolderProbe();
  ASSERT_TRUE(p.makeFolders(tmp + "/a/b"));
  EXPECT_TRUE(p.isDir(tmp + "/a/b"));
  EXPECT_TRUE(p.canWriteIn(tmp + "/a/b"));
  EXPECT_EQ(plat::FindSaveFolder(tmp, "vesperlance", p).save, tmp);
}

}  // namespace
