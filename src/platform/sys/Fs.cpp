/*
 * Provides case-insensitive path lookup and whole-file reads and writes on POSIX calls.
 * ResolvePath rebuilds a path one component at a time through FindInDir, and the functions here
 * that take a path resolve it before using it. Writes go through WriteTemp into "<target>.tmp",
 * and then either rename over the target or hard-link to a free name, so the target name only ever
 * points at a complete file.
 */
#include "platform/sys/Fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>

namespace plat {
namespace {

bool Exists(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0;
}

// Finds `name` in folder `dir` without regard to case. Exact match first.
bool FindInDir(const std::string& dir, const std::string& name, std::string& found) {
  // The exact spelling is tried first with one stat, so the folder is scanned only when that
  // fails.
  std::string probe = dir.empty() ? name : dir + "/" + name;
  if (Exists(probe)) {
    found = name;
    return true;
  }
  // An empty dir stands for the current folder.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return false;
  std::vector<std::string> matches;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) matches.emplace_back(e->d_name);
  }
  ::closedir(d);
  if (matches.empty()) return false;
  std::sort(matches.begin(), matches.end());  // stable choice when several spellings exist
  found = matches.front();
  return true;
}

}  // namespace

std::string ResolvePath(const std::string& path) {
  // A path that already exists is returned untouched, so the component walk runs only for names
  // that miss.
  if (path.empty() || Exists(path)) return path;
  const bool absolute = path[0] == '/';
  std::string cur = absolute ? "/" : "";
  // An absolute path starts the rebuild at "/" and skips the leading slash.
  size_t i = absolute ? 1 : 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string::npos) j = path.size();
    const std::string comp = path.substr(i, j - i);
    i = j + 1;
    // Empty components from doubled or trailing slashes are dropped, so "a//b/" is rebuilt as
    // "a/b".
    if (comp.empty()) continue;
    std::string found;
    // "." and ".." are kept as written, and a component with no match keeps its own spelling, so a
    // new file's name passes through unchanged.
    if (comp == "." || comp == ".." || !FindInDir(cur, comp, found)) found = comp;
    // After a bare "/" root no second slash is added.
    if (!cur.empty() && cur.back() != '/') cur += '/';
    cur += found;
  }
  return cur;
}

std::FILE* OpenRegularFile(const std::string& path) {
  // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
  const int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  // fstat checks the descriptor that was actually opened rather than looking the name up again.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    // EINVAL tells ReadFile that the file was found but is not a regular file.
    errno = EINVAL;
    return nullptr;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  // Blocking mode is restored before stdio takes over, so later reads wait normally.
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) ::close(fd);
  return f;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, std::string* why) {
  auto fail = [&](const char* reason) {
    if (why) *why = path + ": " + reason;
    return false;
  };
  std::FILE* f = OpenRegularFile(path);
  if (!f) return fail(errno == EINVAL ? "not a regular file" : "cannot be opened");
  struct stat st;
  if (::fstat(::fileno(f), &st) == 0 && static_cast<uint64_t>(st.st_size) > maxBytes) {
    std::fclose(f);
    return fail("too large");
  }
  std::vector<uint8_t> buf;
  buf.reserve(static_cast<size_t>(st.st_size));
  uint8_t chunk[65536];
  size_t n;
  bool tooLarge = false;
  // The size is checked again while reading: the file may grow after it was measured.
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    // e.g. with maxBytes 100000, 65536 bytes held and another 65536 arriving, 131072 exceeds the
    // cap and reading stops.
    if (buf.size() + n > maxBytes) {
      tooLarge = true;
      break;
    }
    buf.insert(buf.end(), chunk, chunk + n);
  }
  // A read error and the end of the file both end the loop, and ferror tells them apart.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  if (tooLarge) return fail("too large");
  if (!ok) return fail("cannot be read");
  // out is replaced only on success, so on any failure the caller keeps its old contents.
  out.swap(buf);
  return true;
}

namespace {

// Writes `data` into a fresh temporary file beside `target` and flushes it; false (nothing
// left behind) on failure.
bool WriteTemp(const std::string& tmp, const void* data, size_t size) {
  // O_TRUNC reuses a leftover temporary file of the same name.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    ssize_t w = ::write(fd, p, left);
    if (w < 0) {
      // A write interrupted by a signal is retried, and partial writes advance p and shrink left.
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      return false;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  // fsync runs before the rename so the data is on disk, and close can report a deferred write
  // error.
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  std::string target = ResolvePath(path);
  // The temporary file sits in the target's own folder, so rename replaces the target in one step.
  std::string tmp = target + ".tmp";
  if (!WriteTemp(tmp, data, size)) return false;
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool WriteNewFileAtomic(const std::string& path, const void* data, size_t size, bool* existed) {
  if (existed) *existed = false;
  // The case-insensitive check catches a name taken in another spelling, which link alone would
  // miss.
  if (FileExists(path)) {
    if (existed) *existed = true;
    return false;
  }
  std::string target = ResolvePath(path);
  std::string tmp = target + ".tmp";
  if (!WriteTemp(tmp, data, size)) return false;
  // A hard link is made only when the name is free, so an existing file is never replaced.
  const bool linked = ::link(tmp.c_str(), target.c_str()) == 0;
  // A link failure other than EEXIST leaves *existed false.
  if (!linked && existed) *existed = errno == EEXIST;
  ::unlink(tmp.c_str());
  return linked;
}

std::string ExeDir() {
  char buf[PATH_MAX];
  // readlink writes no terminator, so the string is built from its returned length n.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  // Without /proc/self/exe, or on an error, the current folder is used.
  if (n <= 0) return ".";
  std::string p(buf, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  // e.g. "/opt/game/bin/game" gives "/opt/game/bin".
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

bool SetCwdToExeDir() { return ::chdir(ExeDir().c_str()) == 0; }

std::vector<std::string> ListDirSorted(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(ResolvePath(dir).c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  // readdir returns entries in no set order, and sorting makes listings repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

bool MakeDir(const std::string& dir) {
  std::string p = ResolvePath(dir);
  // EEXIST counts as success, so calling this on a folder that already exists is harmless.
  return ::mkdir(p.c_str(), 0755) == 0 || errno == EEXIST;
}

bool FileExists(const std::string& path) { return Exists(ResolvePath(path)); }

}  // namespace plat
