// The sound device: channel numbers, WAV loading and its messages, the reporter, static and
// streaming waves on channels, the refill sequence of the streaming ring, and silence without a device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "AoWriter.h"
#include "audio/SoundDevice.h"
#include "platform/audio/AudioOut.h"

namespace pa = plat::audio;
namespace fs = std::filesystem;

namespace {

// Open always fails here, so a device built on this output has no working output and must ignore
// every call.
class NoDevice : public pa::AudioOut {
 public:
  bool Open(pa::Mixer&) override { return false; }
  void Close() override {}
};

// A 16-channel device on the null output that throws on errors. out borrows the output after
// ownership moves into dev, so it is valid only while dev lives. Tests use it to render frames by
// hand.
struct Device {
  TDDSD dev;
  pa::NullAudioOut* out = nullptr;
  explicit Device(TDDSDDebugOptions opts = {TDDSDDebugOption::dsoExceptOnError}) {
    // Set before InitSound; the tests below expect channels 0 to 15 to exist and 16 to be invalid.
    dev.ChannelCount = 16;
    dev.SetDebugOption(opts);
    auto o = std::make_unique<pa::NullAudioOut>();
    out = o.get();
    dev.InitSound(std::move(o));
  }
};

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) { std::memcpy(&v[at], &x, 4); }

// Builds one RIFF chunk: a four-byte id, a size in host byte order, then the body. A declared
// value other than UINT32_MAX goes into the size field, so a chunk can claim more bytes than it
// holds. The pad byte is never counted in the size.
std::vector<uint8_t> Chunk(const char* id, std::vector<uint8_t> body, uint32_t declared = UINT32_MAX) {
  std::vector<uint8_t> c(8);
  std::memcpy(c.data(), id, 4);
  Put32(c, 4, declared == UINT32_MAX ? static_cast<uint32_t>(body.size()) : declared);
  c.insert(c.end(), body.begin(), body.end());
  // RIFF chunks start on even offsets, so an odd body, such as the three-byte LIST below, gets one
  // zero byte after it.
  if (body.size() & 1) c.push_back(0);
  return c;
}

// Lays out a WAVE fmt body: tag, channels, rate, bytes per second, block align and bits. Bytes
// past the first 16 stay zero. Example: 2 channels at 16 bits give align 4 and 176400 bytes per
// second at 44100 Hz.
std::vector<uint8_t> Fmt(uint16_t tag, uint16_t ch, uint32_t rate, uint16_t bits, size_t size = 16) {
  std::vector<uint8_t> f(size, 0);
  const uint16_t align = static_cast<uint16_t>(ch * bits / 8);
  const uint32_t avg = rate * align;
  std::memcpy(&f[0], &tag, 2);
  std::memcpy(&f[2], &ch, 2);
  std::memcpy(&f[4], &rate, 4);
  std::memcpy(&f[8], &avg, 4);
  std::memcpy(&f[12], &align, 2);
  std::memcpy(&f[14], &bits, 2);
  return f;
}

// The size field is written last, once all chunks are in. It counts every byte after the first
// eight.
std::vector<uint8_t> Riff(std::vector<std::vector<uint8_t>> chunks) {
  std::vector<uint8_t> v = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (auto& c : chunks) v.insert(v.end(), c.begin(), c.end());
  Put32(v, 4, static_cast<uint32_t>(v.size() - 8));
  return v;
}

// Returns the message of an EDDSD that f throws, or an empty string if f returns. Other exception
// types are not caught.
std::string ReportOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EDDSD& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(SoundDevice, ChannelNumbersOutsideTheDeviceAreReported) {
  Device d;
  EXPECT_NE(d.dev.GetChannel(0), nullptr);
  EXPECT_NE(d.dev.GetChannel(15), nullptr);
  // With 16 channels the report names the bad number and the valid range 0 to 15, both above and
  // below it.
  EXPECT_EQ(ReportOf([&] { d.dev.GetChannel(16); }), "チャンネル番号16は無効です、0～15の範囲で指定してください");
  EXPECT_EQ(ReportOf([&] { d.dev.GetChannel(-1); }), "チャンネル番号-1は無効です、0～15の範囲で指定してください");
  // An empty option set turns reporting off, so invalid numbers give nullptr instead of throwing.
  d.dev.SetDebugOption({});
  EXPECT_EQ(d.dev.GetChannel(16), nullptr) << "with reporting off an invalid number yields no channel";
}

