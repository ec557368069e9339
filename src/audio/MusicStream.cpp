/*
 * Holds one ".AO" or plain Ogg file in memory and hands it to vorbisfile through callbacks that
 * hide the header. It decodes on request into 44100 Hz 16-bit stereo. ReadBlock is the per-block
 * path: it stops a finished fade-out, makes at most one loop jump, and fills the block through
 * DecodeLoop and DecodeConvert, which duplicate samples for mono or half-rate sources. GainStage
 * then scales every frame by the two byte gains and the stepping fade. Public methods take the
 * recursive lock, and the Locked helpers expect it to be held.
 */
#include "audio/MusicStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/sys/Fs.h"

namespace {

// 44100 frames per second times 4 bytes per 16-bit stereo frame.
constexpr double kBytesPerSec = 176400.0;

uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A gain of 1.0 gives 255; 0.5 gives 127.5, which nearbyint rounds to 128.
int GainByte(float g) { return static_cast<int>(std::nearbyint(static_cast<double>(g) * 255.0)); }

}  // namespace

// The block size is rounded down to a multiple of 8, so each half holds whole 4-byte frames. For
// example, 100 becomes 96 and 88200 stays as it is.
TOggData::TOggData(size_t blockSize) : block_(blockSize - blockSize % 8, 0) {
  UnloadOgg();
  SetVolumeGain(1.0f);
  SetTrackGain(1.0f);
  SetGainNow(1.0f);
}

TOggData::~TOggData() { UnloadOgg(); }

// ---------------------------------------------------------------- stream callbacks
// The decoder sees the Ogg data only: offsets are relative to the start position.

size_t TOggData::CbRead(void* ptr, size_t size, size_t nmemb, void* src) {
  // Returns whole items only: fewer at the end of the data, and 0 once nothing remains or the
  // source is gone.
  auto* self = static_cast<TOggData*>(src);
  if (size == 0 || nmemb == 0 || !self->source_) return 0;
  const size_t want = std::min(size * nmemb, self->source_->Remaining());
  const size_t items = want / size;
  self->source_->Read(ptr, items * size);
  return items;
}

int TOggData::CbSeek(void* src, ogg_int64_t offset, int whence) {
  // SEEK_SET counts from startPos_, so offset 0 is the first Ogg byte. Targets before the start or
  // past the end are refused with -1.
  auto* self = static_cast<TOggData*>(src);
  if (!self->source_) return -1;
  int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = self->startPos_; break;
    case SEEK_CUR: base = static_cast<int64_t>(self->source_->Position()); break;
    case SEEK_END: base = static_cast<int64_t>(self->source_->Size()); break;
    default: return -1;
  }
  const int64_t target = base + offset;
  if (target < self->startPos_ || target > static_cast<int64_t>(self->source_->Size())) return -1;
  return self->source_->Seek(static_cast<size_t>(target)) ? 0 : -1;
}

int TOggData::CbClose(void* src) {
  static_cast<TOggData*>(src)->source_.reset();
  return 0;
}

long TOggData::CbTell(void* src) {
  // Subtracts startPos_, so the positions it reports match CbSeek's SEEK_SET.
  auto* self = static_cast<TOggData*>(src);
  if (!self->source_) return -1;
  return static_cast<long>(static_cast<int64_t>(self->source_->Position()) - self->startPos_);
}

// ---------------------------------------------------------------- loading

bool TOggData::LoadOggFile(const std::string& fileName) {
  // Returns false for a missing or unreadable file; an exception from OpenOggStream propagates to
  // the caller.
  std::vector<uint8_t> bytes;
  if (!plat::FileExists(plat::ResolvePath(fileName)) || !plat::ReadFile(fileName, bytes)) return false;
  return OpenOggStream(std::make_unique<plat::MemoryStream>(std::move(bytes)));
}

