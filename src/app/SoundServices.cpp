/*
 * Builds the effect bank and the music service. Any std::exception from their constructors becomes
 * a log line and a null result, so the game plays on without that sound.
 */
#include "app/SoundServices.h"

#include "platform/sys/Log.h"

namespace app {

std::unique_ptr<ISoundBank> MakeSoundBank(TDDSD& device, TVolumeSource effectVolume) {
  try {
    return std::make_unique<TSoundBankService>(device, std::move(effectVolume));
  } catch (const std::exception& e) {
    plat::LogLine(std::string("sound effects off: ") + e.what());
    return nullptr;
  }
}

std::unique_ptr<TMusicService> MakeMusic(TDDSD& device, TVolumeSource musicVolume) {
  try {
    return std::make_unique<TMusicService>(device, std::move(musicVolume));
  } catch (const std::exception& e) {
    plat::LogLine(std::string("music off: ") + e.what());
    return nullptr;
  }
}

}  // namespace app
