/*
 * Parses the stage 1 archive from a byte span through a MemoryStream. It checks a version byte of
 * 0, then reads eight BMPs, each sized from its own header, then three path tables of X,Y pairs.
 * Finally it checks that the wave table's bytes remain, without reading them. Each picture is
 * stored as soon as it is read, so earlier pictures survive a later failure. The paths are read
 * into a scratch record and copied out only when all three tables are whole.
 */
#include "stages/stage1/Stage1Archive.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sys/MemoryStream.h"

namespace {

constexpr size_t kBmpHeaderBytes = 54;  // file header and information header

bool ReadOneBmp(plat::MemoryStream& r, plat::image::Image& image, std::string* error) {
  if (r.Remaining() < kBmpHeaderBytes) {
    *error = "the file ends inside a picture header";
    return false;
  }
  // The first six bytes hold the "BM" tag and the four-byte total length, copied in host byte
  // order.
  std::vector<uint8_t> whole(6);
  r.Read(whole.data(), whole.size());
  if (whole[0] != 'B' || whole[1] != 'M') {
    *error = "a picture does not start with BM";
    return false;
  }
  uint32_t size = 0;
  std::memcpy(&size, whole.data() + 2, 4);
  // Since the size is at least 54, size - 6 cannot wrap. For example, a stated length of 1000
  // needs 994 more bytes in the stream.
  if (size < kBmpHeaderBytes || size - 6 > r.Remaining()) {
    *error = "a picture's stated length does not fit the file";
    return false;
  }
  whole.resize(size);
  r.Read(whole.data() + 6, size - 6);
  std::string why;
  if (!plat::image::ReadBmp(whole, image, &why)) {
    *error = "a picture cannot be read: " + why;
    return false;
  }
  return true;
}

template <size_t N>
bool ReadPath(plat::MemoryStream& r, TStageSignals::TPathPoint (&path)[N]) {
  for (auto& p : path)
    if (!r.ReadValue(p.X) || !r.ReadValue(p.Y)) return false;
  return true;
}

}  // namespace

bool ReadStage1Archive(std::span<const uint8_t> bytes, TStage1Archive& out, std::string* error) {
  std::string local;
  // Without a caller buffer, messages go to a local string, so every failure path can still write
  // one.
  if (!error) error = &local;
  // The output is reset first, so nothing from an earlier read remains.
  out = TStage1Archive{};
  plat::MemoryStream r(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  uint8_t version = 0;
  if (!r.ReadValue(version)) {
    *error = "the file is empty";
    return false;
  }
  if (version != 0) {
    *error = "unknown version " + std::to_string(version);
    return false;
  }
  for (int i = 0; i < TStage1Archive::kImages; ++i) {
    plat::image::Image image;
    if (!ReadOneBmp(r, image, error)) {
      *error = "picture " + std::to_string(i) + ": " + *error;
      return false;
    }
    out.Images[i] = std::move(image);
  }
  // The scratch record keeps half-read tables out of `out`.
  TStage1Archive paths;
  if (!ReadPath(r, paths.PathA) || !ReadPath(r, paths.PathB) || !ReadPath(r, paths.PathC)) {
    *error = "the file ends inside the path tables";
    return false;
  }
  std::copy(std::begin(paths.PathA), std::end(paths.PathA), out.PathA);
  std::copy(std::begin(paths.PathB), std::end(paths.PathB), out.PathB);
  std::copy(std::begin(paths.PathC), std::end(paths.PathC), out.PathC);
  out.HasPaths = true;
  // A short wave table returns false with HasPaths already true and all images present.
  if (r.Remaining() < kStage1WaveTableBytes) {
    *error = "the file ends inside the wave table";
    return false;
  }
  return true;
}

