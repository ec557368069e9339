#include "platform/sys/FileRecovery.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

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
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (now - st.st_mtime < minAgeSeconds) continue;
    if (::unlink(p.c_str()) == 0) ++removed;
  }
  return removed;
}

namespace {

// The process number in "<prefix>-<pid>" or "<prefix>-<pid>-<anything>", or 0.
long PidOf(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size() + 1, prefix + "-") != 0) return 0;
  const char* digits = name.c_str() + prefix.size() + 1;
  char* end = nullptr;
  const long pid = std::strtol(digits, &end, 10);
  if (end == digits || (*end != '\0' && *end != '-') || pid <= 0) return 0;
  return pid;
}

bool Alive(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

std::string MakeScratchFolder(const std::string& prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return "";
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const long pid = PidOf(name, prefix);
    std::error_code dirEc;
    if (pid == 0 || !it->is_directory(dirEc) || it->is_symlink(dirEc)) continue;
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0 || st.st_uid != ::getuid()) continue;  // only our own
    if (!Alive(pid)) fs::remove_all(it->path(), dirEc);
  }
  std::string tmpl = (base / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return "";
  return std::string(buf.data());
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
