// The effect bank and the music player on the null output: volumes and their silencing,
// argument checks, the started flags, fades, mute, missing files, and both threads at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "AudioFixtures.h"
#include "archive/DataArchive.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundBank.h"
#include "platform/audio/AudioOut.h"

namespace pa = plat::audio;
namespace fs = std::filesystem;
using namespace audiotest;

namespace {

// A 16-channel device on the null output with reporting off. volume is atomic because tests change
// it while a player holds Volume, and one test drives the player from two threads. The function
// returned by Volume captures this, so Rig must outlive the player or bank that keeps it.
struct Rig {
  TDDSD dev;
  pa::NullAudioOut* out = nullptr;
  std::atomic<int> volume{10};
  Rig() {
    dev.ChannelCount = 16;
    dev.SetDebugOption({});
    auto o = std::make_unique<pa::NullAudioOut>();
    out = o.get();
    dev.InitSound(std::move(o));
  }
  TVolumeSource Volume() {
    return [this] { return volume.load(); };
  }
};

// A folder of music fixtures, removed at the end.
struct BgmDir {
  // A folder per process, so parallel runs do not share the music files.
  fs::path dir = fs::temp_directory_path() / ("vl_bgm_" + std::to_string(::getpid()));
  BgmDir() {
    fs::create_directories(dir);
    // Each file holds a two-channel sine at 44100 Hz with the given length in seconds and
    // amplitude.
    Write("RivaVuv.AO", 2.0, 0.5);
    Write("FallAp.AO", 1.5, 0.3);
    Write("MD_atnen_mix96.AO", 1.0, 0.4);
    Write("MDSlow.AO", 1.0, 0.4);
  }
  ~BgmDir() { fs::remove_all(dir); }
  void Write(const std::string& name, double seconds, double amp) {
    const auto b = Ao(Sine(seconds, 44100, 2, 330, amp), 2, 44100);
    std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  }
};

// Returns the RMS over every rendered sample of both channels. At 44100 Hz, 22050 frames are half
// a second.
double RingLevel(Rig& r, size_t frames) {
  const auto pcm = r.out->RenderFrames(frames);
  return Rms(pcm.data(), pcm.size());
}

bool DataBuilt() {
  // Tests that need the built sound archives under VL_GAME_DIR skip when either one is missing.
  return fs::exists(fs::path(VL_GAME_DIR) / "Data/sound8.BIN") && fs::exists(fs::path(VL_GAME_DIR) / "Data/sound2.BIN");
}

}  // namespace

