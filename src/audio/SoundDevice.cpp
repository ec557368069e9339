/*
 * Implements the sound layer over the platform mixer: a process-wide reporter, the device, its
 * numbered channels, loaded and streaming waves, and the polling thread that drives stream
 * refills. The device is usable only when InitSound has opened an output; every wave, channel and
 * loader checks Available() first and quietly does nothing otherwise. Loaders create a
 * TDDSDWaveData that owns a mixer buffer, and SetWave puts that buffer, or a copy of it, on a
 * channel. For a streaming wave, its notify thread polls the buffer's cursors and calls the
 * owner's fill callback with the half that has just finished playing.
 */
#include "audio/SoundDevice.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "archive/DataArchive.h"
#include "platform/audio/AudioOut.h"
#include "platform/sys/Fs.h"

namespace pa = plat::audio;

// ---------------------------------------------------------------- reporter

namespace {

// Halting starts on, so a report made before any device changes the options ends the process.
std::atomic<bool> gHalt{true};
std::atomic<bool> gLog{false};
std::atomic<bool> gExcept{false};
std::mutex gLogMu;
// Guarded by gLogMu together with gLogDir.
int gReportCount = 0;
std::string gLogDir;
// Source of wave serials, starting at 1, so a serial of 0 can mean "no wave" on a channel.
std::atomic<uint64_t> gWaveSerial{0};

void WriteLogLine(const std::string& text) {
  std::lock_guard lk(gLogMu);
  ++gReportCount;
  const std::string dir = gLogDir.empty() ? plat::ExeDir() : gLogDir;
  const std::string path = plat::ResolvePath(dir + "/DDSD_DebugLog.txt");
  // The first report of the run truncates the log, and later ones append to it.
  std::FILE* f = std::fopen(path.c_str(), gReportCount == 1 ? "wb" : "ab");
  if (!f) return;
  // %.5d pads the count to five digits, for example debug#00003.
  std::fprintf(f, "debug#%.5d ... %s\r\n", gReportCount, text.c_str());
  std::fclose(f);
}

std::string Hex(uint32_t code) {
  char buf[16];
  // Lower-case hex with no prefix: kDDSDFail prints as 80004005.
  std::snprintf(buf, sizeof buf, "%x", code);
  return buf;
}

}  // namespace

void DDSDReport(const std::string& text) {
  if (gLog) WriteLogLine(text);
  // If exceptions are on, the throw comes before the halt check, so the process is not ended.
  if (gExcept) throw EDDSD(text);
  if (gHalt) std::_Exit(1);
}

void DDSDReportCode(const std::string& message, uint32_t code) {
  DDSDReport(message + "(Error Code(" + Hex(code) + "))");
}

void DDSDSetLogDirectory(const std::string& dir) {
  std::lock_guard lk(gLogMu);
  gLogDir = dir;
}

// ---------------------------------------------------------------- device

TDDSD::TDDSD() { SetDebugOption(debug_); }

// Shutdown releases the output before the channels and the mixer they use.
TDDSD::~TDDSD() { Shutdown(); }

void TDDSD::Shutdown() {
  // The output is closed before the mixer is released, so it no longer pulls sound from it.
  if (out_) out_->Close();
  out_.reset();
  channels_.clear();
  mixer_.reset();
}

void TDDSD::SetDebugOption(TDDSDDebugOptions opts) {
  debug_ = opts;
  // The switches are globals, so the device that set its options last decides them for the whole
  // process.
  gHalt = opts.Has(TDDSDDebugOption::dsoHaltOnError);
  gLog = opts.Has(TDDSDDebugOption::dsoDebugMessage);
  gExcept = opts.Has(TDDSDDebugOption::dsoExceptOnError);
}

void TDDSD::InitSound(std::unique_ptr<pa::AudioOut> out) {
  // Publishes this device's options again, in case another device changed the globals in the
  // meantime.
  SetDebugOption(debug_);
  Shutdown();
  // The channels are created even without an output, so GetChannel also works on a silent device;
  // a negative ChannelCount gives none.
  const int n = std::max(ChannelCount, 0);
  for (int i = 0; i < n; ++i) channels_.push_back(std::make_unique<TDDSDChannel>(*this, i));
  if (!out) return;
  auto mixer = std::make_shared<pa::Mixer>(n);
  // No device: stay unavailable, silently.
  if (!out->Open(*mixer)) return;
  // The mixer is kept only when the output opens, and Available() depends on that.
  mixer_ = std::move(mixer);
  out_ = std::move(out);
}

