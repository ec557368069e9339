#pragma once
// The game's sound: the sixty-entry effect bank played on caller-chosen channels 0..14, and
// the music player, which owns the four-slot music mixer and the streaming ring on channel 15.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "audio/OggDataLib.h"
#include "audio/OggWuvorbisLib.h"
#include "audio/OggPlayerLib.h"
#include "audio/ddsd.h"

constexpr int kEffectCount = 60;
constexpr int kEffectChannels = 15;  // 0..14; channel 15 carries the music
constexpr int kMusicChannel = 15;
constexpr int kMusicSlots = 4;
constexpr int kMusicTrackCount = 13;
constexpr size_t kMusicBufferBytes = 88200;

// Archive entry name of each effect, by index, and the archive it comes from.
extern const std::array<const char*, kEffectCount> kEffectEntries;
const char* EffectArchive(int index);  // "sound8.BIN" for 0..37, "sound2.BIN" for 38..59
// Music file name of each track, by index.
extern const std::array<const char*, kMusicTrackCount> kMusicFiles;

// Reads a volume setting (0..10) each time it is needed.
using TVolumeSource = std::function<int()>;

class TSoundEffect {
 public:
  // Loads the sixty effects from <dataDir>/sound8.BIN and <dataDir>/sound2.BIN. A missing
  // archive or entry raises EDDSD (when the device is available).
  TSoundEffect(TDDSD& device, TVolumeSource effectVolume, const std::string& dataDir = "./Data");

  // Effect indices outside 0..59 and channels outside 0..14 are ignored.
  void PlaySE(int index, int channel);
  void PlaySEVol(int index, int channel, float percent);
  void StopSE(int channel);
  void StopAllSE();

  TDDSDWaveData* Wave(int index) { return (index >= 0 && index < kEffectCount) ? waves_[index].get() : nullptr; }

 private:
  void Play(int index, int channel, int level);
  TDDSD& device_;
  TVolumeSource volume_;
  std::array<std::unique_ptr<TDDSDWaveData>, kEffectCount> waves_;
};

class TMusicPlayer {
 public:
  // Creates the mixer, the four slot tracks and the streaming ring on channel 15 (playing for
  // the whole run), and loads "RivaVuv96.AO" into slot 0 and "FallAp.AO" into slot 2 from bgmDir.
  TMusicPlayer(TDDSD& device, TVolumeSource musicVolume, const std::string& bgmDir = "bgm");
  ~TMusicPlayer();
  TMusicPlayer(const TMusicPlayer&) = delete;
  TMusicPlayer& operator=(const TMusicPlayer&) = delete;

  void LoadTrack(int slot, int track);
  void PlayTrack(int slot);
  void PlayTrackOnce(int slot);
  void FadeInTrack(int slot, float seconds, float gain);
  void FadeOutTrack(int slot, float seconds, float gain);
  void StopMusic();
  void SetMusicVolume(int volume);
  void MuteMusic(bool on);

  // The refill of the streaming ring (runs on its notify thread).
  void Fill(size_t offset, size_t length);

  TOggPlayer& Mixer() { return mixer_; }
  TOggData& Track(int slot) { return *tracks_[static_cast<size_t>(slot)]; }
  TDDSDWaveData* StreamWave() { return stream_.get(); }
  bool Started(int slot) const { return slot >= 0 && slot < kMusicSlots && started_[slot]; }
  bool Muted() const { return muted_; }
  int LastTrack() const { return lastTrack_; }

 private:
  bool ValidSlot(int slot) const { return slot >= 0 && slot < kMusicSlots; }
  bool LoadFile(int slot, const std::string& file);
  void StartSlot(int slot, bool looping, bool setTrackGain);
  float VolumeGain() const;

  TDDSD& device_;
  TVolumeSource volume_;
  std::string bgmDir_;
  TOggPlayer mixer_;
  std::array<std::unique_ptr<TOggData>, kMusicSlots> tracks_;
  std::unique_ptr<TDDSDWaveData> stream_;
  int lastTrack_ = 0;
  std::array<bool, kMusicSlots> started_{};
  bool muted_ = false;
};

// The game's sound device: 16 channels, no debug reporting, the sound card through SDL,
// 44100 Hz 16-bit stereo. Without a sound device it is unavailable and everything is silent.
std::unique_ptr<TDDSD> CreateGameSoundDevice();
// A device with 16 channels and no output at all (for the headless runner): unavailable, so
// every load and play request is ignored at no cost.
std::unique_ptr<TDDSD> CreateSilentSoundDevice();
