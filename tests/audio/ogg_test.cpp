// Music tracks and the music mixer on fixtures encoded in the test: the ".AO" header, the rate
// and channel conversions, loop records, gains and fades, saturation of the mix.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <stdexcept>

#include "AudioFixtures.h"
#include "audio/MusicStream.h"
#include "audio/MusicMixer.h"

using namespace audiotest;

namespace {

std::unique_ptr<plat::MemoryStream> Stream(const std::vector<uint8_t>& b) {
  return std::make_unique<plat::MemoryStream>(b);
}

// Decodes a plain Ogg stream with vorbisfile itself: the reference for the conversions.
std::vector<int16_t> DecodeRef(const std::vector<uint8_t>& ogg, int& channels) {
  struct Src {
    const std::vector<uint8_t>* b;
    size_t pos = 0;
  } src{&ogg};
  ov_callbacks cb{};
  cb.read_func = [](void* p, size_t sz, size_t n, void* s) -> size_t {
    auto* x = static_cast<Src*>(s);
    const size_t k = std::min(sz * n, x->b->size() - x->pos);
    std::memcpy(p, x->b->data() + x->pos, k);
    x->pos += k;
    return k / sz;
  };
  OggVorbis_File vf;
  EXPECT_EQ(ov_open_callbacks(&src, &vf, nullptr, 0, cb), 0);
  channels = ov_info(&vf, -1)->channels;
  std::vector<int16_t> out;
  char buf[4096];
  int bs;
  for (long n; (n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &bs)) > 0;) {
    out.insert(out.end(), reinterpret_cast<int16_t*>(buf), reinterpret_cast<int16_t*>(buf + n));
  }
  ov_clear(&vf);
  return out;
}

// Reads n blocks of a quarter second from a playing track.
std::vector<int16_t> Blocks(TOggData& t, int n) {
  std::vector<int16_t> all;
  for (int i = 0; i < n; ++i) {
    t.FillNextHalf();
    const auto* p = reinterpret_cast<const int16_t*>(t.CurrentHalfData());
    all.insert(all.end(), p, p + t.BlockSize() / 4);
  }
  return all;
}

}  // namespace

TEST(MusicTrack, HeaderIsRecognisedOnlyWithMagicAndFullLength) {
  const auto pcm = Sine(1.0, 44100, 2, 440, 0.5);
  const auto ogg = vlsynth::EncodeVorbis(pcm, 2, 44100, 0.4f);
  const auto ao = vlsynth::MakeAo(ogg, {{0.5f, 1.0f, -1}, {}, {2.5f, 7.0f, 3}});
  TOggData t(88200);
  ASSERT_TRUE(t.OpenOggStream(Stream(ao)));
  EXPECT_EQ(t.StartPosition(), 200);
  EXPECT_FLOAT_EQ(t.LoopRecords()[0].target, 0.5f);
  EXPECT_FLOAT_EQ(t.LoopRecords()[0].trigger, 1.0f);
  EXPECT_EQ(t.LoopRecords()[0].jumps, -1);
  EXPECT_EQ(t.LoopRecords()[2].jumps, 3);
  EXPECT_EQ(t.Channels(), 2);
  EXPECT_EQ(t.Rate(), 44100);
  EXPECT_NEAR(t.TotalTime(), 1.0f, 0.001f);
  EXPECT_EQ(t.TotalBytes(), 44100 * 4);
  EXPECT_EQ(t.OggState(), 1);

  // A plain Ogg stream has no loop records.
  ASSERT_TRUE(t.OpenOggStream(Stream(ogg)));
  EXPECT_EQ(t.StartPosition(), 0);
  EXPECT_EQ(t.LoopRecords()[0].jumps, 0);

  // 199 bytes starting with the magic are not a header: the data is taken as Ogg and refused.
  std::vector<uint8_t> short199(ao.begin(), ao.begin() + 199);
  try {
    t.OpenOggStream(Stream(short199));
    ADD_FAILURE() << "no exception";
  } catch (const std::range_error& e) {
    EXPECT_STREQ(e.what(), "ファイルの読み込みに失敗");
  }
  EXPECT_EQ(t.OggState(), 0);
  EXPECT_EQ(t.LoopRecords()[0].jumps, 0);
}

