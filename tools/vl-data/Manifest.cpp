/*
 * Reads the manifest text line by line into ManifestEntry records, splitting each line at
 * whitespace into up to six fields, and collects one message per problem while still keeping every
 * entry it could read. Kind and Param split the format field for the code that dispatches on it.
 */
#include "Manifest.h"

#include <set>
#include <sstream>
#include <vector>

#include "platform/sys/Fs.h"

namespace vldata {

std::string ManifestEntry::Kind() const { return format.substr(0, format.find(':')); }
std::string ManifestEntry::Param() const {
  size_t c = format.find(':');
  return c == std::string::npos ? std::string() : format.substr(c + 1);
}

bool LoadManifest(const std::string& path, std::vector<ManifestEntry>& out, std::vector<std::string>& errors) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, bytes)) {
    errors.push_back("cannot read manifest " + path);
    return false;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  std::string line;
  std::set<std::string> seen;
  const std::set<std::string> statuses = {"skeleton", "real", "external"};
  // n starts at 1 and also rises for blank and comment lines, so messages and e.line match the
  // file's own line numbers.
  for (int n = 1; std::getline(in, line); ++n) {
    // Dropping a trailing CR lets CRLF files parse like LF files.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::istringstream fields(line);
    ManifestEntry e;
    e.line = n;
    fields >> e.archive >> e.entry >> e.format >> e.owner >> e.status >> e.source;
    std::string extra;
    const std::string where = path + ":" + std::to_string(n) + ": ";
    // An empty status means fewer than five fields were read, and a successful read into extra
    // means a seventh field; either way the line is reported and not added.
    if (e.status.empty() || (fields >> extra)) {
      errors.push_back(where + "expected: archive entry format owner status [source]");
      continue;
    }
    if (!statuses.count(e.status)) errors.push_back(where + "unknown status '" + e.status + "'");
    if (e.status == "real" && e.source.empty()) errors.push_back(where + "a real entry needs a source");
    // Duplicates are keyed on archive plus entry; the second listing is reported but still
    // appended to out.
    if (!seen.insert(e.archive + "/" + e.entry).second) errors.push_back(where + "entry listed twice");
    out.push_back(e);
  }
  // The result looks at the whole errors vector, so messages already in it on entry also make this
  // false.
  return errors.empty();
}

}  // namespace vldata
