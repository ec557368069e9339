/*
 * Keeps a borrowed mixer pointer from Open to Close and mixes only when RenderFrames is called, so
 * the caller decides how far the output advances.
 */
#include "platform/audio/AudioOut.h"
#include "platform/audio/Mixer.h"

namespace plat::audio {

bool NullAudioOut::Open(Mixer& mixer) {
  mixer_ = &mixer;
  return true;
}

void NullAudioOut::Close() { mixer_ = nullptr; }

std::vector<int16_t> NullAudioOut::RenderFrames(size_t frames) {
  std::vector<int16_t> out;
  if (!mixer_) return out;
  out.resize(2 * frames);
  mixer_->Render(out.data(), frames);
  return out;
}

}  // namespace plat::audio
