#pragma once
// One music track: an ".AO" file (an 8-byte magic, sixteen loop records, then an Ogg Vorbis
// stream) held in memory and decoded into 44100 Hz 16-bit stereo blocks, with loop jumps,
// two gains and a timed fade. ReadBlock runs on the refill thread while the main thread
// starts, stops and fades the track: every field they share is changed under the track's lock.
#include <vorbis/vorbisfile.h>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/MemoryStream.h"

struct TOggLoopRecord {
  float target = 0;   // seconds from the start of the music
  float trigger = 0;  // seconds from the start of the music
  int32_t jumps = 0;  // -1 for ever, otherwise how many times to jump back
};

constexpr size_t kAoHeaderSize = 200;
constexpr const char kAoMagic[9] = "VOVEZIVU";
// A gain g is held as Trunc(g x 722534400) = g x 256 x 2822400.
constexpr int64_t kFadeUnit = 722534400;

class TOggData {
 public:
  explicit TOggData(size_t blockSize);
  ~TOggData();
  TOggData(const TOggData&) = delete;
  TOggData& operator=(const TOggData&) = delete;

  // False when the file does not exist (path resolved without regard to case).
  bool LoadOggFile(const std::string& fileName);
  // Takes the stream (positioned at the header or the Ogg data). Raises std::range_error
  // "ファイルの読み込みに失敗" when the decoder refuses it.
  bool OpenOggStream(std::unique_ptr<plat::MemoryStream> stream);
  void UnloadOgg();
  void PlayOgg(bool looping);
  void StopOgg();
  void RewindOgg();
  void SeekOgg(double seconds);
  // 0 not loaded, 1 loaded and stopped, 2 playing, 3 playing and looping.
  int OggState() const;
  void SetVolumeGain(float g);  // gain A
  void SetTrackGain(float g);   // gain B
  void SetFade(float seconds, float g);
  void SetGainNow(float g) { SetFade(0, g); }
  // Switches halves and decodes half a block into the new current half; bytes produced.
  size_t FillNextHalf();
  // Decodes count bytes (a multiple of 4) of 44100 Hz stereo into dest, with loops, gains, fade.
  size_t ReadBlock(uint8_t* dest, size_t count);
  // Estimated audible position in seconds.
  double PlayPosition() const;

  const uint8_t* CurrentHalfData() const { return block_.data() + currentHalf_; }
  size_t CurrentHalf() const { return currentHalf_; }
  size_t BlockSize() const { return block_.size(); }

  bool Loaded() const;
  bool Playing() const;
  int Channels() const { return channels_; }
  long Rate() const { return rate_; }
  float TotalTime() const { return totalTime_; }
  int64_t TotalBytes() const { return totalBytes_; }
  int64_t StartPosition() const { return startPos_; }
  const std::string& Vendor() const { return vendor_; }
  const std::vector<std::string>& Comments() const { return comments_; }
  const std::array<TOggLoopRecord, 16>& LoopRecords() const { return loops_; }
  int GainA() const;
  int GainB() const;
  int64_t FadeCurrent() const;

 private:
  void UnloadLocked();
  void StopLocked();
  void RewindLocked();
  void SeekLocked(double seconds);
  long DecodeLoop(uint8_t* dest, long count);
  long DecodeConvert(uint8_t* dest, long length);
  long ReadRaw(uint8_t* dest, long bytes);
  void GainStage(uint8_t* dest, size_t count);
  void SetFadeLocked(float seconds, float g);

  static size_t CbRead(void* ptr, size_t size, size_t nmemb, void* src);
  static int CbSeek(void* src, ogg_int64_t offset, int whence);
  static int CbClose(void* src);
  static long CbTell(void* src);

  mutable std::recursive_mutex lock_;
  std::unique_ptr<plat::MemoryStream> source_;
  int64_t startPos_ = 0;
  OggVorbis_File vf_{};
  bool loaded_ = false;
  bool playing_ = false;
  bool looping_ = false;
  std::vector<uint8_t> block_;
  size_t currentHalf_ = 0;
  uint64_t lastFillMs_ = 0;
  std::array<int, 16> loopCounters_{};
  std::array<uint8_t, 4096> scratch_{};
  // The second copy of a half-rate frame that did not fit the previous request.
  std::array<uint8_t, 4> pending_{};
  bool hasPending_ = false;
  int gainA_ = 255;
  int gainB_ = 255;
  int64_t fadeCurrent_ = kFadeUnit;
  int64_t fadeTarget_ = kFadeUnit;
  int64_t fadeStep_ = 0;
  int channels_ = 0;
  long rate_ = 0;
  std::string vendor_;
  std::vector<std::string> comments_;
  float totalTime_ = 0;
  int64_t totalBytes_ = 0;
  std::array<TOggLoopRecord, 16> loops_{};
};