bool TOggData::OpenOggStream(std::unique_ptr<plat::MemoryStream> stream) {
  std::lock_guard lk(lock_);
  UnloadLocked();
  loops_ = {};
  // The stream's position on entry is taken as the start of the data; without a matching magic,
  // startPos_ stays there and the loop records stay zero.
  const size_t at = stream->Position();
  startPos_ = static_cast<int64_t>(at);
  // The magic is only checked when a full header remains. The 8 bytes are peeked and the stream is
  // sought back, so the header read starts at the magic.
  if (stream->Remaining() >= kAoHeaderSize) {
    char magic[8];
    stream->Read(magic, 8);
    stream->Seek(at);
    if (std::memcmp(magic, kAoMagic, 8) == 0) {
      uint8_t header[kAoHeaderSize];
      stream->Read(header, kAoHeaderSize);
      // There are 16 records of 12 bytes after the 8-byte magic, filling all 200 header bytes.
      // Each field is copied raw in native byte order.
      for (size_t i = 0; i < 16; ++i) {
        const uint8_t* r = header + 8 + 12 * i;
        std::memcpy(&loops_[i].target, r, 4);
        std::memcpy(&loops_[i].trigger, r + 4, 4);
        std::memcpy(&loops_[i].jumps, r + 8, 4);
      }
      startPos_ = static_cast<int64_t>(stream->Position());
    }
  }
  source_ = std::move(stream);
  const ov_callbacks cb{&TOggData::CbRead, &TOggData::CbSeek, &TOggData::CbClose, &TOggData::CbTell};
  // On refusal, loaded_ stays false (UnloadLocked cleared it), so no later ov_clear runs on the
  // zeroed vf_.
  if (ov_open_callbacks(this, &vf_, nullptr, 0, cb) != 0) {
    source_.reset();
    std::memset(&vf_, 0, sizeof vf_);
    loops_ = {};
    throw std::range_error("ファイルの読み込みに失敗");
  }
  if (const vorbis_info* vi = ov_info(&vf_, -1)) {
    channels_ = vi->channels;
    rate_ = vi->rate;
  }
  if (const vorbis_comment* vc = ov_comment(&vf_, -1)) {
    vendor_ = vc->vendor ? vc->vendor : "";
    // Comments are UTF-8, which is also the local character set here.
    for (int i = 0; i < vc->comments; ++i)
      comments_.emplace_back(vc->user_comments[i], static_cast<size_t>(std::max(vc->comment_lengths[i], 0)));
  }
  totalTime_ = static_cast<float>(ov_time_total(&vf_, -1));
  totalBytes_ = static_cast<int64_t>(ov_pcm_total(&vf_, -1)) * 4;
  loaded_ = true;
  return true;
}

void TOggData::UnloadOgg() {
  std::lock_guard lk(lock_);
  UnloadLocked();
}

void TOggData::UnloadLocked() {
  StopLocked();
  vendor_.clear();
  comments_.clear();
  channels_ = 0;
  rate_ = 0;
  totalTime_ = 0;
  totalBytes_ = 0;
  // ov_clear runs only on an opened file. The reset that follows also covers a source that was set
  // without a successful open.
  if (loaded_) ov_clear(&vf_);  // its close callback frees the source stream
  source_.reset();
  loaded_ = false;
  hasPending_ = false;
  std::fill(block_.begin(), block_.end(), uint8_t(0));
  std::memset(&vf_, 0, sizeof vf_);
}

// ---------------------------------------------------------------- transport

void TOggData::PlayOgg(bool looping) {
  std::lock_guard lk(lock_);
  playing_ = true;
  looping_ = looping;
}

void TOggData::StopOgg() {
  std::lock_guard lk(lock_);
  StopLocked();
}

void TOggData::StopLocked() {
  playing_ = false;
  looping_ = false;
}

void TOggData::RewindOgg() {
  std::lock_guard lk(lock_);
  RewindLocked();
}

void TOggData::SeekLocked(double seconds) {
  hasPending_ = false;
  if (loaded_) ov_time_seek(&vf_, seconds);
}

