/*
 * Cleans up after earlier runs by deleting old leftover temporary files in one folder and moving
 * unreadable files aside. The new name for a moved file never overwrites an earlier one.
 */
#include "platform/sys/FileRecovery.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/sys/Fs.h"

namespace plat {

namespace fs = std::filesystem;

int RemoveStaleTempFiles(const std::string& dir, int minAgeSeconds) {
  std::error_code ec;
  int removed = 0;
  const time_t now = std::time(nullptr);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".tmp") continue;
    struct stat st;
    // lstat does not follow links, so a symbolic link named "*.tmp" is skipped, not its target.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Age is counted from the last change; e.g. now 1000 and mtime 950 gives 50, which is kept
    // under the default 60.
    if (now - st.st_mtime < minAgeSeconds) continue;
    if (::unlink(p.c_str()) == 0) ++removed;
  }
  return removed;
}

std::string KeepDamagedFile(const std::string& path) {
  const std::string from = ResolvePath(path);
  for (int n = 1; n < 1000; ++n) {
    const std::string to = from + ".damaged" + (n == 1 ? "" : std::to_string(n));
    // A hard link never replaces an existing name, unlike rename().
    if (::link(from.c_str(), to.c_str()) == 0) {
      if (::unlink(from.c_str()) == 0) return to;
      ::unlink(to.c_str());
      return "";
    }
    if (errno != EEXIST) return "";
  }
  return "";
}

}  // namespace plat
