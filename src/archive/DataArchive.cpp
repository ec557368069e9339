#include "archive/DataArchive.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "platform/sys/Fs.h"

namespace {

const char kMagic[4] = {'Q', 'D', 'A', '0'};
const char kBadHeader[] = "Quadruple D Archiveの扱えるデータではありません";
constexpr size_t kBlockSize = 8192;   // bytes of input coded per block by the packer
constexpr int kMaxPairDepth = 64;     // nesting limit the packer keeps (the reader allows 256)
// No entry of ours comes near this; a larger unpacked size can only be damage.
constexpr uint32_t kMaxUnpackedSize = 256u << 20;

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

std::string AsciiLower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

[[noreturn]] void Malformed(const std::string& what) { throw EQDAError("damaged archive: " + what); }

// Reader over the packed bytes; any read past the end is a damaged archive.
class PackedReader {
 public:
  explicit PackedReader(std::span<const uint8_t> d) : d_(d) {}
  bool AtEnd() const { return pos_ >= d_.size(); }
  uint8_t Byte() {
    if (pos_ >= d_.size()) Malformed("pair-coded data ends inside a block");
    return d_[pos_++];
  }
  uint32_t U32() {
    if (d_.size() - pos_ < 4) Malformed("pair-coded data ends inside a block");
    uint32_t v = ReadU32(d_.data() + pos_);
    pos_ += 4;
    return v;
  }
  const uint8_t* Take(uint32_t n) {
    if (d_.size() - pos_ < n) Malformed("block data length runs past the packed size");
    const uint8_t* p = d_.data() + pos_;
    pos_ += n;
    return p;
  }

 private:
  std::span<const uint8_t> d_;
  size_t pos_ = 0;
};

// Reads one block's pair table into left/right.
void ReadPairTable(PackedReader& in, uint8_t* left, uint8_t* right) {
  for (int i = 0; i < 256; ++i) left[i] = static_cast<uint8_t>(i);
  int c = 0;
  int count = in.Byte();
  for (;;) {
    if (count > 127) {
      c += count - 127;
      count = 0;
      if (c > 256) Malformed("literal skip runs past code 255");
    }
    if (c == 256) break;
    for (int i = 0; i <= count; ++i) {
      if (c >= 256) Malformed("pair table runs past code 255");
      left[c] = in.Byte();
      if (left[c] != c) right[c] = in.Byte();
      ++c;
    }
    if (c == 256) break;
    count = in.Byte();
  }
}

}  // namespace

EDataFileError::EDataFileError(const std::string& file, const std::string& entry, const std::string& problem)
    : std::runtime_error("the data file " + file + (entry.empty() ? "" : " (entry " + entry + ")") + " " + problem +
                         ". The game's data is damaged or incomplete: reinstall the game (or rebuild its data"
                         " with `make build`) and start it again."),
      file_(file) {}

namespace {

// Expands one block's codes the plain way, one stack step per pair. The reference behaviour:
// every fault (nesting past the stack, output past the unpacked size) is raised here.
void ExpandBlockSlow(const uint8_t* left, const uint8_t* right, const uint8_t* src, const uint8_t* end, uint8_t* dst,
                     size_t& outPos, size_t unpackedSize) {
  uint8_t stack[256];
  size_t sp = 0;
  for (;;) {
    uint8_t code;
    if (sp) {
      code = stack[--sp];
    } else {
      if (src == end) break;
      code = *src++;
    }
    if (left[code] == code) {
      if (outPos >= unpackedSize) Malformed("expansion runs past the unpacked size");
      dst[outPos++] = code;
    } else {
      if (sp + 2 > sizeof stack) Malformed("pairs nest deeper than the expansion stack");
      stack[sp++] = right[code];
      stack[sp++] = left[code];
    }
  }
}

// One block's codes expanded once each into a dictionary, so the data copies whole strings.
// Anything the plain expansion would refuse (a cycle, nesting past its stack, strings longer
// than the output has room for) makes Expand answer false, and the caller expands the block
// the plain way, which raises the fault exactly as before. Short strings are copied as a
// fixed 16 bytes: what lands past a string's end is overwritten by the strings after it, and
// the caller clears what could stay past the last one.
class BlockDictionary {
 public:
  static constexpr size_t kCopySlack = 16;

  BlockDictionary(const uint8_t* left, const uint8_t* right, size_t room) : left_(left), right_(right), room_(room) {
    state_.fill(kUnknown);
  }

