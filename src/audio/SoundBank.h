#pragma once
// The sixty-entry sound-effect bank: every effect loaded once from the effect archives and
// played on a caller-chosen channel 0..14 at the configured effect volume.
#include <array>
#include <memory>
#include <string>

#include "audio/SoundDevice.h"

constexpr int kEffectCount = 60;
constexpr int kEffectChannels = 15;  // 0..14; channel 15 carries the music

// Archive entry name of each effect, by index, and the archive it comes from.
extern const std::array<const char*, kEffectCount> kEffectEntries;
const char* EffectArchive(int index);  // "sound8.BIN" for 0..37, "sound2.BIN" for 38..59

// The effect bank of the game (sound8.BIN and sound2.BIN).
class TSoundEffect {
 public:
  // Loads the sixty effects from <dataDir>/sound8.BIN and <dataDir>/sound2.BIN, each on its
  // own: a missing archive, or a missing or damaged entry, leaves those effects silent (no
  // wave) with a log line naming the archive and entry; the rest play.
  TSoundEffect(TDDSD& device, TVolumeSource effectVolume, const std::string& dataDir = "./Data");

  // Effect indices outside 0..59 and channels outside 0..14 are ignored.
  void PlaySE(int index, int channel);
  void PlaySEVol(int index, int channel, float percent);
  void StopSE(int channel);
  void StopAllSE();

  // The effect's wave; null when it could not be loaded.
  TDDSDWaveData* Wave(int index) { return (index >= 0 && index < kEffectCount) ? waves_[index].get() : nullptr; }

 private:
  void Play(int index, int channel, int level);
  TDDSD& device_;
  TVolumeSource volume_;
  std::array<std::unique_ptr<TDDSDWaveData>, kEffectCount> waves_;
};
