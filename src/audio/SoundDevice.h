#pragma once
// The sound device: numbered channels that play waves. A wave is PCM sound loaded once from a
// RIFF WAVE file or an archive entry, or a streaming ring that its notify thread asks the
// owner to refill half by half. Built on the platform mixer; with no sound device every load
// and play request is silently ignored and the game runs silent.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/audio/WaveFormat.h"

namespace plat::audio {
class AudioOut;
}

class EDDSD : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TDDSDDebugOption : uint8_t { dsoHaltOnError = 0, dsoDebugMessage = 1, dsoExceptOnError = 2 };

// A set of debug options, one bit per option in the order above.
struct TDDSDDebugOptions {
  uint8_t bits = 0;
  TDDSDDebugOptions() = default;
  TDDSDDebugOptions(std::initializer_list<TDDSDDebugOption> opts) {
    for (auto o : opts) bits |= uint8_t(1u << uint8_t(o));
  }
  bool Has(TDDSDDebugOption o) const { return (bits >> uint8_t(o)) & 1u; }
};

// The one reporter of the sound layer. It writes "debug#NNNNN ... text" lines to
// "DDSD_DebugLog.txt" (dsoDebugMessage), raises EDDSD (dsoExceptOnError), then halts the
// process (dsoHaltOnError), each only when its switch is on. The switches are process-wide.
void DDSDReport(const std::string& text);
// Same for a failed device call: the text followed by "(Error Code(<hex code>))".
void DDSDReportCode(const std::string& message, uint32_t code);
// Folder of "DDSD_DebugLog.txt" (the program's folder unless changed).
void DDSDSetLogDirectory(const std::string& dir);
// The generic failure code used for calls that have no code of their own.
constexpr uint32_t kDDSDFail = 0x80004005u;

class TDDSD;
class TDDSDWaveData;

class TDDSDChannel {
 public:
  TDDSDChannel(TDDSD& owner, int number);
  TDDSDChannel(const TDDSDChannel&) = delete;
  TDDSDChannel& operator=(const TDDSDChannel&) = delete;

  // Attaches a wave (or none). A static wave is duplicated, so one wave can sound on several
  // channels; a streaming or effects wave is shared. Attaching the streaming wave the channel
  // already holds changes nothing.
  void SetWave(TDDSDWaveData* wave);
  void PlayOnce();  // rewinds to 0 and plays once
  void PlayLoop();  // rewinds to 0 and plays looping
  void StopChannel();  // stops, keeping the position
  void SetChannelVolume(int hundredthsDb);

  int Number() const { return number_; }
  int Volume() const { return volume_; }
  uint32_t Frequency() const { return frequency_; }
  bool Streaming() const { return streaming_; }
  bool IsPlaying() const;
  bool HasBuffer() const { return buffer_ != nullptr; }

 private:
  TDDSD& owner_;
  int number_;
  plat::audio::BufferRef buffer_;
  uint32_t frequency_ = 0;
  int volume_ = 0;
  uint64_t waveSerial_ = 0;  // identity of the attached wave, 0 for none
  bool streaming_ = false;
};

class TDDSD {
 public:
  TDDSD();
  ~TDDSD();
  TDDSD(const TDDSD&) = delete;
  TDDSD& operator=(const TDDSD&) = delete;

  int ChannelCount = 8;
  bool StickyFocus = true;  // kept for completeness; every buffer plays regardless of focus
  bool Use3D = false;       // 3D sound is never used by the game and is not provided

  TDDSDDebugOptions DebugOption() const { return debug_; }
  void SetDebugOption(TDDSDDebugOptions opts);

  // Creates the channels and plays them through `out` (the sound card's output, or a null
  // one in tests). Without an output, or when it cannot open, the layer stays unavailable
  // and silent.
  void InitSound(std::unique_ptr<plat::audio::AudioOut> out);
  void SetPrimaryFormat(uint32_t samplesPerSec, uint16_t bitsPerSample, bool stereo);
  // The channel, or null after reporting an invalid number.
  TDDSDChannel* GetChannel(int n);

  bool Available() const { return mixer_ != nullptr; }
  const std::shared_ptr<plat::audio::Mixer>& Mixer() const { return mixer_; }
  const plat::audio::PcmFormat& PrimaryFormat() const { return primary_; }

 private:
  void Shutdown();
  TDDSDDebugOptions debug_{TDDSDDebugOption::dsoHaltOnError};
  std::shared_ptr<plat::audio::Mixer> mixer_;
  std::unique_ptr<plat::audio::AudioOut> out_;
  std::vector<std::unique_ptr<TDDSDChannel>> channels_;
  plat::audio::PcmFormat primary_ = plat::audio::MakePcmFormat(44100, 16, true);
};

