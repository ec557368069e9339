// vl-arc: the data archive tool.
//   vl-arc pack OUT.BIN [--stored] FILE...   entry IDs are the files' base names
//   vl-arc list ARCHIVE                      one entry ID per line
//   vl-arc extract ARCHIVE ID                the entry's bytes on standard output
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "archive/DataArchive.h"
#include "platform/sys/Fs.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: vl-arc pack OUT.BIN [--stored] FILE...\n"
               "       vl-arc list ARCHIVE\n"
               "       vl-arc extract ARCHIVE ID\n");
  // Status 2 marks a usage error, distinct from the 1 that main returns when a read, write or
  // archive call throws.
  return 2;
}

std::string BaseName(const std::string& path) {
  // Only '/' is treated as a separator, so a backslash path keeps its whole text as the entry ID.
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<uint8_t> Load(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, bytes)) throw std::runtime_error("cannot read " + path);
  return bytes;
}

int Pack(int argc, char** argv) {
  // Exactly OUT.BIN with no files still builds an archive with zero entries.
  if (argc < 3) return Usage();
  std::string out = argv[2];
  // Entries are packed unless --stored appears. The flag may sit anywhere after OUT.BIN and
  // applies to every file, because ArchiveBuild runs once on the full list.
  bool packed = true;
  std::vector<ArchiveEntry> entries;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--stored") == 0) {
      packed = false;
      continue;
    }
    entries.push_back({BaseName(argv[i]), Load(argv[i])});
  }
  std::vector<uint8_t> bytes = ArchiveBuild(entries, packed);
  if (!plat::WriteFileAtomic(out, bytes.data(), bytes.size())) throw std::runtime_error("cannot write " + out);
  return 0;
}

int List(int argc, char** argv) {
  if (argc != 3) return Usage();
  std::vector<uint8_t> bytes = Load(argv[2]);
  for (const ArchiveRecord& r : ArchiveReadDirectory(bytes, nullptr)) std::printf("%s\n", r.id.c_str());
  return 0;
}

int Extract(int argc, char** argv) {
  if (argc != 4) return Usage();
  std::unique_ptr<plat::MemoryStream> s = ArchiveExtract(argv[2], argv[3]);
  const auto& b = s->Bytes();
  // An empty entry writes nothing. A short write throws, and main turns that into status 1.
  if (!b.empty() && std::fwrite(b.data(), 1, b.size(), stdout) != b.size()) throw std::runtime_error("write failed");
  // A failing flush gives status 1 with no message.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string cmd = argv[1];
  try {
    if (cmd == "pack") return Pack(argc, argv);
    if (cmd == "list") return List(argc, argv);
    if (cmd == "extract") return Extract(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vl-arc: %s\n", e.what());
    return 1;
  }
  // An unknown command falls through to the usage text and status 2.
  return Usage();
}