void TDDSD::SetPrimaryFormat(uint32_t samplesPerSec, uint16_t bitsPerSample, bool stereo) {
  if (!Available()) return;
  const pa::PcmFormat f = pa::MakePcmFormat(samplesPerSec, bitsPerSample, stereo);
  if (!pa::IsPlayableFormat(f)) {
    DDSDReportCode("プライマリ・バッファのフォーマットの設定に失敗しました", kDDSDFail);
    return;
  }
  // The mixer always outputs 44100 Hz, 16-bit stereo; the record is kept for callers.
  primary_ = f;
}

// An invalid number is reported, which may log, throw or halt depending on the switches, and gives
// null when none of those stops it.
TDDSDChannel* TDDSD::GetChannel(int n) {
  if (n < 0 || n >= static_cast<int>(channels_.size())) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "チャンネル番号%dは無効です、%d～%dの範囲で指定してください", n, 0,
                  ChannelCount - 1);
    DDSDReport(buf);
    return nullptr;
  }
  return channels_[n].get();
}

// ---------------------------------------------------------------- channel

TDDSDChannel::TDDSDChannel(TDDSD& owner, int number) : owner_(owner), number_(number) {}

void TDDSDChannel::SetWave(TDDSDWaveData* wave) {
  if (!owner_.Available()) return;
  pa::Mixer& mx = *owner_.Mixer();
  if (streaming_) {
    // Attaching the stream that is already on this channel is a no-op, so it is not stopped and
    // restarted.
    if (wave && wave->serial_ == waveSerial_) return;
    mx.Stop(buffer_);
  }
  buffer_.reset();
  waveSerial_ = 0;
  streaming_ = false;
  frequency_ = 0;
  // A null or empty wave detaches the channel but keeps the stored volume.
  if (!wave || wave->Empty()) {
    mx.Attach(number_, nullptr);
    return;
  }
  // Shared buffers record this channel on the wave so that its fill callback learns which channel
  // plays it; a static wave gets its own copy instead.
  if (wave->streaming_ || wave->effects_) {
    buffer_ = wave->buffer_;
    wave->channel_ = this;
  } else {
    buffer_ = mx.Duplicate(wave->buffer_);
  }
  streaming_ = wave->streaming_;
  frequency_ = wave->format_.samplesPerSec;
  waveSerial_ = wave->serial_;
  mx.SetFrequency(buffer_, frequency_);
  // Applies the volume that was stored earlier, so a SetChannelVolume made before SetWave still
  // takes effect.
  mx.SetVolume(buffer_, volume_);
  mx.Attach(number_, buffer_);
}

void TDDSDChannel::PlayOnce() {
  if (!buffer_ || !owner_.Available()) return;
  owner_.Mixer()->SetPosition(buffer_, 0);
  owner_.Mixer()->Play(buffer_, false);
}

void TDDSDChannel::PlayLoop() {
  if (!buffer_ || !owner_.Available()) return;
  owner_.Mixer()->SetPosition(buffer_, 0);
  owner_.Mixer()->Play(buffer_, true);
}

void TDDSDChannel::StopChannel() {
  if (!buffer_ || !owner_.Available()) return;
  owner_.Mixer()->Stop(buffer_);
}

void TDDSDChannel::SetChannelVolume(int hundredthsDb) {
  // Stored even with no buffer attached, so the next SetWave applies it.
  volume_ = hundredthsDb;
  if (!buffer_ || !owner_.Available()) return;
  owner_.Mixer()->SetVolume(buffer_, hundredthsDb);
}

bool TDDSDChannel::IsPlaying() const {
  return buffer_ && owner_.Available() && owner_.Mixer()->IsPlaying(buffer_);
}

// ---------------------------------------------------------------- waves

std::unique_ptr<TDDSDWaveData> TDDSDWaveData::LoadWaveFile(TDDSD& dev, bool effects, bool /*use3D*/,
                                                          const std::string& path) {
  // With no device the wave gets no serial and no effects flag.
  if (!dev.Available()) return std::unique_ptr<TDDSDWaveData>(new TDDSDWaveData());
  std::vector<uint8_t> bytes;
  if (!plat::ReadFile(path, bytes)) {
    DDSDReportCode(path + "が、見つかりません", kDDSDFail);
    auto w = std::unique_ptr<TDDSDWaveData>(new TDDSDWaveData());
    w->effects_ = effects;
    return w;
  }
  return LoadWaveMemory(dev, effects, bytes, path);
}