TEST(MusicPlayer, StartsStopsFadesAndMutes) {
  BgmDir bgm;
  Rig r;
  TMusicPlayer mp(r.dev, r.Volume(), bgm.dir.string());
  EXPECT_FALSE(mp.Track(0).Loaded()) << "the never-heard start-up track may be missing";
  EXPECT_TRUE(mp.Track(2).Loaded());
  EXPECT_EQ(RingLevel(r, 22050), 0.0) << "the ring plays silence until music starts";

  mp.LoadTrack(0, 0);
  ASSERT_TRUE(mp.Track(0).Loaded());
  mp.PlayTrack(0);
  EXPECT_TRUE(mp.Started(0));
  EXPECT_EQ(mp.Track(0).OggState(), 3);
  // The block written ahead is mixed before the slot plays; the music comes with the refill.
  mp.Fill(44100, 44100);
  r.out->RenderFrames(11025);
  // 0.5 x 0.707 x 254/256 is about 0.351.
  EXPECT_NEAR(RingLevel(r, 11025), 0.5 * 0.707 * 254 / 256, 0.02);

  const float t0 = mp.Track(0).TotalTime();
  mp.LoadTrack(0, 5);  // "Stage2a.AO" is missing
  EXPECT_TRUE(mp.Track(0).Loaded());
  EXPECT_EQ(mp.Track(0).TotalTime(), t0) << "a missing file leaves the slot with its previous track";
  // The mixer's slot 0 still points at the same track object after the failed load.
  EXPECT_EQ(mp.Mixer().Slot(0), &mp.Track(0));

  mp.FadeOutTrack(0, 0.5f, 0.0f);
  EXPECT_FALSE(mp.Started(0));
  mp.PlayTrack(0);
  EXPECT_TRUE(mp.Started(0)) << "after a fade-out PlayTrack starts the slot again";

  mp.MuteMusic(true);
  // Muting sets GainA to 0. Unmuting at volume 10 sets it back to 255.
  EXPECT_EQ(mp.Track(0).GainA(), 0);
  EXPECT_TRUE(mp.Muted());
  mp.MuteMusic(false);
  EXPECT_EQ(mp.Track(0).GainA(), 255);
  // The volume drops to 6, but unmuting while already unmuted does not read it. Only
  // SetMusicVolume(6) applies it: 6/10 of 255 is 153.
  r.volume = 6;
  mp.MuteMusic(false);
  EXPECT_EQ(mp.Track(0).GainA(), 255) << "unmuting twice does nothing";
  mp.SetMusicVolume(6);
  EXPECT_EQ(mp.Track(0).GainA(), 153);

  mp.StopMusic();
  for (int s = 0; s < kMusicSlots; ++s) EXPECT_FALSE(mp.Started(s));
  EXPECT_EQ(mp.Track(0).OggState(), 1);
  r.out->RenderFrames(11025);
  EXPECT_EQ(RingLevel(r, 22050), 0.0) << "StopMusic silences the whole ring";

  // Track 2 plays at 0.7 whenever it was the track loaded last.
  mp.LoadTrack(1, 2);
  mp.PlayTrack(1);
  // 0.7 x 255 = 178.5, stored as 178.
  EXPECT_EQ(mp.Track(1).GainB(), 178);
  mp.LoadTrack(3, 3);
  // A fade-in starts slot 3 by itself, without PlayTrack.
  mp.FadeInTrack(3, 2.0f, 1.0f);
  EXPECT_TRUE(mp.Started(3));
  EXPECT_EQ(mp.Track(3).FadeCurrent(), 0) << "a fade-in starts silent";
  EXPECT_EQ(mp.Track(3).OggState(), 3);
}

TEST(MusicPlayer, RunsOnASilentDevice) {
  BgmDir bgm;
  // The silent device reports no output. The player and effect calls below must run without error,
  // and channel 2 never plays.
  auto dev = CreateSilentSoundDevice();
  EXPECT_FALSE(dev->Available());
  TMusicPlayer mp(*dev, [] { return 10; }, bgm.dir.string());
  mp.LoadTrack(0, 0);
  mp.PlayTrack(0);
  mp.FadeOutTrack(0, 0.5f, 0.0f);
  mp.StopMusic();
  TSoundEffect fx(*dev, [] { return 8; }, "/no/such/folder");
  fx.PlaySE(3, 2);
  EXPECT_FALSE(dev->GetChannel(2)->IsPlaying());
}

TEST(MusicPlayer, MusicVolumeZeroIgnoresStarts) {
  BgmDir bgm;
  Rig r;
  // Volume 0 is set before any start, so every start below is dropped rather than held back until
  // the volume rises.
  r.volume = 0;
  TMusicPlayer mp(r.dev, r.Volume(), bgm.dir.string());
  mp.LoadTrack(0, 0);
  mp.PlayTrack(0);
  mp.PlayTrackOnce(2);
  mp.FadeInTrack(0, 2.0f, 1.0f);
  EXPECT_FALSE(mp.Started(0));
  EXPECT_FALSE(mp.Started(2));
  r.volume = 10;
  EXPECT_FALSE(mp.Started(0)) << "raising the volume does not start a track by itself";
  EXPECT_EQ(mp.Track(0).OggState(), 1);
  mp.PlayTrackOnce(2);
  EXPECT_EQ(mp.Track(2).OggState(), 2) << "played once: not looping";
}