// The two-phase refill logic of a streaming wave, fed with the ring's cursors every 10 ms.
class TNotifyPhase {
 public:
  struct Fill {
    bool due = false;  // the callback should run with offset and length
    size_t offset = 0;
    size_t length = 0;
  };
  // size is the ring's size in bytes. A round with both cursors 0, or a negative one, is skipped.
  Fill Step(long play, long write, bool playing, size_t size);
  int Phase() const { return phase_; }
  bool FirstHalfPlaying() const { return firstHalf_; }

 private:
  int phase_ = 0;
  bool firstHalf_ = false;
};

class TDDSDNotifyThread;

class TDDSDWaveData {
 public:
  using FillCallback = std::function<void(TDDSDWaveData& sender, TDDSDChannel* channel, size_t offset, size_t length)>;

  // Loads a RIFF WAVE file (path resolved without regard to case). Failures are reported with
  // the path and leave an empty wave. Nothing is loaded when the device is unavailable.
  static std::unique_ptr<TDDSDWaveData> LoadWaveFile(TDDSD& dev, bool effects, bool use3D, const std::string& path);
  // Loads a WAVE entry of a data archive, parsed in memory. A failed extraction raises EDDSD.
  static std::unique_ptr<TDDSDWaveData> LoadWaveArchive(TDDSD& dev, bool effects, const std::string& name,
                                                        const std::string& archive);
  // Loads RIFF WAVE bytes already in memory; `label` names them in reports.
  static std::unique_ptr<TDDSDWaveData> LoadWaveMemory(TDDSD& dev, bool effects, std::span<const uint8_t> bytes,
                                                       const std::string& label);
  // An empty streaming ring with its notify thread.
  static std::unique_ptr<TDDSDWaveData> CreateStreamWave(TDDSD& dev, bool effects, size_t size, bool stereo,
                                                         uint16_t bits, uint32_t rate);
  ~TDDSDWaveData();
  TDDSDWaveData(const TDDSDWaveData&) = delete;
  TDDSDWaveData& operator=(const TDDSDWaveData&) = delete;

  // Copies length bytes into the ring at offset, wrapping round the end.
  void WriteWave(size_t offset, const void* data, size_t length);
  void SetFillCallback(FillCallback cb);

  bool Empty() const { return buffer_ == nullptr; }
  const plat::audio::PcmFormat& Format() const { return format_; }
  size_t Size() const { return size_; }
  size_t Half() const { return half_; }
  bool Streaming() const { return streaming_; }
  bool Effects() const { return effects_; }
  TDDSDChannel* Channel() const { return channel_; }
  bool FirstHalfPlaying() const;
  // The ring's state, as the notify thread sees it.
  void GetCursors(long& play, long& write) const;
  bool IsPlaying() const;
  void SetPlayPosition(size_t bytes);

 private:
  friend class TDDSDChannel;
  friend class TDDSDNotifyThread;
  TDDSDWaveData() = default;
  void RunFill(size_t offset, size_t length);

  std::shared_ptr<plat::audio::Mixer> mixer_;
  plat::audio::BufferRef buffer_;
  plat::audio::PcmFormat format_{};
  size_t size_ = 0;
  size_t half_ = 0;
  bool streaming_ = false;
  bool effects_ = false;
  uint64_t serial_ = 0;
  std::atomic<TDDSDChannel*> channel_{nullptr};
  std::mutex fillMu_;
  FillCallback fill_;
  std::unique_ptr<TDDSDNotifyThread> notify_;
};

// Polls a streaming wave's cursors every 10 ms and asks for the half that has just been played.
class TDDSDNotifyThread {
 public:
  explicit TDDSDNotifyThread(TDDSDWaveData& wave);
  ~TDDSDNotifyThread();  // terminates and waits
  bool FirstHalfPlaying() const { return firstHalf_.load(); }

 private:
  void Run();
  TDDSDWaveData& wave_;
  TNotifyPhase phase_;
  std::atomic<bool> firstHalf_{false};
  std::mutex mu_;
  std::condition_variable cv_;
  bool terminated_ = false;
  std::thread thread_;
};

// Reads a volume setting (0..10) each time it is needed.
using TVolumeSource = std::function<int()>;

// The game's sound device: 16 channels, no debug reporting, 44100 Hz 16-bit stereo, played
// through `out` (the sound card's output, which the caller picks). Without an output that
// opens it is unavailable and everything is silent.
std::unique_ptr<TDDSD> CreateGameSoundDevice(std::unique_ptr<plat::audio::AudioOut> out);
// A device with 16 channels and no output at all (for the headless runner): unavailable, so
// every load and play request is ignored at no cost.
std::unique_ptr<TDDSD> CreateSilentSoundDevice();
