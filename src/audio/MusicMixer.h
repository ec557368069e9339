#pragma once
// The music mixer: up to four tracks, each in a slot, decoded a block ahead and summed with
// saturation into one stereo stream. The mixer's lock is held for a whole mix and by every
// change of the slot table, so a mix never sees a half-changed table; callers that must write
// the mixed half out before another mix starts hold the lock across both (LockMix).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "audio/MusicStream.h"

class TOggPlayer {
 public:
  TOggPlayer(size_t bufferSize, int slotCount);

  void ResetMixer();
  void AssignSlot(int slot, TOggData* track);
  void ClearSlot(int slot) { AssignSlot(slot, nullptr); }
  // Switches halves and mixes half the buffer into the new current half.
  void MixNext();
  // The same for a caller that already holds LockMix().
  void MixNextLocked();
  std::unique_lock<std::mutex> LockMix() { return std::unique_lock<std::mutex>(mixMu_); }
  const uint8_t* CurrentHalf() const { return buffer_.data() + currentHalf_; }
  size_t HalfSize() const { return buffer_.size() / 2; }
  bool Busy() const { return busy_.load(); }

  void SetAllVolume(float g);
  void SetSlotTrackGain(int slot, float g);
  void SetSlotGainNow(int slot, float g);
  void FadeSlot(int slot, float seconds, float g);
  void PlaySlot(int slot, bool looping);
  void RewindSlot(int slot);
  double SlotPosition(int slot);
  void RewindAll();
  TOggData* Slot(int slot);
  int SlotCount() const { return static_cast<int>(slots_.size()); }

 private:
  TOggData* SlotLocked(int slot) const;
  std::mutex mixMu_;
  std::vector<TOggData*> slots_;
  std::vector<uint8_t> buffer_;
  std::vector<int32_t> sumL_, sumR_;
  size_t currentHalf_ = 0;
  std::atomic<bool> busy_{false};
  uint64_t lastMixMs_ = 0;
};
