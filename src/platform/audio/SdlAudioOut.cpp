/*
 * Connects the mixer to an SDL audio device. Open brings up the audio subsystem, opens a device
 * whose callback renders directly from the mixer, and unpauses it. Close tears both down in
 * reverse order; the destructor and every failed Open also go through it.
 */
#include "platform/audio/SdlAudioOut.h"

#include <SDL.h>

#include <string>

#include "platform/audio/Mixer.h"
#include "platform/sys/Log.h"

namespace plat::audio {

SdlAudioOut::~SdlAudioOut() { Close(); }

void SdlAudioOut::Callback(void* user, uint8_t* stream, int len) {
  auto* self = static_cast<SdlAudioOut*>(user);
  // Each frame is four bytes, two channels of 16 bits, so a 4096-byte request is 1024 frames.
  const size_t frames = static_cast<size_t>(len) / 4;
  self->mixer_->Render(reinterpret_cast<int16_t*>(stream), frames);
}

bool SdlAudioOut::Open(Mixer& mixer) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogLine(std::string("audio: no sound device (") + SDL_GetError() + ")");
    return false;
  }
  subsystem_ = true;
  mixer_ = &mixer;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(kMixRate);
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioOut::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    LogLine(std::string("audio: cannot open the sound device (") + SDL_GetError() + ")");
    Close();
    return false;
  }
  // SDL opens devices paused, so callbacks start only after this call.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOut::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
  mixer_ = nullptr;
}

}  // namespace plat::audio
