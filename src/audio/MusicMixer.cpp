/*
 * Mixes the tracks in a fixed set of slots into one double-buffered 16-bit stereo buffer, under
 * one mutex that guards the slot table and the mix. Per-slot controls look the track up under that
 * lock and forward play, rewind, gain and fade to it. An empty or out-of-range slot does nothing,
 * and its position reads 0.
 */
#include "audio/MusicMixer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

// The size is cut to a multiple of 8 so each half holds whole 4-byte stereo frames. For example,
// 1003 gives 1000 bytes: halves of 500 bytes, 125 frames each.
TOggPlayer::TOggPlayer(size_t bufferSize, int slotCount)
    : slots_(std::max(slotCount, 0), nullptr), buffer_(bufferSize - bufferSize % 8, 0) {
  const size_t frames = buffer_.size() / 2 / 4;
  sumL_.resize(frames);
  sumR_.resize(frames);
  ResetMixer();
}

void TOggPlayer::ResetMixer() {
  std::lock_guard lk(mixMu_);
  std::fill(slots_.begin(), slots_.end(), nullptr);
  std::fill(buffer_.begin(), buffer_.end(), uint8_t(0));
}

void TOggPlayer::AssignSlot(int slot, TOggData* track) {
  std::lock_guard lk(mixMu_);
  if (slot < 0 || slot >= SlotCount()) return;
  // A track already in another slot is cleared there first, so it is never mixed twice. A null
  // track only empties this slot.
  if (track)
    for (auto& s : slots_)
      if (s == track) s = nullptr;
  slots_[slot] = track;
}

TOggData* TOggPlayer::SlotLocked(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
  return slots_[slot];
}

TOggData* TOggPlayer::Slot(int slot) {
  std::lock_guard lk(mixMu_);
  return SlotLocked(slot);
}

void TOggPlayer::MixNext() {
  std::lock_guard lk(mixMu_);
  MixNextLocked();
}

void TOggPlayer::MixNextLocked() {
  const size_t half = buffer_.size() / 2;
  // Successive calls alternate halves, writing the one not written last time.
  currentHalf_ = currentHalf_ != 0 ? 0 : half;
  busy_ = true;
  lastMixMs_ = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
  const size_t frames = half / 4;
  std::fill(sumL_.begin(), sumL_.end(), 0);
  std::fill(sumR_.begin(), sumR_.end(), 0);
  for (TOggData* t : slots_) {
    // A track that yields no data this round adds nothing. Samples are summed as int, so the sum
    // cannot wrap before the clamp.
    if (!t || t->FillNextHalf() == 0) continue;
    const uint8_t* src = t->CurrentHalfData();
    for (size_t i = 0; i < frames; ++i) {
      int16_t s[2];
      std::memcpy(s, src + 4 * i, 4);
      sumL_[i] += s[0];
      sumR_[i] += s[1];
    }
  }
  uint8_t* out = buffer_.data() + currentHalf_;
  for (size_t i = 0; i < frames; ++i) {
    // Out-of-range sums are clipped to ±32767. For example, samples of 20000 and 20000 give 40000,
    // which is written as 32767.
    const int16_t s[2] = {static_cast<int16_t>(std::clamp(sumL_[i], -32767, 32767)),
                          static_cast<int16_t>(std::clamp(sumR_[i], -32767, 32767))};
    std::memcpy(out + 4 * i, s, 4);
  }
  busy_ = false;
}

void TOggPlayer::SetAllVolume(float g) {
  std::lock_guard lk(mixMu_);
  for (TOggData* t : slots_)
    if (t) t->SetVolumeGain(g);
}

void TOggPlayer::SetSlotTrackGain(int slot, float g) {
  if (TOggData* t = Slot(slot)) t->SetTrackGain(g);
}

void TOggPlayer::SetSlotGainNow(int slot, float g) {
  if (TOggData* t = Slot(slot)) t->SetGainNow(g);
}

void TOggPlayer::FadeSlot(int slot, float seconds, float g) {
  if (TOggData* t = Slot(slot)) t->SetFade(seconds, g);
}

void TOggPlayer::PlaySlot(int slot, bool looping) {
  if (TOggData* t = Slot(slot)) t->PlayOgg(looping);
}

void TOggPlayer::RewindSlot(int slot) {
  if (TOggData* t = Slot(slot)) t->RewindOgg();
}

double TOggPlayer::SlotPosition(int slot) {
  TOggData* t = Slot(slot);
  return t ? t->PlayPosition() : 0.0;
}

void TOggPlayer::RewindAll() {
  for (int i = 0; i < SlotCount(); ++i) RewindSlot(i);
}