TEST(MusicPlayer, RefillThreadAndMainThreadTogether) {
  BgmDir bgm;
  Rig r;
  TMusicPlayer mp(r.dev, r.Volume(), bgm.dir.string());
  std::atomic<bool> stop{false};
  // The output and the refill run as they would on the audio and notify threads.
  std::thread audio([&] {
    size_t off = 0;
    while (!stop) {
      r.out->RenderFrames(1024);
      mp.Fill(off, 44100);
      off = off ? 0 : 44100;
    }
  });
  for (int i = 0; i < 40; ++i) {
    // Even steps use slot 0 and odd ones slot 1; every third step loads track 0, the others track
    // 12.
    mp.LoadTrack(i % 2, i % 3 == 0 ? 0 : 12);
    mp.PlayTrack(i % 2);
    mp.FadeOutTrack(i % 2, 0.5f, 0.0f);
    mp.FadeInTrack(3, 0.1f, 1.0f);
    mp.MuteMusic(i % 2 == 0);
    if (i % 7 == 0) mp.StopMusic();
  }
  stop = true;
  audio.join();
  SUCCEED();
}

TEST(EffectBank, PlaysOnChannelsZeroToFourteenOnly) {
  if (!DataBuilt()) GTEST_SKIP() << "sound archives not built";
  // A temporary folder of this test's own (other tests running at the same time write to the
  // shared one): loading must leave it empty.
  const fs::path tmp = fs::temp_directory_path() / ("vl-sound-tmp-" + std::to_string(::getpid()));
  fs::remove_all(tmp);
  fs::create_directories(tmp);
  // The old TMPDIR is kept so it can be restored, or removed if there was none, right after the
  // bank is built.
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string savedTmp = oldTmp ? oldTmp : "";
  ::setenv("TMPDIR", tmp.c_str(), 1);
  Rig r;
  r.volume = 8;
  TSoundEffect fx(r.dev, r.Volume(), std::string(VL_GAME_DIR) + "/Data");
  // Checked before TMPDIR is restored, while the redirected folder is still the one in use.
  const bool untouched = fs::is_empty(tmp);
  if (oldTmp) ::setenv("TMPDIR", savedTmp.c_str(), 1);
  else ::unsetenv("TMPDIR");
  fs::remove_all(tmp);
  EXPECT_TRUE(untouched) << "effects are loaded from memory, without temporary files";
  for (int i = 0; i < kEffectCount; ++i) {
    ASSERT_NE(fx.Wave(i), nullptr);
    EXPECT_FALSE(fx.Wave(i)->Empty()) << kEffectEntries[i];
    EXPECT_GT(fx.Wave(i)->Size(), 1000u) << kEffectEntries[i];
  }

  // The music ring on channel 15.
  auto ring = TDDSDWaveData::CreateStreamWave(r.dev, false, 88200, true, 16, 44100);
  r.dev.GetChannel(15)->SetWave(ring.get());
  r.dev.GetChannel(15)->PlayLoop();

  fx.PlaySE(10, 3);
  EXPECT_TRUE(r.dev.GetChannel(3)->IsPlaying());
  // Effect volume 8 gives 8 x 200 - 2500 = -900. PlaySEVol scales the level by percent: at 150 it
  // is 12, giving -100, and at 50 it is 4, giving -700.
  EXPECT_EQ(r.dev.GetChannel(3)->Volume(), 8 * 200 - 2500);
  fx.PlaySEVol(10, 4, 150);
  EXPECT_EQ(r.dev.GetChannel(4)->Volume(), 12 * 200 - 2500);
  fx.PlaySEVol(10, 5, 50);
  EXPECT_EQ(r.dev.GetChannel(5)->Volume(), 4 * 200 - 2500);

  // Playing again on the same channel restarts the effect.
  fx.StopAllSE();
  fx.PlaySE(10, 3);
  const auto first = r.out->RenderFrames(2000);
  // Playing on a channel that is already playing restarts the effect from its start, so the next
  // 2000 frames match the first exactly.
  fx.PlaySE(10, 3);
  const auto again = r.out->RenderFrames(2000);
  EXPECT_EQ(again, first);
  EXPECT_GT(Rms(first.data(), first.size()), 0.05);
  // On two channels both copies sound.
  fx.PlaySE(10, 3);
  fx.PlaySE(10, 8);
  const auto both = r.out->RenderFrames(2000);
  // The same effect starting at once on two channels adds sample by sample, so the RMS doubles.
  EXPECT_NEAR(Rms(both.data(), both.size()), 2 * Rms(first.data(), first.size()), 0.01);
  fx.StopSE(3);
  EXPECT_FALSE(r.dev.GetChannel(3)->IsPlaying());
  EXPECT_TRUE(r.dev.GetChannel(8)->IsPlaying());
  fx.StopAllSE();
  EXPECT_FALSE(r.dev.GetChannel(8)->IsPlaying());

  // Bad indices and channels are ignored; channel 15 keeps the music.
  const struct {
    int index, channel;
  } bad[] = {{60, 0}, {-1, 0}, {0, 15}, {0, -1}, {0, 16}};
  for (auto b : bad) {
    fx.PlaySE(b.index, b.channel);
    fx.PlaySEVol(b.index, b.channel, 100);
    fx.StopSE(b.channel);
  }
  // Every call with a bad index or channel was ignored, so channel 0 never got a buffer.
  EXPECT_FALSE(r.dev.GetChannel(0)->HasBuffer());
  EXPECT_TRUE(r.dev.GetChannel(15)->Streaming());
  EXPECT_TRUE(r.dev.GetChannel(15)->IsPlaying());

  // Effect volume 0: nothing sounds and no channel changes.
  r.volume = 0;
  // At effect volume 0 neither call sets a buffer on its channel.
  fx.PlaySE(0, 6);
  fx.PlaySEVol(0, 7, 100);
  EXPECT_FALSE(r.dev.GetChannel(6)->HasBuffer());
  EXPECT_FALSE(r.dev.GetChannel(7)->HasBuffer());
}

