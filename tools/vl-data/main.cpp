// vl-data: builds and checks the game data.
//   vl-data skeleton MANIFEST ARCHIVE OUTDIR   writes the archive's skeleton entries into OUTDIR
//                                              (files whose bytes are unchanged are left alone)
//   vl-data stage1 OUT IMAGE0..IMAGE7 PATHS    writes the stage-1 stream
//   vl-data check [--report] [--manifest FILE] run in the game folder: every manifest entry
//                                              exists and parses as its format
#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Formats.h"
#include "Manifest.h"
#include "Skeleton.h"
#include "archive/DataArchive.h"
#include "platform/sys/Fs.h"

using namespace vldata;

namespace {

// Prints the three command forms to stderr and returns 2, so every `return Usage()` ends the
// program with status 2 for bad arguments, apart from status 1 for failed work.
int Usage() {
  std::fprintf(stderr,
               "usage: vl-data skeleton MANIFEST ARCHIVE OUTDIR\n"
               "       vl-data stage1 OUT IMAGE0 ... IMAGE7 PATHS\n"
               "       vl-data check [--report] [--manifest FILE]\n");
  return 2;
}

// Prints every error LoadManifest collected before throwing, so the user sees them all at once;
// main turns the throw into exit status 1.
std::vector<ManifestEntry> LoadOrThrow(const std::string& path) {
  std::vector<ManifestEntry> m;
  std::vector<std::string> errors;
  if (!LoadManifest(path, m, errors)) {
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    throw std::runtime_error("manifest has errors");
  }
  return m;
}

// Leaves the file alone when it already holds exactly these bytes, so its timestamp does not
// change; a file that is missing or unreadable fails ReadFile and is written.
void WriteIfChanged(const std::string& path, const Bytes& bytes) {
  Bytes old;
  if (plat::ReadFile(path, old) && old == bytes) return;
  if (!plat::WriteFileAtomic(path, bytes.data(), bytes.size())) throw std::runtime_error("cannot write " + path);
}

int Skeleton(int argc, char** argv) {
  // Five arguments: program, "skeleton", MANIFEST, ARCHIVE, OUTDIR.
  if (argc != 5) return Usage();
  const auto manifest = LoadOrThrow(argv[2]);
  const std::string archive = argv[3], dir = argv[4];
  plat::MakeDir(dir);
  for (const auto& e : manifest)
    if (e.archive == archive && e.status == "skeleton") WriteIfChanged(dir + "/" + e.entry, MakeSkeleton(e, manifest));
  return 0;
}

int Stage1(int argc, char** argv) {
  // Twelve arguments: program, "stage1", OUT, the eight images and PATHS.
  if (argc != 12) return Usage();
  // The stream is one version byte 0, then the eight BMP files whole in argument order, then the
  // path table, then a zeroed wave table; Fetch finds the paths by counting back from the end, so
  // this order must hold.
  Bytes out{0};  // version
  for (int i = 0; i < 8; ++i) {
    Bytes img;
    if (!plat::ReadFile(argv[3 + i], img)) throw std::runtime_error(std::string("cannot read ") + argv[3 + i]);
    const std::string err = CheckBmp(img, "");
    if (!err.empty()) throw std::runtime_error(std::string(argv[3 + i]) + ": " + err);
    out.insert(out.end(), img.begin(), img.end());
  }
  Bytes text;
  if (!plat::ReadFile(argv[11], text)) throw std::runtime_error(std::string("cannot read ") + argv[11]);
  std::vector<int32_t> xy;
  const std::string err = ParsePaths(text, xy);
  if (!err.empty()) throw std::runtime_error(std::string(argv[11]) + ": " + err);
  const auto* p = reinterpret_cast<const uint8_t*>(xy.data());
  // Each int32_t takes 4 bytes, copied in the host's byte order.
  out.insert(out.end(), p, p + xy.size() * 4);
  out.resize(out.size() + kStage1WaveTableBytes, 0);
  if (!plat::WriteFileAtomic(argv[2], out.data(), out.size())) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  return 0;
}

// The archives of the game folder, read once.
class DataFolder {
 public:
  // Entry bytes, or nothing with the reason in *why.
  std::optional<Bytes> Entry(const std::string& archive, const std::string& id, std::string* why) {
    // Open caches per archive name, so a failed open is reported again without being retried.
    Archive& a = Open(archive);
    if (!a.error.empty()) {
      if (why) *why = a.error;
      return std::nullopt;
    }
    try {
      // The stream is shared by every lookup in this archive, so it is rewound before each
      // extraction.
      a.stream->Seek(0);
      return ArchiveExtractFromStream(*a.stream, id)->Bytes();
    } catch (const std::exception& e) {
      if (why) *why = e.what();
      return std::nullopt;
    }
  }
  std::vector<std::string> Ids(const std::string& archive) {
    Archive& a = Open(archive);
    std::vector<std::string> ids;
    // An archive that failed to open lists no ids, so StrayEntries finds nothing stray in it.
    if (a.error.empty())
      for (const auto& r : ArchiveReadDirectory(a.stream->View(), nullptr)) ids.push_back(r.id);
    return ids;
  }

