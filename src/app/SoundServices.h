#pragma once
// The world's sound effects and music on the game's sound device: the effect bank and the
// music player behind the world's sound interfaces.
#include <memory>

#include "audio/MusicPlayer.h"
#include "audio/SoundBank.h"
#include "world/Services.h"

namespace app {

class TSoundBankService final : public ISoundBank {
 public:
  TSoundBankService(TDDSD& device, TVolumeSource effectVolume, const std::string& dataDir = "./Data")
      : bank_(device, std::move(effectVolume), dataDir) {}
  // `volume` is a percentage of the configured effect volume.
  void PlaySE(int32_t index, int32_t channel, int32_t volume) override {
    bank_.PlaySEVol(index, channel, static_cast<float>(volume));
  }
  void StopSE(int32_t channel) override { bank_.StopSE(channel); }
  void StopAllSE() override { bank_.StopAllSE(); }
  TSoundEffect& Bank() { return bank_; }

 private:
  TSoundEffect bank_;
};

class TMusicService final : public IMusicPlayer {
 public:
  TMusicService(TDDSD& device, TVolumeSource musicVolume, const std::string& bgmDir = "bgm")
      : player_(device, std::move(musicVolume), bgmDir) {}
  // The chosen title track goes into slot 0.
  void LoadTitleTrack(int32_t track) override { player_.LoadTrack(0, track); }
  void Mute(bool mute) override { player_.MuteMusic(mute); }
  void LoadTrack(int32_t slot, int32_t track) override { player_.LoadTrack(slot, track); }
  void PlayTrack(int32_t slot) override { player_.PlayTrack(slot); }
  void PlayTrackOnce(int32_t slot) override { player_.PlayTrackOnce(slot); }
  void FadeInTrack(int32_t slot, float seconds, float gain) override { player_.FadeInTrack(slot, seconds, gain); }
  void FadeOutTrack(int32_t slot, float seconds, float gain) override { player_.FadeOutTrack(slot, seconds, gain); }
  void StopMusic() override { player_.StopMusic(); }
  void SetMusicVolume(int32_t volume) override { player_.SetMusicVolume(volume); }
  TMusicPlayer& Player() { return player_; }

 private:
  TMusicPlayer player_;
};

// The bank and the player for the settings in force, each null when switched off or when its
// data cannot be loaded (the reason goes to the log and the game runs on without it).
std::unique_ptr<ISoundBank> MakeSoundBank(TDDSD& device, TVolumeSource effectVolume);
std::unique_ptr<TMusicService> MakeMusic(TDDSD& device, TVolumeSource musicVolume);

}  // namespace app