std::unique_ptr<TDDSDWaveData> TDDSDWaveData::LoadWaveMemory(TDDSD& dev, bool effects, std::span<const uint8_t> bytes,
                                                            const std::string& label) {
  auto w = std::unique_ptr<TDDSDWaveData>(new TDDSDWaveData());
  w->effects_ = effects;
  // The serial is taken before the availability check, so even failed or empty waves have a
  // distinct non-zero identity.
  w->serial_ = ++gWaveSerial;
  if (!dev.Available()) return w;
  pa::ParsedWave parsed;
  // Each parse failure is reported and leaves an empty wave (no buffer), so Empty() is true.
  switch (pa::ParseWave(bytes, parsed)) {
    case pa::WaveParseError::NotWave: DDSDReportCode(label + "は、WAVEファイルではありません", kDDSDFail); return w;
    case pa::WaveParseError::NoFmt: DDSDReportCode(label + "には、fmtチャンクが有りません", kDDSDFail); return w;
    case pa::WaveParseError::BadFmt: DDSDReportCode(label + "のfmtチャンクが不正です", kDDSDFail); return w;
    case pa::WaveParseError::NoData: DDSDReportCode(label + "には、dataチャンクが有りません", kDDSDFail); return w;
    case pa::WaveParseError::None: break;
  }
  // The wave keeps its own reference to the mixer, which WriteWave, the cursor queries and the
  // destructor use.
  w->mixer_ = dev.Mixer();
  w->buffer_ = w->mixer_->CreateStatic(parsed.format, parsed.data);
  if (!w->buffer_) {
    DDSDReportCode("サウンドバッファの作成に失敗しました", kDDSDFail);
    return w;
  }
  w->format_ = parsed.format;
  w->size_ = w->mixer_->SizeBytes(w->buffer_);
  return w;
}

std::unique_ptr<TDDSDWaveData> TDDSDWaveData::CreateStreamWave(TDDSD& dev, bool effects, size_t size, bool stereo,
                                                              uint16_t bits, uint32_t rate) {
  auto w = std::unique_ptr<TDDSDWaveData>(new TDDSDWaveData());
  w->effects_ = effects;
  w->streaming_ = true;
  w->serial_ = ++gWaveSerial;
  if (!dev.Available()) return w;
  const pa::PcmFormat f = pa::MakePcmFormat(rate, bits, stereo);
  w->mixer_ = dev.Mixer();
  w->buffer_ = w->mixer_->CreateStream(f, size);
  if (!w->buffer_) {
    DDSDReportCode("サウンドバッファの作成に失敗しました", kDDSDFail);
    return w;
  }
  w->format_ = f;
  w->size_ = w->mixer_->SizeBytes(w->buffer_);
  // For an odd size the first half is the shorter one: 8001 gives a half of 4000.
  w->half_ = w->size_ / 2;
  // The thread starts last, once the buffer and size it polls are set; a failed buffer gets no
  // thread.
  w->notify_ = std::make_unique<TDDSDNotifyThread>(*w);
  return w;
}

TDDSDWaveData::~TDDSDWaveData() {
  // The thread reads this wave, so it has to be stopped before the buffer is touched.
  notify_.reset();  // terminates and joins the notify thread first
  if (mixer_ && buffer_) mixer_->Stop(buffer_);
}

void TDDSDWaveData::WriteWave(size_t offset, const void* data, size_t length) {
  if (!buffer_) return;
  if (!mixer_->Write(buffer_, offset, data, length))
    DDSDReportCode("DirectSoundBufferのロックに失敗しました", kDDSDFail);
}

void TDDSDWaveData::SetFillCallback(FillCallback cb) {
  std::lock_guard lk(fillMu_);
  fill_ = std::move(cb);
}

void TDDSDWaveData::RunFill(size_t offset, size_t length) {
  std::lock_guard lk(fillMu_);
  // The lock keeps SetFillCallback from replacing the callback while it runs on the notify thread.
  if (fill_) fill_(*this, channel_.load(), offset, length);
}

bool TDDSDWaveData::FirstHalfPlaying() const { return notify_ && notify_->FirstHalfPlaying(); }

void TDDSDWaveData::GetCursors(long& play, long& write) const {
  // An empty wave reports 0 and 0, which Step skips.
  play = write = 0;
  if (buffer_) mixer_->GetCursors(buffer_, play, write);
}