  bool Expand(const uint8_t* src, const uint8_t* end, uint8_t* dst, size_t& outPos, size_t unpackedSize) {
    size_t pos = outPos;
    for (; src != end; ++src) {
      const uint8_t code = *src;
      if (left_[code] == code) {
        if (pos >= unpackedSize) return false;
        dst[pos++] = code;
        continue;
      }
      if (state_[code] != kDone && !Resolve(code)) return false;
      const size_t len = len_[code];
      if (len > unpackedSize - pos) return false;
      const uint8_t* from = strings_.data() + off_[code];
      if (len <= kCopySlack && unpackedSize - pos >= kCopySlack)
        std::memcpy(dst + pos, from, kCopySlack);
      else
        std::memcpy(dst + pos, from, len);
      pos += len;
    }
    outPos = pos;
    return true;
  }

 private:
  enum : uint8_t { kUnknown, kBusy, kDone };
  // The plain expansion's stack holds 256 codes. A pair pushes its two halves; the right one
  // waits while the left one expands, so a pair needs max(2, 1 + left's need, right's need).
  static constexpr size_t kStackLimit = 256;
  static constexpr size_t kMaxStrings = 4u << 20;  // well-formed blocks stay far below this

  bool Resolve(uint8_t code) {
    if (state_[code] == kBusy) return false;  // a pair that contains itself
    state_[code] = kBusy;
    const uint8_t l = left_[code], r = right_[code];
    const bool leftPair = left_[l] != l, rightPair = left_[r] != r;
    if (leftPair && state_[l] != kDone && !Resolve(l)) return false;
    if (rightPair && state_[r] != kDone && !Resolve(r)) return false;
    need_[code] = std::max({size_t{2}, 1 + (leftPair ? need_[l] : 0), rightPair ? need_[r] : 0});
    if (need_[code] > kStackLimit) return false;
    const size_t lenLeft = leftPair ? len_[l] : 1, len = lenLeft + (rightPair ? len_[r] : 1);
    if (len > room_ || used_ + len > kMaxStrings) return false;
    const size_t at = used_;
    strings_.resize(at + len + kCopySlack);  // the slack keeps fixed-size copies inside
    Append(l, leftPair, at);
    Append(r, rightPair, at + lenLeft);
    used_ = at + len;
    off_[code] = static_cast<uint32_t>(at);
    len_[code] = static_cast<uint32_t>(len);
    state_[code] = kDone;
    return true;
  }

  void Append(uint8_t code, bool pair, size_t at) {
    if (pair)
      std::memcpy(strings_.data() + at, strings_.data() + off_[code], len_[code]);
    else
      strings_[at] = code;
  }

  const uint8_t* left_;
  const uint8_t* right_;
  size_t room_;
  std::array<uint8_t, 256> state_;
  std::array<uint32_t, 256> off_{}, len_{};
  std::array<size_t, 256> need_{};
  std::vector<uint8_t> strings_;
  size_t used_ = 0;
};

}  // namespace

std::vector<uint8_t> ArchiveExpand(std::span<const uint8_t> packed, uint32_t unpackedSize) {
  if (unpackedSize > kMaxUnpackedSize) Malformed("unpacked size larger than 256 MiB");
  std::vector<uint8_t> out(unpackedSize);
  uint8_t* dst = out.data();
  size_t outPos = 0;
  PackedReader in(packed);
  uint8_t left[256], right[256];
  while (!in.AtEnd()) {
    ReadPairTable(in, left, right);
    uint32_t n = in.U32();
    const uint8_t* src = in.Take(n);
    BlockDictionary dictionary(left, right, unpackedSize - outPos);
    size_t pos = outPos;
    if (dictionary.Expand(src, src + n, dst, pos, unpackedSize))
      outPos = pos;
    else
      ExpandBlockSlow(left, right, src, src + n, dst, outPos, unpackedSize);
  }
  // A short expansion leaves a zero tail, also where the last string was copied long.
  if (outPos < unpackedSize)
    std::memset(dst + outPos, 0, std::min<size_t>(BlockDictionary::kCopySlack, unpackedSize - outPos));
  return out;
}

