#pragma once
// Where the mixer's output goes: a sound device, or nowhere (the null output, which renders
// only when asked, for tests and tools).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::audio {

class Mixer;

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Starts pulling from the mixer. False when there is no device: the caller then runs silent.
  virtual bool Open(Mixer& mixer) = 0;
  // Stops pulling; the mixer is no longer touched afterwards.
  virtual void Close() = 0;
};

// Renders nothing by itself: RenderFrames mixes on demand, advancing every playing buffer.
class NullAudioOut final : public AudioOut {
 public:
  bool Open(Mixer& mixer) override;
  void Close() override;
  // Mixes frames stereo frames; empty when not open.
  std::vector<int16_t> RenderFrames(size_t frames);

 private:
  Mixer* mixer_ = nullptr;
};

}  // namespace plat::audio
