#pragma once
// The software mixer behind the sound device: numbered channels, each playing one sound
// buffer. Output is 44100 Hz, 16-bit, interleaved stereo.
//
// A buffer is either static (sample data loaded once, shared by its duplicates, each of which
// has its own position, volume and frequency, so one sound can play on several channels at
// once) or a stream (a writable ring with play and write cursors). Volume is in hundredths of
// a decibel (0 = unattenuated, -10000 = silent); mono plays at full level on both sides;
// buffers at other rates are resampled linearly; the sum goes out through a soft limiter that
// leaves it untouched up to kLimitKnee and bends louder peaks under kLimitCeiling, so the
// output never clips.
//
// Every operation takes the mixer's lock, so the output callback, the main thread and a
// stream's refill thread may all call it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/WaveFormat.h"

namespace plat::audio {

constexpr uint32_t kMixRate = 44100;
// How far the write cursor runs ahead of the play cursor in a stream, in bytes.
constexpr size_t kWriteLead = 4096;
// The soft limiter: samples up to the knee (-2.5 dBFS) pass unchanged; above it they bend
// smoothly towards the ceiling (-0.2 dBFS), which no sum passes.
constexpr int32_t kLimitKnee = 24576;
constexpr int32_t kLimitCeiling = 32000;
// One summed sample through the soft limiter. Depends on nothing but its argument.
int16_t SoftLimit(int32_t sum);

struct Buffer;
using BufferRef = std::shared_ptr<Buffer>;

class Mixer {
 public:
  explicit Mixer(int channelCount);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int ChannelCount() const { return static_cast<int>(channels_.size()); }

  // A static buffer holding a copy of the data (cut to whole frames). Null for an unplayable format.
  BufferRef CreateStatic(const PcmFormat& format, std::span<const uint8_t> data);
  // A zero-filled stream of the given size in bytes (cut to whole frames).
  BufferRef CreateStream(const PcmFormat& format, size_t bytes);
  // A new buffer over the same sample data, stopped at position 0, at full volume.
  BufferRef Duplicate(const BufferRef& source);

  // The channel plays this buffer from now on (null empties it). Out-of-range channels are ignored.
  void Attach(int channel, BufferRef buffer);

  void Play(const BufferRef& b, bool looping);  // from the current position
  void Stop(const BufferRef& b);                // keeps the position
  void SetPosition(const BufferRef& b, size_t bytePos);
  void SetVolume(const BufferRef& b, int hundredthsDb);
  void SetFrequency(const BufferRef& b, uint32_t hz);
  bool IsPlaying(const BufferRef& b) const;
  size_t SizeBytes(const BufferRef& b) const;
  // Play cursor = byte offset of the next frame to be mixed; write cursor = play + kWriteLead,
  // wrapped. Both 0 for an empty buffer.
  void GetCursors(const BufferRef& b, long& play, long& write) const;
  // Copies len bytes into a stream at offset, wrapping round the end. False when len exceeds the size.
  bool Write(const BufferRef& b, size_t offset, const void* data, size_t len);

  // Mixes frames stereo frames into out (2 x frames samples) and advances every playing buffer.
  void Render(int16_t* out, size_t frames);

  // Linear gain in 1/65536 for a volume in hundredths of a decibel (clamped to -10000..0).
  static int32_t GainFromHundredthsDb(int hundredthsDb);

 private:
  static constexpr size_t kChunk = 1024;
  void RenderChunk(int16_t* out, size_t frames);

  mutable std::mutex mu_;
  std::vector<BufferRef> channels_;
  std::vector<int32_t> acc_;
  uint64_t pass_ = 0;
};

}  // namespace plat::audio