TEST(GameMusic, EveryTrackLoopsItsBodyAndEndingPlaysThrough) {
  const fs::path bgm = fs::path(VL_GAME_DIR) / "bgm";
  if (!fs::exists(bgm / "MDSlow.AO")) GTEST_SKIP() << "music not built";
  for (int i = 0; i < kMusicTrackCount; ++i) {
    SCOPED_TRACE(kMusicFiles[i]);
    // An 88200-byte ring: each half holds 44100 bytes, 11025 stereo frames, a quarter second at
    // 44100 Hz.
    TOggData t(88200);
    ASSERT_TRUE(t.LoadOggFile((bgm / kMusicFiles[i]).string()));
    EXPECT_EQ(t.Rate(), 44100);
    EXPECT_EQ(t.Channels(), 2);
    const TOggLoopRecord& r = t.LoopRecords()[0];
    // Index 12 is the ending: no jumps and more than 60 seconds long.
    if (i == 12) {
      EXPECT_EQ(r.jumps, 0) << "the ending plays once";
      EXPECT_GT(t.TotalTime(), 60.0f);
      continue;
    }
    // Every other track loops its body without end, shown by jumps of -1.
    EXPECT_EQ(r.jumps, -1);
    EXPECT_GE(r.trigger - r.target, 60.0f) << "loop body length";
    EXPECT_LE(r.trigger - r.target, 120.0f) << "loop body length";
    EXPECT_LT(r.trigger, t.TotalTime());
    // Playing past the trigger lands back in the body, never past the end.
    t.SeekOgg(r.trigger - 1.0);
    t.PlayOgg(true);
    // Eight halves are two seconds. Starting one second before the trigger, play passes it by
    // about one second and jumps back, which lands near target plus one.
    for (int b = 0; b < 8; ++b) t.FillNextHalf();
    const double pos = t.PlayPosition();
    EXPECT_GT(pos, r.target);
    EXPECT_LT(pos, r.target + 2.0);
  }
}

