// Archive extraction speed: a 4 MiB pair-coded entry (texture-like bytes: smooth gradients
// with some grain, as our 32-bit sheets have) extracted from an archive in memory.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "archive/DataArchive.h"

namespace {

// Builds a deterministic picture of 512-pixel rows, 4 bytes per pixel, from a linear congruential
// sequence seeded with 12345, so every run packs the same bytes. The grain adds 0 to 3 to the
// first two bytes. The alpha byte is 255 or 0 in 64-pixel blocks. For example, pixel 513 (x 1, y
// 1) gives bytes grain, grain, 96, 0. The `i + n < size` checks only matter for a size that is not
// a multiple of 4.
std::vector<uint8_t> TextureLikeBytes(size_t size) {
  std::vector<uint8_t> b(size);
  uint32_t s = 12345;
  for (size_t i = 0; i < size; i += 4) {
    s = s * 1664525u + 1013904223u;
    const size_t px = i / 4, x = px % 512, y = px / 512;
    const uint8_t grain = static_cast<uint8_t>((s >> 28) & 3);
    b[i] = static_cast<uint8_t>(x / 4 + grain);
    if (i + 1 < size) b[i + 1] = static_cast<uint8_t>(y / 8 + grain);
    if (i + 2 < size) b[i + 2] = static_cast<uint8_t>(96 + (x + y) / 16);
    if (i + 3 < size) b[i + 3] = (x / 64 + y / 64) % 3 ? 255 : 0;
  }
  return b;
}

const std::vector<uint8_t>& Archive() {
  // Built once, on the first call, and shared by every later run and by the packed_ratio counter.
  static const std::vector<uint8_t> archive = ArchiveBuild({{"sheet.bmp", TextureLikeBytes(4u << 20)}}, true);
  return archive;
}

void BM_ExtractPairCoded4MiB(benchmark::State& state) {
  plat::MemoryStream stream(Archive());
  for (auto _ : state) {
    // Rewinds the stream so each iteration reads the archive from its start, as the first one did.
    stream.Seek(0);
    auto entry = ArchiveExtractFromStream(stream, "sheet.bmp");
    benchmark::DoNotOptimize(entry->Bytes().data());
  }
  // Throughput counts the unpacked 4 MiB (4194304 bytes) per extraction, not the packed size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (4 << 20));
  // Packed size over unpacked size, headers included. For example, a 1 MiB archive reads as 0.25.
  state.counters["packed_ratio"] = static_cast<double>(Archive().size()) / (4 << 20);
}
BENCHMARK(BM_ExtractPairCoded4MiB)->Unit(benchmark::kMillisecond);

void BM_PackPairCoded4MiB(benchmark::State& state) {
  const std::vector<uint8_t> data = TextureLikeBytes(4u << 20);
  for (auto _ : state) benchmark::DoNotOptimize(ArchivePairPack(data).data());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (4 << 20));
}
// The run is fixed at two iterations.
BENCHMARK(BM_PackPairCoded4MiB)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