namespace {

// Codes one block of at most kBlockSize bytes: repeatedly replaces the most frequent pair of
// adjacent codes by a code that does not occur in the block, then writes table and data.
void PackBlock(std::span<const uint8_t> block, std::vector<uint8_t>& out) {
  std::vector<uint8_t> buf(block.begin(), block.end());
  uint8_t left[256], right[256];
  int depth[256];
  bool used[256] = {};
  for (int i = 0; i < 256; ++i) {
    left[i] = static_cast<uint8_t>(i);
    depth[i] = 0;
  }
  for (uint8_t b : buf) used[b] = true;
  std::vector<uint16_t> counts(65536, 0);

  int nextFree = 0;
  for (;;) {
    while (nextFree < 256 && used[nextFree]) ++nextFree;
    if (nextFree >= 256 || buf.size() < 2) break;
    // Count pairs and keep the most frequent one (first reached on ties: deterministic).
    int best = -1, bestCount = 3;  // a pair must save more than its table entry costs
    for (size_t i = 0; i + 1 < buf.size(); ++i) {
      int key = (buf[i] << 8) | buf[i + 1];
      int cnt = ++counts[key];
      if (cnt > bestCount && std::max(depth[buf[i]], depth[buf[i + 1]]) < kMaxPairDepth) {
        bestCount = cnt;
        best = key;
      }
    }
    for (size_t i = 0; i + 1 < buf.size(); ++i) counts[(buf[i] << 8) | buf[i + 1]] = 0;
    if (best < 0) break;
    const uint8_t a = static_cast<uint8_t>(best >> 8), b = static_cast<uint8_t>(best & 0xFF);
    const uint8_t code = static_cast<uint8_t>(nextFree);
    used[code] = true;
    left[code] = a;
    right[code] = b;
    depth[code] = std::max(depth[a], depth[b]) + 1;
    size_t w = 0;
    for (size_t r = 0; r < buf.size();) {
      if (r + 1 < buf.size() && buf[r] == a && buf[r + 1] == b) {
        buf[w++] = code;
        r += 2;
      } else {
        buf[w++] = buf[r++];
      }
    }
    buf.resize(w);
  }

  // Pair table in run form: a count byte above 127 skips (count - 127) literal codes and is
  // followed by one entry; a count byte up to 127 introduces count + 1 entries.
  auto literalRun = [&](int c) {
    int r = 0;
    while (c + r < 256 && left[c + r] == c + r) ++r;
    return r;
  };
  auto putEntry = [&](int c) {
    out.push_back(left[c]);
    if (left[c] != c) out.push_back(right[c]);
  };
  int c = 0;
  while (c < 256) {
    int run = literalRun(c);
    if (run >= 2 || (run == 1 && c == 255)) {
      int skip = std::min(run, 128);
      out.push_back(static_cast<uint8_t>(127 + skip));
      c += skip;
      if (c == 256) break;
      putEntry(c++);
      continue;
    }
    int start = c, n = 0;
    while (c < 256 && n < 128 && (c == start || literalRun(c) < 3)) {
      ++c;
      ++n;
    }
    out.push_back(static_cast<uint8_t>(n - 1));
    for (int k = start; k < c; ++k) putEntry(k);
  }
  PutU32(out, static_cast<uint32_t>(buf.size()));
  out.insert(out.end(), buf.begin(), buf.end());
}

}  // namespace

std::vector<uint8_t> ArchivePairPack(std::span<const uint8_t> data) {
  std::vector<uint8_t> out;
  for (size_t pos = 0; pos < data.size(); pos += kBlockSize)
    PackBlock(data.subspan(pos, std::min(kBlockSize, data.size() - pos)), out);
  return out;
}

std::vector<uint8_t> ArchiveBuild(const std::vector<ArchiveEntry>& entries, bool packed) {
  std::vector<std::vector<uint8_t>> bodies;
  bodies.reserve(entries.size());
  for (const ArchiveEntry& e : entries) {
    if (e.id.size() >= kArchiveIdSize) throw EQDAError("entry ID longer than 255 bytes: " + e.id);
    bodies.push_back(packed ? ArchivePairPack(e.data) : e.data);
  }
  std::vector<uint8_t> out;
  PutU32(out, packed ? 1u : 0u);
  out.insert(out.end(), kMagic, kMagic + 4);
  PutU32(out, static_cast<uint32_t>(entries.size()));
  out.resize(kArchiveHeaderSize, 0);
  uint64_t offset = kArchiveHeaderSize + entries.size() * kArchiveRecordSize;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (offset + bodies[i].size() > UINT32_MAX) throw EQDAError("archive larger than 4 GiB");
    PutU32(out, static_cast<uint32_t>(offset));
    PutU32(out, static_cast<uint32_t>(bodies[i].size()));
    PutU32(out, static_cast<uint32_t>(entries[i].data.size()));
    size_t idPos = out.size();
    out.resize(idPos + kArchiveIdSize, 0);
    std::memcpy(out.data() + idPos, entries[i].id.data(), entries[i].id.size());
    offset += bodies[i].size();
  }
  for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

std::vector<ArchiveRecord> ArchiveReadDirectory(std::span<const uint8_t> archive, bool* packed) {
  if (archive.size() < kArchiveHeaderSize || std::memcmp(archive.data() + 4, kMagic, 4) != 0)
    throw EQDAError(kBadHeader);
  const int32_t count = static_cast<int32_t>(ReadU32(archive.data() + 8));
  if (count < 0) Malformed("negative entry count");
  if (static_cast<uint64_t>(count) * kArchiveRecordSize > archive.size() - kArchiveHeaderSize)
    Malformed("directory runs past the end of the file");
  if (packed) *packed = ReadU32(archive.data()) == 1;
  std::vector<ArchiveRecord> records(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* r = archive.data() + kArchiveHeaderSize + static_cast<size_t>(i) * kArchiveRecordSize;
    ArchiveRecord& rec = records[static_cast<size_t>(i)];
    rec.offset = ReadU32(r);
    rec.packedSize = ReadU32(r + 4);
    rec.unpackedSize = ReadU32(r + 8);
    const char* id = reinterpret_cast<const char*>(r + 12);
    rec.id.assign(id, strnlen(id, kArchiveIdSize));
  }
  return records;
}