TEST(MusicTrack, ConvertsMonoAndHalfRateWithoutOverrunningTheScratchBuffer) {
  struct Case {
    long rate;
    int channels;
    int repeat;  // output frames per source frame
  };
  const Case cases[] = {{44100, 2, 1}, {44100, 1, 1}, {22050, 2, 2}, {22050, 1, 2}, {22100, 2, 2}, {22100, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    std::vector<int16_t> pcm = Sine(0.6, c.rate, c.channels, 300, 0.5);
    if (c.channels == 2)  // different sides, so a swap would show
      for (size_t i = 1; i < pcm.size(); i += 2) pcm[i] = static_cast<int16_t>(pcm[i] / 2);
    const auto ogg = vlsynth::EncodeVorbis(pcm, c.channels, c.rate, 0.4f);
    int refCh = 0;
    const auto ref = DecodeRef(ogg, refCh);
    TOggData t(88200);
    ASSERT_TRUE(t.OpenOggStream(Stream(ogg)));
    t.SetGainNow(1.0f);
    t.PlayOgg(false);
    // Undo the gain stage exactly: at full gains each sample is s * 254 / 256, truncated.
    const auto out = Blocks(t, 6);
    const size_t srcFrames = ref.size() / refCh;
    ASSERT_GE(out.size() / 2, srcFrames * c.repeat);
    for (size_t f = 0; f < srcFrames * c.repeat; ++f) {
      const size_t s = f / c.repeat;
      const int16_t l = ref[s * refCh], r = ref[s * refCh + (refCh - 1)];
      ASSERT_EQ(out[2 * f], (l * 254) / 256) << "frame " << f;
      ASSERT_EQ(out[2 * f + 1], (r * 254) / 256) << "frame " << f;
    }
    for (size_t i = 2 * srcFrames * c.repeat; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "silence after the end";
    EXPECT_EQ(t.OggState(), 1) << "a track that is not looping stops at its end";
  }

  // Any other rate gives a silent block and a rewound, stopped track.
  TOggData t(88200);
  ASSERT_TRUE(t.OpenOggStream(Stream(vlsynth::EncodeVorbis(Sine(0.5, 32000, 2, 300, 0.5), 2, 32000, 0.4f))));
  t.PlayOgg(true);
  const auto out = Blocks(t, 1);
  EXPECT_EQ(Rms(out.data(), out.size()), 0.0);
  EXPECT_EQ(t.OggState(), 1);
}

TEST(MusicTrack, LoopRecordsJumpBackForeverOrAGivenNumberOfTimes) {
  // 0-0.5 s quiet, 0.5-1.0 s medium, then loud until 3 s. The loop sends 1.0 back to 0.5.
  const auto pcm = Segments({{0.5, 0.1}, {0.5, 0.3}, {2.0, 0.9}}, 44100, 2);
  auto loudBlocks = [&](int jumps, int blocks) {
    TOggData t(88200);
    t.OpenOggStream(Stream(Ao(pcm, 2, 44100, {{0.5f, 1.0f, jumps}})));
    t.PlayOgg(true);
    int loud = 0, firstLoud = -1;
    for (int i = 0; i < blocks; ++i) {
      const auto b = Blocks(t, 1);
      // Look at the middle of each block, away from the seams.
      if (Rms(b.data() + b.size() / 4, b.size() / 2) > 0.45) {
        ++loud;
        if (firstLoud < 0) firstLoud = i;
      }
    }
    return std::make_pair(loud, firstLoud);
  };
  EXPECT_EQ(loudBlocks(-1, 24).first, 0) << "jump number -1 never lets playback past the trigger";
  // Jump number 1: 0..1.0, back to 0.5..1.0 once, then on: the first loud block is the 7th.
  const auto once = loudBlocks(1, 16);
  EXPECT_EQ(once.second, 6);
  EXPECT_GT(once.first, 0);
  // Without a record the loud part comes after one second.
  EXPECT_EQ(loudBlocks(0, 8).second, 4);
}

TEST(MusicTrack, GainsAndFades) {
  const auto ao = Ao(Sine(4.0, 44100, 2, 440, 0.5), 2, 44100);
  TOggData t(88200);
  t.OpenOggStream(Stream(ao));
  EXPECT_EQ(t.GainA(), 255);
  t.SetVolumeGain(0.5f);
  EXPECT_EQ(t.GainA(), 128);
  t.SetTrackGain(0.7f);
  EXPECT_EQ(t.GainB(), 178) << "0.7 as a single is just below 0.7";
  t.SetVolumeGain(1.0f);
  t.SetTrackGain(1.0f);

  t.SetGainNow(1.0f);
  t.PlayOgg(true);
  const double full = Rms(Blocks(t, 1).data(), 22050);
  t.SetGainNow(0.5f);
  const double half = Rms(Blocks(t, 1).data(), 22050);
  EXPECT_NEAR(half / full, 0.5, 0.02);
  t.SetGainNow(3.0f);
  EXPECT_EQ(t.FadeCurrent(), 2 * kFadeUnit) << "gains above 2 are clamped";
  t.SetGainNow(-1.0f);
  EXPECT_EQ(t.FadeCurrent(), 0);

  // A fade to 0 stops the track at the next block; a later fade-in has to start it again.
  t.SetGainNow(1.0f);
  t.SetFade(0.1f, 0.0f);
  Blocks(t, 1);
  EXPECT_EQ(t.FadeCurrent(), 0);
  EXPECT_EQ(t.OggState(), 3) << "still playing during the block that completes the fade";
  Blocks(t, 1);
  EXPECT_EQ(t.OggState(), 1);
  t.SetFade(0.5f, 1.0f);
  Blocks(t, 1);
  EXPECT_EQ(t.OggState(), 1);
  t.PlayOgg(true);
  const auto rising = Blocks(t, 1);
  EXPECT_GT(Rms(rising.data() + 20000, 2000), Rms(rising.data(), 2000)) << "the fade-in rises";
}

TEST(MusicMixer, SumsSlotsWithSaturationAndSkipsStoppedTracks) {
  // A loud square-ish passage: both tracks together exceed 16 bits.
  std::vector<int16_t> loud = Sine(1.0, 44100, 2, 100, 0.95);
  for (auto& s : loud) s = s > 0 ? 31000 : -31000;
  const auto ao = Ao(loud, 2, 44100);
  TOggData a(88200), b(88200);
  a.OpenOggStream(Stream(ao));
  b.OpenOggStream(Stream(ao));
  TOggPlayer mix(88200, 4);
  mix.AssignSlot(0, &a);
  mix.AssignSlot(1, &b);
  mix.PlaySlot(0, true);
  mix.PlaySlot(1, true);
  mix.MixNext();
  const auto* s = reinterpret_cast<const int16_t*>(mix.CurrentHalf());
  int hi = 0, lo = 0;
  for (size_t i = 2000; i < 22050; ++i) {
    ASSERT_LE(s[i], 32767);
    ASSERT_GE(s[i], -32767);
    hi += s[i] == 32767;
    lo += s[i] == -32767;
  }
  EXPECT_GT(hi, 1000);
  EXPECT_GT(lo, 1000);

  // Assigning a track to another slot removes it from the first; a stopped track adds nothing.
  mix.AssignSlot(2, &a);
  EXPECT_EQ(mix.Slot(0), nullptr);
  EXPECT_EQ(mix.Slot(2), &a);
  mix.RewindSlot(2);
  mix.MixNext();
  const auto* one = reinterpret_cast<const int16_t*>(mix.CurrentHalf());
  int16_t peak = 0;
  for (size_t i = 0; i < 22050; ++i) peak = std::max<int16_t>(peak, one[i]);
  EXPECT_LT(peak, 32767);
  EXPECT_GT(peak, 25000);
  EXPECT_EQ(mix.SlotPosition(3), 0.0);
}