TEST(SoundDevice, WaveFilesAreCheckedWithTheirMessages) {
  Device d;
  const auto pcm = Chunk("data", std::vector<uint8_t>(400, 0));
  const auto good = Fmt(1, 1, 44100, 16);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* text;  // empty: loads
    size_t size;
  };
  // The extensible tag 0xFFFE is rejected at 40 bytes, while a 40-byte fmt with tag 1 loads. So it
  // is the tag, not the length, that fails it.
  std::vector<uint8_t> extensible = Fmt(0xFFFE, 2, 44100, 16, 40);
  std::vector<uint8_t> longPcm = Fmt(1, 2, 44100, 16, 40);
  // An empty text means the load must succeed with the given data size. The data chunk that claims
  // 1000000000 bytes is cut to the 100 it holds. Any other text is expected between the file name
  // and the error code suffix.
  const Case cases[] = {
      {"plain", Riff({Chunk("fmt ", good), pcm}), "", 400},
      {"18-byte fmt and a list chunk first", Riff({Chunk("LIST", {1, 2, 3}), Chunk("fmt ", Fmt(1, 1, 22050, 16, 18)), pcm}), "", 400},
      {"40-byte PCM fmt", Riff({Chunk("fmt ", longPcm), pcm}), "", 400},
      {"data longer than the file is cut", Riff({Chunk("fmt ", good), Chunk("data", std::vector<uint8_t>(100, 0), 1000000000)}), "", 100},
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "は、WAVEファイルではありません", 0},
      {"too short", {'R', 'I', 'F', 'F'}, "は、WAVEファイルではありません", 0},
      {"no fmt", Riff({pcm}), "には、fmtチャンクが有りません", 0},
      {"no data", Riff({Chunk("fmt ", good)}), "には、dataチャンクが有りません", 0},
      {"short fmt", Riff({Chunk("fmt ", std::vector<uint8_t>(good.begin(), good.begin() + 10)), pcm}), "のfmtチャンクが不正です", 0},
      {"zero channels", Riff({Chunk("fmt ", Fmt(1, 0, 44100, 16)), pcm}), "のfmtチャンクが不正です", 0},
      {"extensible format", Riff({Chunk("fmt ", extensible), pcm}), "のfmtチャンクが不正です", 0},
      {"24-bit", Riff({Chunk("fmt ", Fmt(1, 1, 44100, 24)), pcm}), "のfmtチャンクが不正です", 0},
      {"zero rate", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), pcm}), "のfmtチャンクが不正です", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TDDSDWaveData> w;
    // The name passed here, fx.wav, is what starts every expected report.
    const std::string report = ReportOf([&] { w = TDDSDWaveData::LoadWaveMemory(d.dev, false, c.bytes, "fx.wav"); });
    if (std::string(c.text).empty()) {
      EXPECT_EQ(report, "");
      ASSERT_TRUE(w);
      EXPECT_EQ(w->Size(), c.size);
    } else {
      EXPECT_EQ(report, std::string("fx.wav") + c.text + "(Error Code(80004005))");
    }
  }
  // With reporting off, a bad file leaves an empty wave and play goes on.
  d.dev.SetDebugOption({});
  // This file has a fmt chunk but no data chunk. Without reporting, the load still returns a wave
  // object, which is empty.
  auto w = TDDSDWaveData::LoadWaveMemory(d.dev, false, Riff({Chunk("fmt ", good)}), "fx.wav");
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Empty());
  // An empty wave can be set and played without error, but the channel never starts.
  d.dev.GetChannel(0)->SetWave(w.get());
  d.dev.GetChannel(0)->PlayOnce();
  EXPECT_FALSE(d.dev.GetChannel(0)->IsPlaying());
}