bool ArchiveHeaderValid(plat::MemoryStream& archive) {
  if (archive.Remaining() < 8) return false;
  return std::memcmp(archive.View().data() + archive.Position() + 4, kMagic, 4) == 0;
}

namespace {

// The first record whose ID matches without regard to case.
const ArchiveRecord& FindRecord(const std::vector<ArchiveRecord>& records, const std::string& id) {
  const std::string want = AsciiLower(id);
  for (const ArchiveRecord& r : records) {
    if (AsciiLower(r.id) != want) continue;
    // A record whose data offset is 0 would point into the header: it counts as not found.
    if (r.offset == 0) break;
    return r;
  }
  throw EQDAError("アーカイブ内には指定されたID '" + id + "' を持つデータが見つかりません");
}

uint32_t StoredSize(const ArchiveRecord& r, bool packed) { return packed ? r.packedSize : r.unpackedSize; }

void CheckInFile(const ArchiveRecord& r, bool packed, uint64_t fileSize) {
  if (r.offset > fileSize || StoredSize(r, packed) > fileSize - r.offset)
    Malformed("data of '" + r.id + "' runs past the end of the file");
}

std::unique_ptr<plat::MemoryStream> Decode(std::span<const uint8_t> body, const ArchiveRecord& r, bool packed) {
  if (packed) return std::make_unique<plat::MemoryStream>(ArchiveExpand(body, r.unpackedSize));
  return std::make_unique<plat::MemoryStream>(std::vector<uint8_t>(body.begin(), body.end()));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

bool ReadAt(std::FILE* f, uint64_t offset, void* dst, size_t n) {
  return fseeko(f, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(dst, 1, n, f) == n;
}

}  // namespace

std::unique_ptr<plat::MemoryStream> ArchiveExtractFromStream(plat::MemoryStream& archive, const std::string& id) {
  // The header and directory are read from the current position; data offsets are absolute.
  std::span<const uint8_t> all = archive.View();
  bool packed = false;
  const std::vector<ArchiveRecord> records = ArchiveReadDirectory(all.subspan(archive.Position()), &packed);
  archive.Seek(0);
  const ArchiveRecord& hit = FindRecord(records, id);
  CheckInFile(hit, packed, all.size());
  const uint32_t stored = StoredSize(hit, packed);
  archive.Seek(static_cast<size_t>(hit.offset) + stored);
  return Decode(all.subspan(hit.offset, stored), hit, packed);
}

std::unique_ptr<plat::MemoryStream> ArchiveExtract(const std::string& archivePath, const std::string& id) {
  // Reads only the header, the directory and the one entry: stage archives hold megabytes.
  std::unique_ptr<std::FILE, FileCloser> f(plat::OpenRegularFile(archivePath));
  struct stat st;
  if (!f || fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode))
    throw EArchiveOpenError("cannot open archive file " + archivePath);
  const uint64_t fileSize = static_cast<uint64_t>(st.st_size);
  std::vector<uint8_t> head(kArchiveHeaderSize);
  if (fileSize < kArchiveHeaderSize || !ReadAt(f.get(), 0, head.data(), head.size()) ||
      std::memcmp(head.data() + 4, kMagic, 4) != 0)
    throw EQDAError(kBadHeader);
  const int32_t count = static_cast<int32_t>(ReadU32(head.data() + 8));
  if (count < 0) Malformed("negative entry count");
  const uint64_t dirBytes = static_cast<uint64_t>(count) * kArchiveRecordSize;
  if (dirBytes > fileSize - kArchiveHeaderSize) Malformed("directory runs past the end of the file");
  head.resize(kArchiveHeaderSize + dirBytes);
  if (!ReadAt(f.get(), kArchiveHeaderSize, head.data() + kArchiveHeaderSize, dirBytes))
    throw EArchiveOpenError("cannot read archive file " + archivePath);
  bool packed = false;
  const std::vector<ArchiveRecord> records = ArchiveReadDirectory(head, &packed);
  const ArchiveRecord& hit = FindRecord(records, id);
  CheckInFile(hit, packed, fileSize);
  std::vector<uint8_t> body(StoredSize(hit, packed));
  if (!ReadAt(f.get(), hit.offset, body.data(), body.size()))
    throw EArchiveOpenError("cannot read archive file " + archivePath);
  if (!packed) return std::make_unique<plat::MemoryStream>(std::move(body));
  return Decode(body, hit, packed);
}
