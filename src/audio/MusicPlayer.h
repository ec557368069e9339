#pragma once
// The music player: it owns the four-slot music mixer and the streaming ring on channel 15
// that plays the mix for the whole run, and starts, stops and fades the ".AO" tracks.
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "audio/MusicMixer.h"
#include "audio/MusicStream.h"
#include "audio/SoundDevice.h"

constexpr int kMusicChannel = 15;
constexpr int kMusicSlots = 4;
constexpr int kMusicTrackCount = 13;
constexpr size_t kMusicBufferBytes = 88200;

// Music file name of each track, by index.
extern const std::array<const char*, kMusicTrackCount> kMusicFiles;

// The game's music on the sound device.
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