TEST(SoundDevice, MissingFilesAndArchivesAndTheDebugLog) {
  const fs::path dir = fs::temp_directory_path() / ("vl_ddsd_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The log directory is set before the device exists. dsoDebugMessage alone logs failures instead
  // of throwing, so both loads below return normally and each leaves one line starting with
  // debug#.
  DDSDSetLogDirectory(dir.string());
  Device d({TDDSDDebugOption::dsoDebugMessage});
  const std::string missing = (dir / "nothere.wav").string();
  // A missing file gives an empty wave rather than a null pointer.
  auto w = TDDSDWaveData::LoadWaveFile(d.dev, false, false, missing);
  EXPECT_TRUE(w->Empty());
  TDDSDWaveData::LoadWaveMemory(d.dev, false, std::vector<uint8_t>{1, 2, 3}, "x.wav");
  std::ifstream log(dir / "DDSD_DebugLog.txt");
  std::string l1, l2;
  std::getline(log, l1);
  std::getline(log, l2);
  EXPECT_NE(l1.find(" ... " + missing + "が、見つかりません(Error Code(80004005))"), std::string::npos) << l1;
  EXPECT_EQ(l1.rfind("debug#", 0), 0u);
  EXPECT_NE(l2.find(" ... x.wavは、WAVEファイルではありません"), std::string::npos) << l2;

  // A wave file that loads from disk.
  const std::string good = (dir / "Good.wav").string();
  // 1000 mono 16-bit samples make 2000 bytes of data, the size expected below.
  const auto bytes = vlsynth::MakeWav(std::vector<int16_t>(1000, 500), 1, 44100);
  std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The file is written as Good.wav but requested as good.WAV.
  EXPECT_EQ(TDDSDWaveData::LoadWaveFile(d.dev, false, false, (dir / "good.WAV").string())->Size(), 2000u)
      << "paths are resolved without regard to case";

  // Archive failures always raise, whatever the debug options.
  d.dev.SetDebugOption({});
  try {
    // The archive does not exist. Even with every debug option cleared, this must throw.
    TDDSDWaveData::LoadWaveArchive(d.dev, false, "graze.wav", (dir / "none.BIN").string());
    ADD_FAILURE() << "no exception";
  } catch (const EDDSD& e) {
    EXPECT_EQ(std::string(e.what()),
              "アーカイブファイル " + (dir / "none.BIN").string() + " からの graze.wav のオープンに失敗しました");
  }
  // Resetting the directory keeps later tests from logging into the folder removed next.
  DDSDSetLogDirectory("");
  fs::remove_all(dir);
}

TEST(SoundDevice, StaticWavesDuplicateAndStreamingWavesAreShared) {
  Device d;
  // One second of mono at a constant 8000, so every rendered sample shows the mix directly.
  auto w = TDDSDWaveData::LoadWaveMemory(d.dev, false, vlsynth::MakeWav(std::vector<int16_t>(44100, 8000), 1, 44100), "a");
  TDDSDChannel* a = d.dev.GetChannel(0);
  TDDSDChannel* b = d.dev.GetChannel(1);
  a->SetWave(w.get());
  b->SetWave(w.get());
  // Volume 0 leaves a channel's samples unchanged, while -10000 silences b. The first sample is
  // therefore 8000, and 16000 once both are at 0.
  a->SetChannelVolume(0);
  b->SetChannelVolume(-10000);
  a->PlayOnce();
  b->PlayOnce();
  auto pcm = d.out->RenderFrames(10);
  EXPECT_EQ(pcm[0], 8000) << "each channel has its own volume";
  b->SetChannelVolume(0);
  pcm = d.out->RenderFrames(10);
  EXPECT_EQ(pcm[0], 16000) << "both copies sound at once";
  EXPECT_EQ(a->Frequency(), 44100u);

  // An 88200-byte ring of 16-bit samples at 44100 Hz. After 1000 frames the play cursor is at 4000
  // bytes, four bytes per frame.
  auto ring = TDDSDWaveData::CreateStreamWave(d.dev, false, 88200, true, 16, 44100);
  TDDSDChannel* m = d.dev.GetChannel(15);
  m->SetWave(ring.get());
  EXPECT_EQ(ring->Channel(), m);
  m->PlayLoop();
  d.out->RenderFrames(1000);
  long p1, w1, p2, w2;
  ring->GetCursors(p1, w1);
  // Attaching the ring again to its own channel must leave both the cursor and playback as they
  // were.
  m->SetWave(ring.get());
  ring->GetCursors(p2, w2);
  EXPECT_EQ(p1, 4000);
  EXPECT_EQ(p2, p1) << "attaching the same streaming wave again does not interrupt it";
  EXPECT_TRUE(m->IsPlaying());
  // Detaching the ring from its channel stops it, as checked through the ring itself.
  m->SetWave(nullptr);
  EXPECT_FALSE(ring->IsPlaying()) << "detaching stops the ring";
}

TEST(SoundDevice, NotifyPhaseAsksForTheHalfJustPlayed) {
  struct Round {
    long play, write;
    bool playing;
    bool due;
    size_t offset, length;
  };
  const Round rounds[] = {
      {0, 0, true, false, 0, 0},              // both 0: skipped
      {-1, 10, true, false, 0, 0},            // negative: skipped
      {0, 4096, true, true, 44100, 44100},    // first half playing: refill the second
      {30000, 34096, true, false, 0, 0},      // still in the first half
      {44000, 48096, true, false, 0, 0},      // write cursor past the middle, play not yet
      {48000, 52096, true, true, 0, 44100},   // second half playing: refill the first
      {60000, 64096, true, false, 0, 0},
      {1000, 5096, false, false, 0, 0},       // stopped: the phase moves on without a refill
      {50000, 54096, true, true, 0, 44100},
  };
  // Given the play cursor, the playing flag and the 88200-byte ring, np reports a refill only when
  // play moves into the other half. It then asks for the half just left: offset 44100 on entering
  // the first half, 0 on entering the second, 44100 bytes each time. np keeps the last half seen,
  // so the order of rounds matters. The stopped round at 1000 sets it back to the first half,
  // which is why 50000 refills again.
  TNotifyPhase np;
  for (const Round& r : rounds) {
    SCOPED_TRACE(r.play);
    const auto f = np.Step(r.play, r.write, r.playing, 88200);
    EXPECT_EQ(f.due, r.due);
    if (r.due) {
      EXPECT_EQ(f.offset, r.offset);
      EXPECT_EQ(f.length, r.length);
    }
  }
}

TEST(SoundDevice, NotifyThreadRefillsTheRingHalfByHalf) {
  Device d;
  auto ring = TDDSDWaveData::CreateStreamWave(d.dev, false, 88200, true, 16, 44100);
  std::mutex mu;
  std::vector<std::pair<size_t, size_t>> calls;
  // The callback runs on the device's notify thread, so calls is guarded by mu. len is in bytes,
  // so len/2 samples fill a half with 1000 at offset 0 and 2000 at offset 44100.
  ring->SetFillCallback([&](TDDSDWaveData& sender, TDDSDChannel* ch, size_t off, size_t len) {
    EXPECT_EQ(&sender, ring.get());
    EXPECT_EQ(ch, d.dev.GetChannel(15));
    std::vector<int16_t> block(len / 2, static_cast<int16_t>(off == 0 ? 1000 : 2000));
    sender.WriteWave(off, block.data(), len);
    std::lock_guard lk(mu);
    calls.emplace_back(off, len);
  });
  d.dev.GetChannel(15)->SetWave(ring.get());
  d.dev.GetChannel(15)->PlayLoop();
  // Waits until the last refill asked for the given offset.
  auto waitFor = [&](size_t offset) {
    // Polls up to 1000 times, 5 ms apart, about five seconds in all.
    for (int i = 0; i < 1000; ++i) {
      {
        std::lock_guard lk(mu);
        if (!calls.empty() && calls.back().first == offset) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  };
  // The ring may start playing before or after the thread's first look, so the first refill
  // of the second half is not guaranteed; every later one is. The thread must have seen the
  // first half playing before the output jumps ahead.
  for (int i = 0; i < 1000 && !ring->FirstHalfPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(ring->FirstHalfPlaying());
  // The ring holds 22050 frames, a quarter second per half.
  d.out->RenderFrames(16000);  // into the second half: the first half is refilled
  ASSERT_TRUE(waitFor(0));
  auto pcm = d.out->RenderFrames(11025);  // wraps into the refilled first half
  // 16000 + 11025 = 27025 frames, which after the wrap at 22050 is frame 4975, inside the first
  // half, so the last sample is 1000.
  EXPECT_EQ(pcm.back(), 1000);
  ASSERT_TRUE(waitFor(44100));
  pcm = d.out->RenderFrames(11025);  // into the refilled second half
  // 27025 + 11025 = 38050 frames, ring frame 15975, past 11025 and so in the second half: 2000.
  EXPECT_EQ(pcm.back(), 2000);
  ASSERT_TRUE(waitFor(0));
  EXPECT_FALSE(ring->FirstHalfPlaying());
  std::lock_guard lk(mu);
  // Besides the count, every request covers one half, 44100 bytes, and the offsets alternate.
  ASSERT_GE(calls.size(), 3u);
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].second, 44100u);
    if (i > 0) {
      EXPECT_NE(calls[i].first, calls[i - 1].first) << "halves alternate";
    }
  }
}

TEST(SoundDevice, WithoutADeviceEverythingIsSilentlyIgnored) {
  // No device can open, so even with except-on-error set nothing may throw. Loads return empty
  // waves without parsing, the ring stays empty, and channel 3 still exists and accepts every
  // call.
  TDDSD dev;
  dev.ChannelCount = 16;
  dev.SetDebugOption({TDDSDDebugOption::dsoExceptOnError});
  dev.InitSound(std::make_unique<NoDevice>());
  EXPECT_FALSE(dev.Available());
  auto w = TDDSDWaveData::LoadWaveMemory(dev, false, std::vector<uint8_t>{1, 2, 3}, "bad.wav");
  EXPECT_TRUE(w->Empty()) << "not even parsed: no report";
  EXPECT_TRUE(TDDSDWaveData::LoadWaveFile(dev, false, false, "/no/such/file.wav")->Empty());
  EXPECT_TRUE(TDDSDWaveData::LoadWaveArchive(dev, false, "graze.wav", "/no/such.BIN")->Empty());
  auto ring = TDDSDWaveData::CreateStreamWave(dev, false, 88200, true, 16, 44100);
  EXPECT_TRUE(ring->Empty());
  ring->WriteWave(0, std::vector<uint8_t>(100).data(), 100);
  TDDSDChannel* c = dev.GetChannel(3);
  ASSERT_NE(c, nullptr);
  c->SetWave(w.get());
  c->SetChannelVolume(-600);
  c->PlayLoop();
  c->StopChannel();
  EXPECT_FALSE(c->IsPlaying());
  dev.SetPrimaryFormat(44100, 16, true);
}