void TOggData::RewindLocked() {
  StopLocked();
  SeekLocked(0);
  // Decoder time 0 is the first Ogg sample, because CbSeek hides the header. The loop counters are
  // reset, so every loop can fire again.
  loopCounters_.fill(0);
  std::fill(block_.begin(), block_.end(), uint8_t(0));
}

void TOggData::SeekOgg(double seconds) {
  std::lock_guard lk(lock_);
  if (!loaded_) return;
  // Clamped to 0..totalTime_; the seek is ignored when the stream is not seekable.
  seconds = std::clamp(seconds, 0.0, static_cast<double>(totalTime_));
  if (ov_seekable(&vf_)) SeekLocked(seconds);
}

int TOggData::OggState() const {
  std::lock_guard lk(lock_);
  if (!loaded_) return 0;
  if (!playing_) return 1;
  return looping_ ? 3 : 2;
}

bool TOggData::Loaded() const {
  std::lock_guard lk(lock_);
  return loaded_;
}

bool TOggData::Playing() const {
  std::lock_guard lk(lock_);
  return playing_;
}

// ---------------------------------------------------------------- gains

void TOggData::SetVolumeGain(float g) {
  std::lock_guard lk(lock_);
  gainA_ = GainByte(g);
}

void TOggData::SetTrackGain(float g) {
  std::lock_guard lk(lock_);
  gainB_ = GainByte(g);
}

int TOggData::GainA() const {
  std::lock_guard lk(lock_);
  return gainA_;
}

int TOggData::GainB() const {
  std::lock_guard lk(lock_);
  return gainB_;
}

int64_t TOggData::FadeCurrent() const {
  std::lock_guard lk(lock_);
  return fadeCurrent_;
}

void TOggData::SetFade(float seconds, float g) {
  std::lock_guard lk(lock_);
  SetFadeLocked(seconds, g);
}

void TOggData::SetFadeLocked(float seconds, float g) {
  // Clamps g to 0..2, so 0.5 gives a target of 361267200. Below 0.01 s the gain changes at once.
  // Otherwise the step is a per-frame change: fading from 1.0 to 0 over 2 s gives -722534400 /
  // 88200 = -8192 per frame.
  if (!(g >= 0)) g = 0;  // also catches NaN
  if (g > 2) g = 2;
  const int64_t target = static_cast<int64_t>(std::trunc(static_cast<double>(g) * kFadeUnit));
  if (seconds < 0.01f) {
    fadeCurrent_ = fadeTarget_ = target;
    fadeStep_ = 0;
    return;
  }
  fadeTarget_ = target;
  fadeStep_ = static_cast<int64_t>(std::trunc(static_cast<double>(target - fadeCurrent_) / (seconds * 44100.0)));
}

// ---------------------------------------------------------------- decoding

size_t TOggData::FillNextHalf() {
  const size_t half = block_.size() / 2;
  // The half is toggled before decoding, so CurrentHalfData then points at the bytes just
  // produced.
  currentHalf_ = currentHalf_ != 0 ? 0 : half;
  return ReadBlock(block_.data() + currentHalf_, half);
}