// Each effect loads on its own: a missing entry, a damaged one and a missing archive silence
// only their own effects, each with a log line naming the archive and entry.
TEST(EffectBank, ADamagedEffectSilencesOnlyItself) {
  const fs::path dir = fs::temp_directory_path() / ("vl-effects-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::vector<uint8_t> wav = vlsynth::MakeWav(Sine(0.1, 22050, 1, 440, 0.5), 1, 22050);
  std::vector<ArchiveEntry> entries;
  // sound8.BIN gets entries 0 to 37, leaving out 5 and giving 9 a six-byte RIFF header with
  // nothing after it. Effects 38 and up are expected from sound2.BIN, which is never written.
  for (int i = 0; i <= 37; ++i) {
    if (i == 5) continue;  // exp_s.wav is missing
    entries.push_back({kEffectEntries[i], i == 9 ? std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0} : wav});
  }
  const std::vector<uint8_t> archive = ArchiveBuild(entries, true);
  std::ofstream(dir / "sound8.BIN", std::ios::binary)
      .write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
  // sound2.BIN is missing altogether.
  Rig r;
  r.volume = 8;
  // Construction is where each entry is loaded, so its stderr holds every log line.
  testing::internal::CaptureStderr();
  TSoundEffect fx(r.dev, r.Volume(), dir.string());
  const std::string log = testing::internal::GetCapturedStderr();
  fs::remove_all(dir);
  for (int i = 0; i < kEffectCount; ++i) {
    const bool silent = i == 5 || i == 9 || i >= 38;
    EXPECT_EQ(fx.Wave(i) == nullptr, silent) << kEffectEntries[i];
    if (!silent && fx.Wave(i)) {
      EXPECT_FALSE(fx.Wave(i)->Empty()) << kEffectEntries[i];
    }
  }
  EXPECT_NE(log.find("sound8.BIN: entry exp_s.wav: "), std::string::npos) << log;
  EXPECT_NE(log.find("sound8.BIN: entry lock.wav: "), std::string::npos) << log;
  EXPECT_NE(log.find("sound2.BIN: missing"), std::string::npos) << log;
  // Effect 5 never loaded, so playing it leaves channel 2 idle, while effect 3 still plays there.
  fx.PlaySE(5, 2);
  EXPECT_FALSE(r.dev.GetChannel(2)->IsPlaying());
  fx.PlaySE(3, 2);
  EXPECT_TRUE(r.dev.GetChannel(2)->IsPlaying());
}

// A missing music file, one without its loop header and a damaged one each leave one log line
// naming the file; the track stays silent (or plays without loops).
TEST(MusicPlayer, EachDegradedTrackIsLogged) {
  BgmDir bgm;
  {
    // A Vorbis file without the loop header, so the track should load and play without loops.
    const auto plain = vlsynth::EncodeVorbis(Sine(0.5, 44100, 2, 330, 0.3), 2, 44100, 0.4f);
    std::ofstream(bgm.dir / "MD_atnen_mix96.AO", std::ios::binary)
        .write(reinterpret_cast<const char*>(plain.data()), static_cast<std::streamsize>(plain.size()));
    // Text that no decoder can read.
    std::ofstream(bgm.dir / "MDSlow.AO", std::ios::binary) << "VOVEZIVU and then nothing a decoder could read";
    fs::remove(bgm.dir / "RivaVuv.AO");
  }
  Rig r;
  struct Case {
    int track;
    const char* file;
    const char* says;
    bool loaded;
  };
  const Case cases[] = {
      {0, "RivaVuv.AO", "missing or cannot be read", false},
      {2, "MD_atnen_mix96.AO", "no loop header", true},
      {3, "MDSlow.AO", "damaged", false},
  };
  TMusicPlayer mp(r.dev, r.Volume(), bgm.dir.string());
  // Every case loads into slot 1, in order. Case 2 loads the slot, yet the damaged file in case 3
  // leaves it unloaded.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    testing::internal::CaptureStderr();
    mp.LoadTrack(1, c.track);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find((bgm.dir / c.file).string() + ": " + c.says), std::string::npos) << log;
    EXPECT_EQ(mp.Track(1).Loaded(), c.loaded);
  }
}
