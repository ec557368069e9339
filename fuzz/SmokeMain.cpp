// The driver of a fuzz target in an ordinary build (without libFuzzer): runs every seed of
// the given folders, then damaged copies of them (cut short, bytes changed, bytes inserted)
// made by a fixed pseudo-random sequence until the time is up. A fault shows as a crash or a
// sanitizer report, as under the fuzzer. Usage: <target> [--seconds=S] <folder or file>...
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<uint8_t> ReadAll(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

uint64_t Next(uint64_t& s) {
  s ^= s << 13;
  s ^= s >> 7;
  s ^= s << 17;
  return s;
}

void Run(const std::vector<uint8_t>& b) { LLVMFuzzerTestOneInput(b.data(), b.size()); }

}  // namespace

int main(int argc, char** argv) {
  double seconds = 2;
  std::vector<std::vector<uint8_t>> seeds;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--seconds=", 0) == 0) {
      seconds = std::atof(a.c_str() + 10);
      continue;
    }
    const std::filesystem::path p(a);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) seeds.push_back(ReadAll(e.path()));
    } else {
      seeds.push_back(ReadAll(p));
    }
  }
  if (seeds.empty()) {
    std::fprintf(stderr, "%s: no seeds given\n", argv[0]);
    return 2;
  }
  for (const auto& s : seeds) Run(s);
  Run({});

  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  uint64_t state = 0x9e3779b97f4a7c15ull;
  uint64_t runs = seeds.size() + 1;
  while (std::chrono::steady_clock::now() < end) {
    for (int batch = 0; batch < 16; ++batch, ++runs) {
      std::vector<uint8_t> b = seeds[Next(state) % seeds.size()];
      const int edits = 1 + static_cast<int>(Next(state) % 4);
      for (int e = 0; e < edits && !b.empty(); ++e) {
        const size_t at = Next(state) % b.size();
        switch (Next(state) % 5) {
          case 0: b.resize(at); break;
          case 1: b[at] ^= static_cast<uint8_t>(1u << (Next(state) % 8)); break;
          case 2: b[at] = static_cast<uint8_t>(Next(state)); break;
          case 3: b[at] = (Next(state) & 1) ? 0xff : 0x00; break;
          default: b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(Next(state))); break;
        }
      }
      Run(b);
    }
  }
  std::printf("%s: %llu runs, no fault\n", argv[0], static_cast<unsigned long long>(runs));
  return 0;
}