 private:
  struct Archive {
    std::unique_ptr<plat::MemoryStream> stream;
    std::string error;
  };
  Archive& Open(const std::string& name) {
    // try_emplace inserts an empty Archive only on the first request for a name; fresh is false
    // afterwards.
    auto [it, fresh] = archives_.try_emplace(name);
    if (fresh) {
      Bytes bytes;
      if (!plat::ReadFile("./Data/" + name, bytes)) {
        it->second.error = "cannot open ./Data/" + name;
      } else {
        it->second.stream = std::make_unique<plat::MemoryStream>(std::move(bytes));
        try {
          // The directory is read once here only to validate it; a throw is stored as the
          // archive's error.
          ArchiveReadDirectory(it->second.stream->View(), nullptr);
        } catch (const std::exception& e) {
          it->second.error = e.what();
        }
      }
    }
    return it->second;
  }
  std::map<std::string, Archive> archives_;
};

class Checker {
 public:
  explicit Checker(const std::vector<ManifestEntry>& m) : manifest_(m) {}

  int Run(bool report) {
    // The map lists first: the other lists index the texture list, and stage maps place the
    // types the lists hold.
    for (const auto& e : manifest_)
      if (e.Kind() == "texturelist") {
        // If several texturelist entries exist, the last one sets the catalogue and its archive.
        mapArchive_ = e.archive;
        catalogue_ = ReadMapCatalogue(Lookup(e.archive));
      }
    // Entries are checked in manifest order: an spr must come before the mot of the same stem, and
    // mot rows must follow one another.
    for (const auto& e : manifest_) {
      const std::string err = CheckOne(e);
      if (!err.empty()) {
        std::printf("FAIL %s/%s (%s): %s\n", e.archive.c_str(), e.entry.c_str(), e.format.c_str(), err.c_str());
        ++failures_;
      }
    }
    StrayEntries();
    std::map<std::string, int> byStatus;
    std::map<std::string, int> skeletonsByOwner;
    for (const auto& e : manifest_) {
      ++byStatus[e.status];
      if (e.status == "skeleton") ++skeletonsByOwner[e.owner];
    }
    std::printf("vl-data check: %zu entries, %d failed\n", manifest_.size(), failures_);
    if (report) {
      std::printf("real: %d  skeleton: %d  external: %d\n", byStatus["real"], byStatus["skeleton"], byStatus["external"]);
      for (const auto& [owner, n] : skeletonsByOwner) std::printf("  skeletons owned by %-12s %d\n", owner.c_str(), n);
    }
    // Stray entries also count as failures, so the exit status is 1 if anything failed.
    return failures_ ? 1 : 0;
  }

 private:
  EntryLookup Lookup(const std::string& archive) {
    // The closure captures this, so it is valid only while the Checker lives.
    return [this, archive](const std::string& id) { return data_.Entry(archive, id, nullptr); };
  }

  std::optional<Bytes> Fetch(const ManifestEntry& e, std::string& why) {
    if (e.archive == "bgm") {
      Bytes b;
      // bgm entries are loose files, not archive members.
      if (!plat::ReadFile("./bgm/" + e.entry, b)) {
        why = "cannot open ./bgm/" + e.entry;
        return std::nullopt;
      }
      return b;
    }
    if (e.archive == "Stage1.BIN") {
      // Stage1.BIN is read and split once; its error, if any, is returned for every stage-1 entry.
      if (!stage1Loaded_) {
        stage1Loaded_ = true;
        if (!plat::ReadFile("./Data/Stage1.BIN", stage1_)) stage1Error_ = "cannot open ./Data/Stage1.BIN";
        else stage1Error_ = SplitStage1(stage1_, stage1Parts_);
      }
      if (!stage1Error_.empty()) {
        why = stage1Error_;
        return std::nullopt;
      }
      if (e.Kind() == "paths") {
        // The path table lies just before the wave table at the stream's end, 8 bytes per point.
        const size_t at = stage1_.size() - kStage1WaveTableBytes - 8 * kStage1PathPoints;
        return Bytes(stage1_.begin() + at, stage1_.begin() + at + 8 * kStage1PathPoints);
      }
      int index = -1;
      // Only indices 0 to 7 are accepted; any other entry name gets the naming rule as its error.
      if (std::sscanf(e.entry.c_str(), "image%d.bmp", &index) != 1 || index < 0 || index > 7) {
        why = "stage-1 entries are image0.bmp..image7.bmp and paths.txt";
        return std::nullopt;
      }
      const View v = stage1Parts_.images[static_cast<size_t>(index)];
      return Bytes(v.begin(), v.end());
    }
    return data_.Entry(e.archive, e.entry, &why);
  }