size_t TOggData::ReadBlock(uint8_t* dest, size_t count) {
  std::lock_guard lk(lock_);
  // Rounded down to whole frames.
  count &= ~size_t(3);
  // When both the current and the target fade are below 0.01 the track stops, so a completed
  // fade-out ends playback at the next block.
  if (static_cast<double>(fadeCurrent_) / kFadeUnit < 0.01 && static_cast<double>(fadeTarget_) / kFadeUnit < 0.01)
    StopLocked();  // a finished fade-out stops the track
  if (!loaded_ || !playing_) {
    std::memset(dest, 0, count);
    return 0;
  }
  lastFillMs_ = NowMs();
  const float t = static_cast<float>(ov_time_tell(&vf_));
  // The block's duration: 44100 bytes is 0.25 s.
  const float span = static_cast<float>(count / kBytesPerSec);
  long produced = 0;
  bool fired = false;
  for (size_t i = 0; i < loops_.size(); ++i) {
    const TOggLoopRecord& r = loops_[i];
    // One jump per block at most: the block has room for count bytes only.
    if (!fired && r.trigger >= t && r.trigger <= t + span && (loopCounters_[i] < r.jumps || r.jumps == -1)) {
      fired = true;
      if (r.jumps != -1) ++loopCounters_[i];
      // The trigger's byte offset inside the block, aligned to a frame: a trigger 0.1 s after t
      // gives 17640. It is clamped to the block.
      long g = static_cast<long>(std::nearbyint((r.trigger - t) * kBytesPerSec)) & ~3L;
      g = std::clamp(g, 0L, static_cast<long>(count));
      const long a = DecodeLoop(dest, g);
      if (a < 0) {
        std::memset(dest, 0, count);
        return 0;
      }
      // When DecodeLoop stopped the track at the end of the stream, no jump is made.
      if (playing_) SeekLocked(r.target);
      const long b = DecodeLoop(dest + g, static_cast<long>(count) - g);
      if (b < 0) {
        std::memset(dest + g, 0, count - g);
        produced = a;
      } else {
        produced = a + b;
      }
    }
    // Once playback has passed a trigger, its counter returns to 0, so a limited loop runs its
    // full count again on a later pass.
    if (r.trigger < t) loopCounters_[i] = 0;
  }
  if (!fired) {
    produced = DecodeLoop(dest, static_cast<long>(count));
    if (produced < 0) {
      std::memset(dest, 0, count);
      return 0;
    }
  }
  // The gain is applied over the whole count, including any zero-filled tail.
  GainStage(dest, count);
  return static_cast<size_t>(produced);
}

void TOggData::GainStage(uint8_t* dest, size_t count) {
  // At full gains, 255 * 255 / 256 = 254, and at a fade of 1.0 M is also 254, so samples are
  // scaled by 254/256. Clamping only happens when M exceeds 255, which a fade above 1.0 can cause.
  const int64_t G = (int64_t(gainA_) * gainB_) / 256;
  for (size_t off = 0; off + 4 <= count; off += 4) {
    if (fadeStep_ != 0) {
      // Once the remaining distance is under one step, the fade snaps to the target and stops
      // stepping.
      if (std::llabs(fadeTarget_ - fadeCurrent_) < std::llabs(fadeStep_)) {
        fadeCurrent_ = fadeTarget_;
        fadeStep_ = 0;
      }
      fadeCurrent_ += fadeStep_;
    }
    const int64_t M = ((fadeCurrent_ / 2822400) * G) / 256;
    int16_t s[2];
    std::memcpy(s, dest + off, 4);
    int64_t l = (int64_t(s[0]) * M) / 256;
    int64_t r = (int64_t(s[1]) * M) / 256;
    if (M > 255) {
      l = std::clamp<int64_t>(l, -32766, 32766);
      r = std::clamp<int64_t>(r, -32766, 32766);
    }
    s[0] = static_cast<int16_t>(l);
    s[1] = static_cast<int16_t>(r);
    std::memcpy(dest + off, s, 4);
  }
}

long TOggData::DecodeLoop(uint8_t* dest, long count) {
  // On a decode error it rewinds and returns the negative code. At the end of the stream a looping
  // track seeks to 0 and tries once more. Otherwise, or when the retry is also empty, it stops,
  // seeks to 0 and zero-fills the rest. It returns the bytes actually decoded.
  long remaining = count;
  int emptyReads = 0;
  while (remaining >= 1) {
    const long n = DecodeConvert(dest, remaining);
    if (n < 0) {
      RewindLocked();
      return n;
    }
    if (n == 0) {
      // An empty stream would loop for ever: give up after a read right after the seek.
      if (!looping_ || ++emptyReads > 1) break;
      SeekLocked(0);
      continue;
    }
    emptyReads = 0;
    dest += n;
    remaining -= n;
  }
  if (remaining > 0) {
    StopLocked();
    SeekLocked(0);
    std::memset(dest, 0, static_cast<size_t>(remaining));
  }
  return count - remaining;
}

