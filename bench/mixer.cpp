// Sound CPU cost as a percentage of one core ("core%" counter):
//  - the software mixer with fifteen effect channels and the music ring, per 1024-frame period;
//  - decoding and mixing the music, per quarter-second block (the refill thread's work).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "audio/MusicStream.h"
#include "audio/MusicMixer.h"
#include "platform/audio/Mixer.h"
#include "platform/sys/Fs.h"

namespace pa = plat::audio;

namespace {

std::vector<uint8_t> Tone(size_t frames, double freq) {
  std::vector<uint8_t> b(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(12000 * std::sin(2 * M_PI * freq * i / 44100.0));
    std::memcpy(&b[2 * i], &v, 2);
  }
  return b;
}

// Counter that reads as the percentage of one core spent per `seconds` of sound.
benchmark::Counter CorePercent(double secondsPerIteration) {
  return benchmark::Counter(secondsPerIteration / 100.0,
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Mixer15EffectsPlusMusic(benchmark::State& state) {
  pa::Mixer mx(16);
  std::vector<pa::BufferRef> keep;
  for (int ch = 0; ch < 15; ++ch) {
    // Effects at 44100 Hz and, every third one, at 22050 Hz (resampled).
    const uint32_t rate = ch % 3 == 0 ? 22050 : 44100;
    auto master = mx.CreateStatic(pa::MakePcmFormat(rate, 16, false), Tone(30000, 200 + 50 * ch));
    auto b = mx.Duplicate(master);
    mx.SetVolume(b, -900 - 100 * ch);
    mx.Attach(ch, b);
    mx.Play(b, true);
    keep.push_back(b);
  }
  auto ring = mx.CreateStream(pa::MakePcmFormat(44100, 16, true), 88200);
  std::vector<uint8_t> music(88200);
  for (size_t i = 0; i < music.size(); ++i) music[i] = static_cast<uint8_t>(i * 7);
  mx.Write(ring, 0, music.data(), music.size());
  mx.Attach(15, ring);
  mx.Play(ring, true);
  std::vector<int16_t> out(2 * 1024);
  for (auto _ : state) {
    mx.Render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["core%"] = CorePercent(1024 / 44100.0);
}
BENCHMARK(BM_Mixer15EffectsPlusMusic);

void BM_MusicQuarterSecondBlock(benchmark::State& state) {
  const std::string path = std::string(VL_GAME_DIR) + "/bgm/RivaVuv.AO";
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, bytes)) {
    state.SkipWithError("music not built (vl_data)");
    return;
  }
  TOggData track(88200);
  track.OpenOggStream(std::make_unique<plat::MemoryStream>(std::move(bytes)));
  TOggPlayer mix(88200, 4);
  mix.AssignSlot(0, &track);
  mix.PlaySlot(0, true);
  for (auto _ : state) {
    mix.MixNext();
    benchmark::DoNotOptimize(mix.CurrentHalf());
  }
  state.counters["core%"] = CorePercent(0.25);
}
BENCHMARK(BM_MusicQuarterSecondBlock);

}  // namespace

BENCHMARK_MAIN();