  std::string CheckOne(const ManifestEntry& e) {
    std::string why;
    auto bytes = Fetch(e, why);
    if (!bytes) return why;
    const View b = *bytes;
    const std::string kind = e.Kind(), param = e.Param();
    if (kind == "bmp") return CheckBmp(b, param);
    if (kind == "spr") {
      int parts = 0;
      // param is the sprite format's argument and must be a number, or stoi throws and main
      // reports it.
      std::string err = CheckSpr(b, std::stoi(param), &parts);
      // The part count is stored under the name without its extension, so "a.spr" serves "a.mot".
      figureParts_[e.entry.substr(0, e.entry.rfind('.'))] = parts;
      return err;
    }
    if (kind == "mot") {
      int first = 0, last = -1;
      // param is "first-last"; if it does not parse, last stays -1.
      std::sscanf(param.c_str(), "%d-%d", &first, &last);
      // Rows are global and contiguous across mot files: after "0-9", nextRow_ is 10, and the next
      // mot must start at 10.
      if (first != nextRow_)
        return "starts at global row " + std::to_string(first) + ", but the files before end at " +
               std::to_string(nextRow_ - 1);
      nextRow_ = last + 1;
      auto fig = figureParts_.find(e.entry.substr(0, e.entry.rfind('.')));
      // Row count is last - first + 1, 10 for "0-9"; -1 tells CheckMot that no sprite of that stem
      // was seen earlier.
      return CheckMot(b, last - first + 1, fig == figureParts_.end() ? -1 : fig->second);
    }
    if (kind == "sx") return CheckSx(b);
    if (kind == "script") return CheckScript(b, param == "stage");
    if (kind == "wave") return CheckWaveTable(b);
    if (kind == "names" || kind == "texturelist") return CheckNameList(b, Lookup(e.archive), nullptr);
    // Zero textures when no texturelist entry exists, since catalogue_ then stays default.
    const int textures = static_cast<int>(catalogue_.textures.size());
    if (kind == "meshlist") return CheckMeshList(b, Lookup(e.archive), textures);
    if (kind == "billboardlist") return CheckBillboardList(b, catalogue_.textures);
    if (kind == "effectlist") return CheckEffectList(b, textures);
    // Only stage maps in the texture list's archive are checked against the catalogue.
    if (kind == "stg") return CheckStageMap(b, e.archive == mapArchive_ ? &catalogue_ : nullptr);
    if (kind == "wav") return CheckWav(b);
    if (kind == "ao") return CheckAo(b);
    if (kind == "paths") {
      // The stream holds the binary tables; the check reads the 8-point hold counts.
      for (size_t i = 100; i < 108; ++i) {
        int32_t hold;
        // Points 100 to 107 form the 8-point table; each point's second int32 is its hold count,
        // reported as point 0 to 7.
        std::memcpy(&hold, b.data() + 8 * i + 4, 4);
        if (hold <= 0) return "point " + std::to_string(i - 100) + " of the 8-point table has hold count 0";
      }
      return {};
    }
    return "unknown format '" + e.format + "'";
  }

  // Entries packed into an archive but missing from the manifest.
  void StrayEntries() {
    // Names are compared in lower case, so "Foo.BMP" in the archive matches "foo.bmp" in the
    // manifest.
    std::map<std::string, std::map<std::string, bool>> listed;
    for (const auto& e : manifest_) {
      std::string lower = e.entry;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      listed[e.archive][lower] = true;
    }
    for (const auto& [archive, names] : listed) {
      // These two are not packed archives, so they have no directory to scan.
      if (archive == "bgm" || archive == "Stage1.BIN") continue;
      for (std::string id : data_.Ids(archive)) {
        // The id's own spelling is kept for the message.
        const std::string shown = id;
        for (char& c : id) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!names.count(id)) {
          std::printf("FAIL %s/%s: packed but not in the manifest\n", archive.c_str(), shown.c_str());
          ++failures_;
        }
      }
    }
  }

  // A reference: the manifest vector must outlive the Checker, as the local in Check does.
  const std::vector<ManifestEntry>& manifest_;
  DataFolder data_;
  // Sprite part counts by entry stem, filled by spr checks and read by mot checks.
  std::map<std::string, int> figureParts_;
  // The first global row the next mot entry must start at.
  int nextRow_ = 0;
  MapCatalogue catalogue_;
  std::string mapArchive_;
  int failures_ = 0;
  // Set before the read, so a failed load is not retried.
  bool stage1Loaded_ = false;
  Bytes stage1_;
  Stage1Parts stage1Parts_;
  std::string stage1Error_;
};

int Check(int argc, char** argv) {
  bool report = false;
  // VL_MANIFEST is the default path unless --manifest names another.
  std::string manifest = VL_MANIFEST;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--report") == 0) report = true;
    else if (std::strcmp(argv[i], "--manifest") == 0 && i + 1 < argc) manifest = argv[++i];
    else return Usage();
  }
  const auto m = LoadOrThrow(manifest);
  return Checker(m).Run(report);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string cmd = argv[1];
  // Any exception from a command is printed as one line and gives status 1.
  try {
    if (cmd == "skeleton") return Skeleton(argc, argv);
    if (cmd == "stage1") return Stage1(argc, argv);
    if (cmd == "check") return Check(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vl-data: %s\n", e.what());
    return 1;
  }
  // Reached only for an unknown command name.
  return Usage();
}
