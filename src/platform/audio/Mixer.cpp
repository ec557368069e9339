/*
 * Render takes the lock and splits the request into chunks that fit the accumulator. For each
 * chunk it sums every attached, playing buffer in 32 bits, and the limiter then narrows the sum to
 * 16 bits. A buffer's position is in 16.16 fixed-point frames and moves by a step derived from its
 * rate, so one loop covers both same-rate playback and linear resampling. The sample layout is
 * chosen once per buffer per chunk, through a template picked by bits and channels.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat::audio {

struct Buffer {
  std::shared_ptr<std::vector<uint8_t>> data;
  PcmFormat format;
  size_t frames = 0;
  bool stream = false;
  // Position in frames with 16 fractional bits.
  uint64_t pos = 0;
  // One source frame per output frame, so a 44100 Hz buffer plays at its own speed.
  uint64_t step = uint64_t(1) << 16;
  bool playing = false;
  bool looping = false;
  int volume = 0;
  int32_t gain = 65536;
  uint64_t lastPass = 0;
};

namespace {

constexpr int kFrac = 16;
constexpr uint64_t kOne = uint64_t(1) << kFrac;

// Gives source frames per output frame in 16.16. For example, 22050 Hz gives 32768, half a frame,
// so each source frame spans two output frames.
uint64_t StepFor(uint32_t hz) { return (uint64_t(hz) << kFrac) / kMixRate; }

template <int Bits>
inline int32_t SampleAt(const uint8_t* p) {
  if constexpr (Bits == 16) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
  } else {
    // 8-bit samples are unsigned and centred on 128. Recentring and shifting puts them in the
    // 16-bit range: 0 becomes -32768 and 255 becomes 32512.
    return (int32_t(*p) - 128) << 8;
  }
}

template <int Bits, int Ch>
inline void FrameAt(const uint8_t* base, size_t idx, int32_t& l, int32_t& r) {
  const uint8_t* p = base + idx * (Bits / 8) * Ch;
  l = SampleAt<Bits>(p);
  r = Ch == 2 ? SampleAt<Bits>(p + Bits / 8) : l;
}

// Mixes one buffer into the accumulator; stops it at the end when it does not loop.
template <int Bits, int Ch>
void MixInto(Buffer& b, int32_t* acc, size_t frames) {
  const uint8_t* base = b.data->data();
  const size_t n = b.frames;
  const uint64_t end = uint64_t(n) << kFrac;
  const int32_t gain = b.gain;
  // At exactly one frame per step the fraction is always 0, so interpolation is skipped.
  const bool exact = b.step == kOne;
  for (size_t i = 0; i < frames; ++i) {
    if (b.pos >= end) {
      if (!b.looping) {
        b.playing = false;
        // The position goes back to 0 on stop, so a later Play starts the sound from its
        // beginning.
        b.pos = 0;
        return;
      }
      // Taking the modulo, rather than resetting, keeps the fractional part and any overshoot when
      // a looping buffer wraps.
      b.pos %= end;
    }
    const size_t idx = static_cast<size_t>(b.pos >> kFrac);
    int32_t l, r;
    FrameAt<Bits, Ch>(base, idx, l, r);
    if (!exact) {
      const int32_t frac = static_cast<int32_t>(b.pos & (kOne - 1));
      if (frac) {
        size_t nx = idx + 1;
        // Past the last frame, the neighbour is frame 0 when the buffer loops and the last frame
        // itself when it does not, so a one-shot tail never blends with the start.
        if (nx >= n) nx = b.looping ? 0 : idx;
        int32_t l2, r2;
        FrameAt<Bits, Ch>(base, nx, l2, r2);
        // Example: l 1000, l2 2000 and frac 16384 (a quarter) give 1250.
        l += static_cast<int32_t>((int64_t(l2 - l) * frac) >> kFrac);
        r += static_cast<int32_t>((int64_t(r2 - r) * frac) >> kFrac);
      }
    }
    acc[2 * i] += static_cast<int32_t>((int64_t(l) * gain) >> kFrac);
    acc[2 * i + 1] += static_cast<int32_t>((int64_t(r) * gain) >> kFrac);
    b.pos += b.step;
    if (b.pos >= end && !b.looping) {
      b.playing = false;
      b.pos = 0;
      return;
    }
  }
}

void MixBuffer(Buffer& b, int32_t* acc, size_t frames) {
  if (!b.playing) return;
  if (b.frames == 0) {
    b.playing = false;
    return;
  }
  // The key is bits times 10 plus channels: 16-bit stereo gives 162 and 8-bit mono gives 81.
  const int key = b.format.bitsPerSample * 10 + b.format.channels;
  switch (key) {
    case 162: MixInto<16, 2>(b, acc, frames); break;
    case 161: MixInto<16, 1>(b, acc, frames); break;
    case 82: MixInto<8, 2>(b, acc, frames); break;
    case 81: MixInto<8, 1>(b, acc, frames); break;
    default: b.playing = false; break;
  }
}

}  // namespace

int16_t SoftLimit(int32_t sum) {
  const int64_t mag = sum < 0 ? -static_cast<int64_t>(sum) : sum;
  // The magnitude is taken in 64 bits so that negating INT32_MIN cannot overflow. Sums within
  // 24576 of zero pass through unchanged.
  if (mag <= kLimitKnee) return static_cast<int16_t>(sum);
  // Above the knee: a tanh curve that starts with slope 1 and flattens towards the ceiling.
  constexpr double kRange = kLimitCeiling - kLimitKnee;
  const double over = std::tanh(static_cast<double>(mag - kLimitKnee) / kRange);
  // Because tanh stays below 1, the result stays below the ceiling. A sum of 28000 gives 24576 +
  // floor(7424 × tanh(0.461)), about 27776.
  const auto out = static_cast<int32_t>(kLimitKnee + std::floor(kRange * over));
  return static_cast<int16_t>(sum < 0 ? -out : out);
}

// A negative channel count gives zero channels. The accumulator holds one chunk of stereo frames,
// which is why Render splits larger requests.
Mixer::Mixer(int channelCount) : channels_(std::max(channelCount, 0)), acc_(2 * kChunk) {}
Mixer::~Mixer() = default;

int32_t Mixer::GainFromHundredthsDb(int v) {
  // -10000 and below give exact silence instead of the tiny gain the formula would produce. In
  // between, -2000 gives 65536 × 0.1 = 6554.
  if (v <= -10000) return 0;
  if (v >= 0) return 65536;
  return static_cast<int32_t>(std::lround(65536.0 * std::pow(10.0, v / 2000.0)));
}

BufferRef Mixer::CreateStatic(const PcmFormat& format, std::span<const uint8_t> data) {
  if (!IsPlayableFormat(format)) return nullptr;
  auto b = std::make_shared<Buffer>();
  b->format = format;
  // Trailing bytes that do not make a whole frame are dropped: 10 bytes at block alignment 4 keep
  // 8 bytes, two frames.
  b->frames = data.size() / format.blockAlign;
  b->data = std::make_shared<std::vector<uint8_t>>(data.begin(), data.begin() + b->frames * format.blockAlign);
  b->step = StepFor(format.samplesPerSec);
  return b;
}

BufferRef Mixer::CreateStream(const PcmFormat& format, size_t bytes) {
  if (!IsPlayableFormat(format)) return nullptr;
  auto b = std::make_shared<Buffer>();
  b->format = format;
  b->frames = bytes / format.blockAlign;
  b->data = std::make_shared<std::vector<uint8_t>>(b->frames * format.blockAlign, uint8_t(0));
  b->stream = true;
  b->step = StepFor(format.samplesPerSec);
  return b;
}

BufferRef Mixer::Duplicate(const BufferRef& source) {
  if (!source) return nullptr;
  // The lock keeps the copied step consistent with a concurrent SetFrequency. The new buffer keeps
  // Buffer's defaults for position, volume and gain.
  std::lock_guard lk(mu_);
  auto b = std::make_shared<Buffer>();
  b->data = source->data;
  b->format = source->format;
  b->frames = source->frames;
  b->stream = source->stream;
  b->step = source->step;
  return b;
}

void Mixer::Attach(int channel, BufferRef buffer) {
  if (channel < 0 || channel >= ChannelCount()) return;
  // The displaced buffer is held until after the lock is released, so its possibly final release,
  // which frees its sample data, does not run while the render path waits on the lock.
  BufferRef old;
  {
    std::lock_guard lk(mu_);
    old = std::move(channels_[channel]);
    channels_[channel] = std::move(buffer);
  }
  // `old` is released outside the lock.
}

void Mixer::Play(const BufferRef& b, bool looping) {
  if (!b) return;
  std::lock_guard lk(mu_);
  b->playing = true;
  b->looping = looping;
}

void Mixer::Stop(const BufferRef& b) {
  if (!b) return;
  std::lock_guard lk(mu_);
  b->playing = false;
}

void Mixer::SetPosition(const BufferRef& b, size_t bytePos) {
  if (!b) return;
  std::lock_guard lk(mu_);
  const size_t frame = bytePos / b->format.blockAlign;
  // Offsets beyond the end clamp to the end, where a one-shot buffer stops on its next mix.
  b->pos = uint64_t(std::min(frame, b->frames)) << kFrac;
}

void Mixer::SetVolume(const BufferRef& b, int hundredthsDb) {
  if (!b) return;
  std::lock_guard lk(mu_);
  b->volume = std::clamp(hundredthsDb, -10000, 0);
  b->gain = GainFromHundredthsDb(b->volume);
}

void Mixer::SetFrequency(const BufferRef& b, uint32_t hz) {
  if (!b) return;
  std::lock_guard lk(mu_);
  // The range a buffer's frequency may take.
  hz = std::clamp<uint32_t>(hz, 100, 200000);
  b->step = StepFor(hz);
}

bool Mixer::IsPlaying(const BufferRef& b) const {
  if (!b) return false;
  std::lock_guard lk(mu_);
  return b->playing;
}

size_t Mixer::SizeBytes(const BufferRef& b) const {
  if (!b) return 0;
  std::lock_guard lk(mu_);
  return b->data->size();
}

void Mixer::GetCursors(const BufferRef& b, long& play, long& write) const {
  play = write = 0;
  if (!b) return;
  std::lock_guard lk(mu_);
  const size_t size = b->data->size();
  if (size == 0) return;
  const size_t frame = std::min(static_cast<size_t>(b->pos >> kFrac), b->frames);
  // A position at the very end wraps to byte 0. With 8192 bytes and play at 6144, write is (6144 +
  // 4096) % 8192 = 2048.
  const size_t p = (frame * b->format.blockAlign) % size;
  play = static_cast<long>(p);
  write = static_cast<long>((p + kWriteLead) % size);
}

bool Mixer::Write(const BufferRef& b, size_t offset, const void* data, size_t len) {
  if (!b) return false;
  std::lock_guard lk(mu_);
  std::vector<uint8_t>& d = *b->data;
  const size_t size = d.size();
  if (len > size || size == 0) return false;
  // Offsets wrap. With size 100, offset 90 and len 20, the call writes 10 bytes at the end and 10
  // at the start.
  offset %= size;
  const size_t first = std::min(len, size - offset);
  const auto* src = static_cast<const uint8_t*>(data);
  std::memcpy(d.data() + offset, src, first);
  if (first < len) std::memcpy(d.data(), src + first, len - first);
  return true;
}

void Mixer::Render(int16_t* out, size_t frames) {
  std::lock_guard lk(mu_);
  while (frames > 0) {
    const size_t n = std::min(frames, kChunk);
    RenderChunk(out, n);
    out += 2 * n;
    frames -= n;
  }
}

void Mixer::RenderChunk(int16_t* out, size_t frames) {
  int32_t* acc = acc_.data();
  std::fill_n(acc, 2 * frames, 0);
  // A fresh pass number for each chunk lets the loop below recognise a buffer already mixed in
  // this chunk.
  ++pass_;
  for (const BufferRef& b : channels_) {
    // A stream shared by two channels advances once per pass.
    if (!b || b->lastPass == pass_) continue;
    b->lastPass = pass_;
    MixBuffer(*b, acc, frames);
  }
  for (size_t i = 0; i < 2 * frames; ++i) out[i] = SoftLimit(acc[i]);
}

}  // namespace plat::audio
