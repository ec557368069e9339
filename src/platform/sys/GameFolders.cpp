/*
 * Chooses the folder the game reads its data from and the folder it writes saves to.
 * FindGameFolders, FindSaveFolder and PlayerFolder look only through a FolderProbe, so any layout
 * can be supplied. SystemFolderProbe fills that probe from the environment and from IsDir,
 * CanWriteIn and MakeFolders on the real file system. Failures come back as a message for the
 * player in GameFolders::error.
 */
#include "platform/sys/GameFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <cstdlib>

namespace plat {

namespace {

bool IsDir(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Tries to create (and removes) a file: permissions, read-only mounts and ACLs all count.
bool CanWriteIn(const std::string& dir) {
  // The process id in the name keeps two running copies apart, and O_EXCL makes the open fail
  // rather than reuse an existing file.
  const std::string probe = dir + "/.vesperlance-write-test-" + std::to_string(::getpid());
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

bool MakeFolders(const std::string& dir) {
  std::string part;
  // Each slash and the string's end mark a prefix to create; "/a/b" tries "" (skipped), then "/a",
  // then "/a/b".
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    part = dir.substr(0, i);
    if (part.empty() || IsDir(part)) continue;
    if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  // Success is judged by the end result, so a non-folder already at the path gives false.
  return IsDir(dir);
}

std::string EnvOrEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

}  // namespace

FolderProbe SystemFolderProbe() {
  FolderProbe p;
  p.xdgDataHome = EnvOrEmpty("XDG_DATA_HOME");
  p.home = EnvOrEmpty("HOME");
  p.isDir = IsDir;
  p.canWriteIn = CanWriteIn;
  p.makeFolders = MakeFolders;
  return p;
}

namespace {

// The player's own data folder: $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app>.
GameFolders PlayerFolder(const std::string& dir, const std::string& app, const FolderProbe& probe) {
  GameFolders f;
  f.data = dir;
  // An XDG_DATA_HOME that is not absolute is to be ignored.
  std::string base;
  if (!probe.xdgDataHome.empty() && probe.xdgDataHome[0] == '/') {
    base = probe.xdgDataHome;
  } else if (!probe.home.empty()) {
    base = probe.home + "/.local/share";
  } else {
    f.error = "HOME is not set, so there is no folder to keep the configuration, scores and replays in (the "
              "game's own folder " + dir + " is not used for them); set HOME or XDG_DATA_HOME";
    return f;
  }
  // e.g. HOME=/home/p with XDG_DATA_HOME unset gives /home/p/.local/share/<app>.
  const std::string save = base + "/" + app;
  // Both creation and a write test must succeed; otherwise save stays empty while data is still
  // set.
  if (!probe.makeFolders(save) || !probe.canWriteIn(save)) {
    f.error = "cannot create or write to " + save + " for the configuration, scores and replays; check its "
              "permissions, or set XDG_DATA_HOME to a folder you can write to";
    return f;
  }
  f.save = save;
  return f;
}

}  // namespace

GameFolders FindSaveFolder(const std::string& dir, const std::string& app, const FolderProbe& probe) {
  // A writable folder serves for both data and saves.
  if (!probe.canWriteIn(dir)) return PlayerFolder(dir, app, probe);
  GameFolders f;
  f.data = f.save = dir;
  return f;
}

// <exeDir>/../share/<app>, written without the "..".
static std::string SharedDataFolder(const std::string& exeDir, const std::string& app) {
  // e.g. exeDir "/usr/bin" gives "/usr/share/<app>".
  return (std::filesystem::path(exeDir) / ".." / "share" / app).lexically_normal().string();
}

std::string FindDataFolder(const std::string& exeDir, const std::string& app, const FolderProbe& probe) {
  const std::string shared = SharedDataFolder(exeDir, app);
  // When both places hold Data, the copy beside the executable wins.
  if (probe.isDir(exeDir + "/Data")) return exeDir;
  if (probe.isDir(shared + "/Data")) return shared;
  return "";
}

GameFolders FindGameFolders(const std::string& exeDir, const std::string& app, const FolderProbe& probe) {
  const std::string data = FindDataFolder(exeDir, app, probe);
  if (data.empty()) {
    const std::string shared = SharedDataFolder(exeDir, app);
    GameFolders f;
    f.error = "the game's data folder is missing: neither " + exeDir + "/Data nor " + shared +
              "/Data exists. Build the game's data (make build) or reinstall the package";
    return f;
  }
  // An installed copy never writes into the system's tree, even when it could (as root).
  if (data != exeDir) return PlayerFolder(data, app, probe);
  // A local copy still falls back to the player's folder when its own folder is not writable.
  return FindSaveFolder(data, app, probe);
}

}  // namespace plat
