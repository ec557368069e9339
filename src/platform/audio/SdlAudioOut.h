#pragma once
// The sound card through SDL: 44100 Hz, signed 16-bit, stereo, 1024-frame periods; the audio
// callback renders straight from the mixer.
#include <cstdint>

#include "platform/audio/AudioOut.h"

namespace plat::audio {

class SdlAudioOut final : public AudioOut {
 public:
  ~SdlAudioOut() override;
  bool Open(Mixer& mixer) override;
  void Close() override;

 private:
  static void Callback(void* user, uint8_t* stream, int len);
  Mixer* mixer_ = nullptr;
  uint32_t device_ = 0;
  bool subsystem_ = false;
};

}  // namespace plat::audio