long TOggData::ReadRaw(uint8_t* dest, long bytes) {
  int bitstream = 0;
  // The arguments ask vorbisfile for little-endian, 16-bit, signed samples.
  return ov_read(&vf_, reinterpret_cast<char*>(dest), static_cast<int>(bytes), 0, 2, 1, &bitstream);
}

// Produces 44100 Hz stereo from 44100 Hz or half-rate (22050 or 22100 Hz), mono or stereo.
// Conversions read through the 4096-byte scratch buffer, never more than it holds.
long TOggData::DecodeConvert(uint8_t* dest, long length) {
  const long cap = static_cast<long>(scratch_.size());
  uint8_t* sc = scratch_.data();
  const bool full = rate_ == 44100;
  const bool half = rate_ == 22100 || rate_ == 22050;
  // A pending duplicate frame is returned on its own, before anything new is decoded.
  if (hasPending_ && length >= 4) {
    std::memcpy(dest, pending_.data(), 4);
    hasPending_ = false;
    return 4;
  }
  if (full && channels_ == 2) return ReadRaw(dest, length & ~3L);
  if (full && channels_ == 1) {
    // Reads at most half the request, and each mono sample becomes one L and one R sample: 50
    // bytes read give 100 out.
    const long n = ReadRaw(sc, std::min(length / 2, cap) & ~1L);
    if (n <= 0) return n;
    for (long i = 0; i < n; i += 2) {
      std::memcpy(dest + 2 * i, sc + i, 2);
      std::memcpy(dest + 2 * i + 2, sc + i, 2);
    }
    return 2 * n;
  }
  if (half && channels_ == 2) {
    // Each frame is written twice: a length of 12 reads 4 bytes and gives 8.
    const long want = std::min(length / 2, cap) & ~3L;
    if (want == 0) {
      // Room for one frame only: the copy follows at the start of the next request.
      const long n = ReadRaw(sc, 4);
      if (n <= 0) return n;
      std::memcpy(dest, sc, 4);
      std::memcpy(pending_.data(), sc, 4);
      hasPending_ = true;
      return 4;
    }
    const long n = ReadRaw(sc, want);
    if (n <= 0) return n;
    for (long i = 0; i < n; i += 4) {
      std::memcpy(dest + 2 * i, sc + i, 4);
      std::memcpy(dest + 2 * i + 4, sc + i, 4);
    }
    return 2 * n;
  }
  if (half && channels_ == 1) {
    // Each mono sample is written four times, which makes two stereo frames, so 2 bytes read give
    // 8 out. A request under 8 bytes takes the single-sample path.
    const long want = std::min(length / 4, cap) & ~1L;
    if (want == 0) {
      const long n = ReadRaw(sc, 2);
      if (n <= 0) return n;
      std::memcpy(dest, sc, 2);
      std::memcpy(dest + 2, sc, 2);
      std::memcpy(pending_.data(), dest, 4);
      hasPending_ = true;
      return 4;
    }
    const long n = ReadRaw(sc, want);
    if (n <= 0) return n;
    for (long i = 0; i < n; i += 2) {
      for (int k = 0; k < 4; ++k) std::memcpy(dest + 4 * i + 2 * k, sc + i, 2);
    }
    return 4 * n;
  }
  // Any other rate or channel count gives -1, which DecodeLoop treats as a decode error and
  // rewinds.
  return -1;
}

double TOggData::PlayPosition() const {
  std::lock_guard lk(lock_);
  if (!loaded_) return 0;
  // The decoder position minus one block's duration, plus the time since the last fill capped at
  // one block. With an 88200-byte block (0.5 s), a decoder at 10.0 s and 0.2 s since the fill, the
  // result is 9.7 s.
  const double B = static_cast<double>(block_.size()) / kBytesPerSec;
  const double E = static_cast<double>(NowMs() - lastFillMs_) / 1000.0;
  const double pos = ov_time_tell(const_cast<OggVorbis_File*>(&vf_)) - B + std::min(E, B);
  return std::min(pos, static_cast<double>(totalTime_));
}
