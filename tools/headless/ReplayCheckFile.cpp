/*
 * Writes and reads the replay check file as text: a version line, then one line for each key
 * ("end", "updates", "skipped", "state") and one "at" line per checkpoint. WriteCheckFile builds
 * the whole text in memory and writes it in one atomic call. ReadCheckFile accepts the keys in any
 * order and fills its result only when every line parsed.
 */
#include "ReplayCheckFile.h"

#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "platform/sys/Fs.h"

namespace headless {
namespace {

constexpr const char* kFirstLine = "vesperlance replay check 1";
constexpr size_t kMaxBytes = size_t{4} << 20;  // a five-stage game needs a few kilobytes
constexpr size_t kMaxPoints = 1000;            // five stages of 12000 updates need 200
// Indexed by RecordingEnd's value, so this order follows the enum's: play, game, screen, loading.
constexpr const char* kEndNames[] = {"play", "game", "screen", "loading"};

}  // namespace

const CheckPoint* ReplayCheck::Find(int stage, int64_t frame) const {
  for (const CheckPoint& p : points)
    if (p.stage == stage && p.frame == frame) return &p;
  return nullptr;
}

std::string CheckFilePath(const std::string& replayPath) { return replayPath + ".check"; }

bool WriteCheckFile(const std::string& path, const ReplayCheck& c, std::string& error) {
  std::ostringstream out;
  out << kFirstLine << "\n";
  out << "end " << c.endStage << " " << c.endAt << " " << kEndNames[static_cast<int>(c.end)] << "\n";
  out << "updates " << c.totalUpdates << "\n";
  out << "skipped " << c.skippedFrames << "\n";
  out << "state " << c.stateLine << "\n";
  for (const CheckPoint& p : c.points) {
    char hash[17];
    // Sixteen upper-case hex digits with leading zeros, the exact width the reader demands.
    std::snprintf(hash, sizeof hash, "%016" PRIX64, p.hash);
    out << "at " << p.stage << " " << p.frame << " " << hash << "\n";
  }
  const std::string text = out.str();
  if (!plat::WriteFileAtomic(path, text.data(), text.size())) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

bool ReadCheckFile(const std::string& path, ReplayCheck& out, std::string& error) {
  error.clear();
  if (!plat::FileExists(path)) return false;
  std::vector<uint8_t> bytes;
  std::string why;
  if (!plat::ReadFile(path, bytes, kMaxBytes, &why)) {
    error = "cannot read " + why;
    return false;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  if (!std::getline(in, line) || line != kFirstLine) {
    error = path + " is not a replay check file of this version";
    return false;
  }
  ReplayCheck c;
  bool haveEnd = false, haveState = false;
  int lineNo = 1;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream words(line);
    std::string key;
    words >> key;
    bool ok = true;
    if (key == "end") {
      std::string where;
      // A later "end" line replaces an earlier one; an unknown end name fails the line.
      ok = static_cast<bool>(words >> c.endStage >> c.endAt >> where);
      int kind = -1;
      for (int k = 0; k < 4; ++k)
        if (where == kEndNames[k]) kind = k;
      ok = ok && kind >= 0;
      if (ok) c.end = static_cast<RecordingEnd>(kind);
      haveEnd = true;
    } else if (key == "updates") {
      ok = static_cast<bool>(words >> c.totalUpdates);
    } else if (key == "skipped") {
      ok = static_cast<bool>(words >> c.skippedFrames) && c.skippedFrames >= 0;
    } else if (key == "state") {
      // Everything after "state " is kept as it stands, spaces included, since the state line is
      // free text.
      c.stateLine = line.size() > 6 ? line.substr(6) : "";
      haveState = true;
    } else if (key == "at") {
      CheckPoint p;
      std::string hash;
      ok = static_cast<bool>(words >> p.stage >> p.frame >> hash) && hash.size() == 16 &&
           std::sscanf(hash.c_str(), "%16" SCNx64, &p.hash) == 1 && c.points.size() < kMaxPoints;
      if (ok) c.points.push_back(p);
    } else {
      // A blank line is allowed; any other unknown key fails.
      ok = key.empty();
    }
    // Checked after every line, so a negative stage, frame or update count is reported at the line
    // that set it.
    if (!ok || c.endStage < 0 || c.endAt < 0 || c.totalUpdates < 0) {
      error = path + ": line " + std::to_string(lineNo) + " is damaged";
      return false;
    }
  }
  if (!haveEnd || !haveState) {
    error = path + " is incomplete";
    return false;
  }
  // out is assigned only here, so a failed read leaves the caller's ReplayCheck untouched.
  out = std::move(c);
  return true;
}

}  // namespace headless