bool TDDSDWaveData::IsPlaying() const { return buffer_ && mixer_->IsPlaying(buffer_); }

void TDDSDWaveData::SetPlayPosition(size_t bytes) {
  if (buffer_) mixer_->SetPosition(buffer_, bytes);
}

// ---------------------------------------------------------------- notify

TNotifyPhase::Fill TNotifyPhase::Step(long play, long write, bool playing, size_t size) {
  Fill f;
  // Example with size 8000 (half 4000): in phase 0, once both cursors are below 4000, the second
  // half (offset 4000, length 4000) is due. In phase 1, once both are above 4000, the first half
  // (0, 4000) is due. A cursor exactly at 4000 waits.
  if ((play == 0 && write == 0) || play < 0 || write < 0) return f;
  const long half = static_cast<long>(size / 2);
  if (phase_ == 0) {
    if (play < half && write < half) {
      firstHalf_ = true;
      // When stopped, the phase still flips but no fill is due.
      if (playing) f = {true, size / 2, size - size / 2};
      phase_ = 1;
    }
  } else {
    if (play > half && write > half) {
      firstHalf_ = false;
      if (playing) f = {true, 0, size / 2};
      phase_ = 0;
    }
  }
  return f;
}

// thread_ is declared last, so Run starts only after the mutex, the condition variable and the
// phase are built.
TDDSDNotifyThread::TDDSDNotifyThread(TDDSDWaveData& wave) : wave_(wave), thread_([this] { Run(); }) {}

TDDSDNotifyThread::~TDDSDNotifyThread() {
  {
    std::lock_guard lk(mu_);
    // Set under the mutex so that the waiting predicate cannot miss it.
    terminated_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TDDSDNotifyThread::Run() {
  for (;;) {
    {
      std::unique_lock lk(mu_);
      // Waits at most 10 ms and returns at once when terminated; the lock is dropped before
      // polling, so the destructor is never kept waiting by a fill.
      if (cv_.wait_for(lk, std::chrono::milliseconds(10), [this] { return terminated_; })) return;
    }
    long play = 0, write = 0;
    wave_.GetCursors(play, write);
    const TNotifyPhase::Fill f = phase_.Step(play, write, wave_.IsPlaying(), wave_.Size());
    firstHalf_ = phase_.FirstHalfPlaying();
    // The fill callback runs on this thread.
    if (f.due) wave_.RunFill(f.offset, f.length);
  }
}

// ---- Loading sound effects from data archives: the entry is extracted and parsed in memory ----

std::unique_ptr<TDDSDWaveData> TDDSDWaveData::LoadWaveArchive(TDDSD& dev, bool effects, const std::string& name,
                                                             const std::string& archive) {
  // With no device, the result is an empty wave with a serial, and no archive is opened.
  if (!dev.Available()) return LoadWaveMemory(dev, effects, {}, name);
  std::unique_ptr<plat::MemoryStream> stream;
  try {
    stream = ArchiveExtract(archive, name);
  } catch (const std::exception&) {
    // Any extraction error becomes a null stream, so the single EDDSD below is thrown whatever the
    // debug switches are.
    stream.reset();
  }
  if (!stream) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "アーカイブファイル %s からの %s のオープンに失敗しました", archive.c_str(),
                  name.c_str());
    throw EDDSD(buf);
  }
  // The entry name, not the archive, labels any parse report.
  return LoadWaveMemory(dev, effects, stream->View(), name);
}

// ---- The game's device ----

std::unique_ptr<TDDSD> CreateGameSoundDevice(std::unique_ptr<pa::AudioOut> out) {
  auto dev = std::make_unique<TDDSD>();
  // Set before InitSound, which creates the channels from it.
  dev->ChannelCount = 16;
  // Clears every switch, halting included, for the whole process.
  dev->SetDebugOption({});
  dev->InitSound(std::move(out));
  // Comes after InitSound, because it is ignored while the device is unavailable.
  dev->SetPrimaryFormat(44100, 16, true);
  return dev;
}

std::unique_ptr<TDDSD> CreateSilentSoundDevice() {
  auto dev = std::make_unique<TDDSD>();
  dev->ChannelCount = 16;
  dev->SetDebugOption({});
  // A null output leaves the device unavailable, but it still has 16 channels.
  dev->InitSound(nullptr);
  return dev;
}
