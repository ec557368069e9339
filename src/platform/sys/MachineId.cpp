/*
 * Derives a machine identifier from Linux sysfs, or from the machine-id file, under a given root.
 * FromAdapters scans the network class folder, keeps the adapters that IsPermanentAdapter accepts,
 * and picks the valid address with the lowest interface index. Only when no adapter qualifies is
 * the machine-id file read. Every read goes through ReadFirstLine, so a missing file reads as
 * empty and fails the checks.
 */
#include "platform/sys/MachineId.h"

#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace plat {
namespace {

namespace fs = std::filesystem;

std::string ReadFirstLine(const fs::path& p) {
  std::ifstream in(p);
  std::string line;
  if (in) std::getline(in, line);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

// "aa:bb:cc:dd:ee:ff" -> "AABBCCDDEEFF"; empty when malformed or all zero.
std::string MacToId(const std::string& text) {
  std::string out;
  bool nonZero = false;
  for (char c : text) {
    if (c == ':') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    if (c != '0') nonZero = true;
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  // Exactly 12 hex digits are required, so "aa:bb:cc:dd:ee" with 10 digits is rejected.
  if (out.size() != 12 || !nonZero) return {};
  return out;
}

// A permanent adapter has a backing device, is not a virtual interface and has the address
// the hardware came with (addr_assign_type 0).
bool IsPermanentAdapter(const fs::path& entry) {
  std::error_code ec;
  if (!fs::exists(entry / "device", ec)) return false;
  const fs::path real = fs::canonical(entry, ec);
  // The entry is resolved to its real location under /sys/devices, which is where virtual
  // interfaces are recognised.
  if (ec || real.generic_string().find("/devices/virtual/") != std::string::npos) return false;
  return ReadFirstLine(entry / "addr_assign_type") == "0";
}

long ReadIfIndex(const fs::path& entry) {
  const std::string s = ReadFirstLine(entry / "ifindex");
  // A missing or non-numeric index ranks last, as LONG_MAX.
  if (s.empty()) return LONG_MAX;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  return (end && *end == '\0') ? v : LONG_MAX;
}

std::string FromAdapters(const fs::path& netDir) {
  std::error_code ec;
  std::string best;
  long bestIndex = LONG_MAX;
  for (fs::directory_iterator it(netDir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path entry = it->path();
    if (!IsPermanentAdapter(entry)) continue;
    const std::string id = MacToId(ReadFirstLine(entry / "address"));
    const long index = ReadIfIndex(entry);
    // The lower index wins; an adapter with no readable index is taken only when nothing has been
    // chosen yet.
    if (!id.empty() && (best.empty() || index < bestIndex)) {
      best = id;
      bestIndex = index;
    }
  }
  return best;
}

std::string FromMachineIdFile(const fs::path& file) {
  std::string out;
  for (char c : ReadFirstLine(file)) {
    // Reading stops at the first non-hex character, and fewer than 12 digits before it gives an
    // empty result.
    if (!std::isxdigit(static_cast<unsigned char>(c))) break;
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    if (out.size() == 12) return out;
  }
  return {};
}

}  // namespace

std::string GetMachineId(const std::string& root) {
  std::string id = FromAdapters(fs::path(root + "/sys/class/net"));
  if (id.empty()) id = FromMachineIdFile(fs::path(root + "/etc/machine-id"));
  return id;
}

}  // namespace plat
