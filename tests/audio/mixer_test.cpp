// The software mixer, driven directly: levels, saturation, duplicates, rates, ends and loops.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audio/AudioOut.h"
#include "platform/audio/Mixer.h"

namespace pa = plat::audio;

namespace {

std::vector<uint8_t> Const16(int16_t v, size_t frames, int channels) {
  std::vector<uint8_t> b(frames * 2 * channels);
  for (size_t i = 0; i < frames * channels; ++i) std::memcpy(&b[2 * i], &v, 2);
  return b;
}

// A ramp 0, 100, 200, ... so the read position shows in the output.
std::vector<uint8_t> Ramp16(size_t frames) {
  std::vector<uint8_t> b(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const int16_t v = static_cast<int16_t>(i * 100);
    std::memcpy(&b[2 * i], &v, 2);
  }
  return b;
}

}  // namespace

TEST(Mixer, LevelsAndSaturationOnTheNullOutput) {
  struct Case {
    const char* name;
    int16_t sample;
    int volume;
    int copies;  // the same buffer duplicated on this many channels
    int expect;
    int tolerance;
  };
  const Case cases[] = {
      {"unattenuated", 10000, 0, 1, 10000, 0},
      {"minus 6 dB", 10000, -600, 1, 5012, 1},
      {"silent", 10000, -10000, 1, 0, 0},
      {"below silent clamps", 10000, -20000, 1, 0, 0},
      {"above 0 does not amplify", 10000, 500, 1, 10000, 0},
      {"two copies add", 10000, 0, 2, 20000, 0},
      {"sixteen quiet copies", 1000, 0, 16, 16000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pa::Mixer mx(16);
    pa::NullAudioOut out;
    ASSERT_TRUE(out.Open(mx));
    const auto data = Const16(c.sample, 4096, 1);
    auto master = mx.CreateStatic(pa::MakePcmFormat(44100, 16, false), data);
    for (int ch = 0; ch < c.copies; ++ch) {
      auto b = mx.Duplicate(master);
      mx.SetVolume(b, c.volume);
      mx.Attach(ch, b);
      mx.Play(b, false);
    }
    const auto pcm = out.RenderFrames(256);
    for (size_t i = 0; i < pcm.size(); ++i) ASSERT_NEAR(pcm[i], c.expect, c.tolerance) << "sample " << i;
  }
}

// The output's soft limiter: quiet sums come out exactly as they went in, loud ones bend
// smoothly (no step, no fold-back) and stay under full scale however many channels add up.
TEST(Mixer, SoftLimiterPassesQuietSumsAndKeepsLoudOnesUnderFullScale) {
  static_assert(pa::kLimitCeiling < 32767, "the ceiling lies under full scale");
  for (int32_t v : {0, 1, -1, 1000, -20000, 24000, pa::kLimitKnee, -pa::kLimitKnee}) EXPECT_EQ(pa::SoftLimit(v), v);
  for (int32_t v : {pa::kLimitKnee + 1, 32767, -32768, 2 * 32767, -16 * 32768, 17 * 32767, INT32_MAX, INT32_MIN}) {
    const int16_t out = pa::SoftLimit(v);
    EXPECT_LE(std::abs(out), pa::kLimitCeiling) << v;
    EXPECT_GE(std::abs(out), pa::kLimitKnee) << v;
    EXPECT_EQ(out > 0, v > 0) << v;
  }
  int16_t last = 0;
  for (int32_t v = 0; v <= 17 * 32768; ++v) {
    const int16_t out = pa::SoftLimit(v);
    ASSERT_GE(out, last) << v;
    ASSERT_LE(out - last, 1) << v << ": a step in the curve";
    ASSERT_EQ(pa::SoftLimit(-v), -out) << v;
    last = out;
  }
  // Through the mixer: two full-scale buffers on top of each other.
  pa::Mixer mx(2);
  pa::NullAudioOut out;
  ASSERT_TRUE(out.Open(mx));
  const auto loud = Const16(32767, 4096, 1);
  for (int ch = 0; ch < 2; ++ch) {
    auto b = mx.CreateStatic(pa::MakePcmFormat(44100, 16, false), loud);
    mx.Attach(ch, b);
    mx.Play(b, false);
  }
  for (int16_t v : out.RenderFrames(256)) {
    ASSERT_LE(v, pa::kLimitCeiling);
    ASSERT_GT(v, pa::kLimitKnee);
  }
}

TEST(Mixer, FormatsRatesEndsAndLoops) {
  pa::Mixer mx(4);
  pa::NullAudioOut out;
  out.Open(mx);

  // 8-bit mono: 192 is +64 steps above the midpoint, i.e. 16384 on both sides.
  std::vector<uint8_t> eight(100, 192);
  auto b8 = mx.CreateStatic(pa::MakePcmFormat(44100, 8, false), eight);
  mx.Attach(0, b8);
  mx.Play(b8, false);
  auto pcm = out.RenderFrames(120);
  EXPECT_EQ(pcm[0], 16384);
  EXPECT_EQ(pcm[1], 16384);
  EXPECT_EQ(pcm[2 * 99], 16384);
  EXPECT_EQ(pcm[2 * 100], 0) << "a one-shot stops at its end";
  EXPECT_FALSE(mx.IsPlaying(b8));
  mx.Attach(0, nullptr);

  // Stereo keeps its sides apart.
  std::vector<uint8_t> st(4 * 10);
  for (size_t i = 0; i < 10; ++i) {
    const int16_t l = 1000, r = -2000;
    std::memcpy(&st[4 * i], &l, 2);
    std::memcpy(&st[4 * i + 2], &r, 2);
  }
  auto bs = mx.CreateStatic(pa::MakePcmFormat(44100, 16, true), st);
  mx.Attach(1, bs);
  mx.Play(bs, true);
  pcm = out.RenderFrames(25);
  EXPECT_EQ(pcm[0], 1000);
  EXPECT_EQ(pcm[1], -2000);
  EXPECT_EQ(pcm[2 * 24], 1000) << "a looping buffer wraps";
  EXPECT_TRUE(mx.IsPlaying(bs));
  mx.Attach(1, nullptr);

  // Half rate: each source frame lasts two output frames, with the midpoint in between.
  auto ramp = Ramp16(100);
  auto bh = mx.CreateStatic(pa::MakePcmFormat(22050, 16, false), ramp);
  mx.Attach(2, bh);
  mx.Play(bh, false);
  pcm = out.RenderFrames(200);
  EXPECT_EQ(pcm[2 * 0], 0);
  EXPECT_EQ(pcm[2 * 1], 50);
  EXPECT_EQ(pcm[2 * 2], 100);
  EXPECT_EQ(pcm[2 * 10], 500);
  EXPECT_FALSE(mx.IsPlaying(bh)) << "100 frames at half rate end within 200 output frames";

  // Raising the frequency to twice the rate skips every other frame.
  mx.SetPosition(bh, 0);
  mx.SetFrequency(bh, 44100);
  mx.Play(bh, false);
  pcm = out.RenderFrames(4);
  EXPECT_EQ(pcm[2 * 3], 300);
  mx.SetFrequency(bh, 88200);
  pcm = out.RenderFrames(2);
  EXPECT_EQ(pcm[0], 400);
  EXPECT_EQ(pcm[2], 600);
}

TEST(Mixer, StreamCursorsAndWrappingWrites) {
  pa::Mixer mx(2);
  pa::NullAudioOut out;
  out.Open(mx);
  auto ring = mx.CreateStream(pa::MakePcmFormat(44100, 16, true), 88200);
  long play = -1, write = -1;
  mx.GetCursors(ring, play, write);
  EXPECT_EQ(play, 0);
  EXPECT_EQ(write, static_cast<long>(pa::kWriteLead));

  // A write over the end continues at the start of the ring.
  std::vector<int16_t> data(8, 0);
  for (int i = 0; i < 8; ++i) data[i] = static_cast<int16_t>(i + 1);
  ASSERT_TRUE(mx.Write(ring, 88200 - 8, data.data(), 16));
  EXPECT_FALSE(mx.Write(ring, 0, std::vector<uint8_t>(88201).data(), 88201)) << "longer than the ring";
  mx.Attach(0, ring);
  mx.Play(ring, true);
  auto pcm = out.RenderFrames(22048);
  pcm = out.RenderFrames(4);
  EXPECT_EQ(pcm[0], 1);
  EXPECT_EQ(pcm[3], 4);
  EXPECT_EQ(pcm[4], 5);
  EXPECT_EQ(pcm[7], 8);
  mx.GetCursors(ring, play, write);
  EXPECT_EQ(play, 8) << "the play cursor wrapped";
  EXPECT_EQ(write, 8 + static_cast<long>(pa::kWriteLead));

  // Sharing the ring on a second channel does not make it advance twice as fast.
  mx.Attach(1, ring);
  out.RenderFrames(100);
  mx.GetCursors(ring, play, write);
  EXPECT_EQ(play, 8 + 400);
}
