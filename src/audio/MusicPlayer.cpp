/*
 * Runs the game's music on top of the mixer. The constructor builds the mixer, the slot tracks and
 * a streaming wave whose refill callback (Fill) mixes the next half-buffer under the mixer lock
 * and copies it to the offset the stream asks for. The play, fade, stop, volume and mute calls
 * become slot calls on the mixer. started_ records, per slot, whether a play or fade-in has
 * happened since the last stop or fade-out, so a repeated play request is ignored. The destructor
 * detaches the channel and the callback before it releases the stream, the mixer and the tracks.
 */
#include "audio/MusicPlayer.h"

#include "platform/sys/Log.h"

const std::array<const char*, kMusicTrackCount> kMusicFiles = {
    "RivaVuv.AO",  "MD_fyu_Mix96.AO", "MD_atnen_mix96.AO", "MDSlow.AO", "FallAp.AO",
    "Stage2a.AO",  "Stage2b.AO",      "Stage4a.AO",        "Stage4b.AO", "Stage5a.AO",
    "Stage5b.AO",  "Stage3.AO",       "ending.AO",
};

// Each track's block size is the ring size, and each track is unloaded at once so it starts empty.
// The fill callback captures this, so it is set only after mixer_ and tracks_ exist. Only slots 0
// and 2 get a track here. The closing StopMusic rewinds every slot and writes silence over the
// whole ring.
TMusicPlayer::TMusicPlayer(TDDSD& device, TVolumeSource musicVolume, const std::string& bgmDir)
    : device_(device), volume_(std::move(musicVolume)), bgmDir_(bgmDir), mixer_(kMusicBufferBytes, kMusicSlots) {
  mixer_.ResetMixer();
  for (auto& t : tracks_) {
    t = std::make_unique<TOggData>(kMusicBufferBytes);
    t->UnloadOgg();
  }
  stream_ = TDDSDWaveData::CreateStreamWave(device_, false, kMusicBufferBytes, true, 16, 44100);
  stream_->SetFillCallback([this](TDDSDWaveData&, TDDSDChannel*, size_t offset, size_t length) { Fill(offset, length); });
  // The stream is bound and looped only when the device is available and has a channel 15;
  // otherwise nothing pulls from it and Fill is not driven by playback.
  if (device_.Available() && device_.ChannelCount > kMusicChannel) {
    if (TDDSDChannel* ch = device_.GetChannel(kMusicChannel)) {
      ch->SetWave(stream_.get());
      ch->PlayLoop();
    }
  }
  if (LoadFile(0, "RivaVuv96.AO")) mixer_.AssignSlot(0, tracks_[0].get());
  if (LoadFile(2, "FallAp.AO")) mixer_.AssignSlot(2, tracks_[2].get());
  started_.fill(false);
  muted_ = false;
  StopMusic();
}

TMusicPlayer::~TMusicPlayer() {
  if (device_.Available() && device_.ChannelCount > kMusicChannel) {
    if (TDDSDChannel* ch = device_.GetChannel(kMusicChannel)) {
      ch->StopChannel();
      ch->SetWave(nullptr);
    }
  }
  // Waits for a refill in progress and stops further ones before the ring goes away.
  stream_->SetFillCallback(nullptr);
  stream_.reset();
  mixer_.ResetMixer();
  for (auto& t : tracks_) t.reset();
}

// With no volume source the gain is 1.0; a setting of 7 gives 0.7.
float TMusicPlayer::VolumeGain() const { return static_cast<float>((volume_ ? volume_() : 10) * 0.1); }

// A missing or damaged file is logged and returns false instead of throwing, so the caller ends up
// with a silent slot. A start position of 0 means no ".AO" header was skipped.
bool TMusicPlayer::LoadFile(int slot, const std::string& file) {
  const std::string path = bgmDir_ + "/" + file;
  try {
    if (!tracks_[slot]->LoadOggFile(path)) {
      plat::LogLine("music: " + path + ": missing or cannot be read; the track stays silent");
      return false;
    }
  } catch (const std::exception& e) {
    // A damaged file leaves the slot silent instead of ending the game.
    plat::LogLine("music: " + path + ": damaged (" + e.what() + "); the track stays silent");
    return false;
  }
  if (tracks_[slot]->StartPosition() == 0)
    plat::LogLine("music: " + path + ": no loop header (damaged or a plain Ogg file); it plays without its loops");
  return true;
}

// The lock is held across mixing and writing, so no other mix can replace the current half before
// it is copied. At most half the buffer is written, even when the stream asks for more.
void TMusicPlayer::Fill(size_t offset, size_t length) {
  auto lk = mixer_.LockMix();
  mixer_.MixNextLocked();
  stream_->WriteWave(offset, mixer_.CurrentHalf(), std::min(length, mixer_.HalfSize()));
}

// The slot is cleared before the load result is checked, so a failed load leaves the slot
// unassigned. lastTrack_ is set even when the load fails; StartSlot reads it and gives track 2 a
// gain of 0.7.
void TMusicPlayer::LoadTrack(int slot, int track) {
  if (!ValidSlot(slot) || track < 0 || track >= kMusicTrackCount) return;
  LoadFile(slot, kMusicFiles[track]);
  mixer_.ClearSlot(slot);
  if (tracks_[slot]->Loaded()) mixer_.AssignSlot(slot, tracks_[slot].get());
  lastTrack_ = track;
}

// Under the mix lock, one mixed half is written at ring offset 0 and the play position is reset to
// 0, so the ring restarts from fresh data. Only after that is the slot marked as playing.
void TMusicPlayer::StartSlot(int slot, bool looping, bool setTrackGain) {
  mixer_.RewindSlot(slot);
  if (setTrackGain) mixer_.SetSlotTrackGain(slot, lastTrack_ == 2 ? 0.7f : 1.0f);
  mixer_.SetAllVolume(VolumeGain());
  mixer_.SetSlotGainNow(slot, 1.0f);
  {
    auto lk = mixer_.LockMix();
    mixer_.MixNextLocked();
    stream_->WriteWave(0, mixer_.CurrentHalf(), mixer_.HalfSize());
    stream_->SetPlayPosition(0);
  }
  mixer_.PlaySlot(slot, looping);
  started_[slot] = true;
}

// Loops and sets the per-track gain. It is ignored when the slot has already started or the volume
// setting is 0 or below.
void TMusicPlayer::PlayTrack(int slot) {
  if (!ValidSlot(slot) || started_[slot] || (volume_ && volume_() <= 0)) return;
  StartSlot(slot, true, true);
}

// Plays once and keeps the slot's existing track gain. The same guards apply as for PlayTrack.
void TMusicPlayer::PlayTrackOnce(int slot) {
  if (!ValidSlot(slot) || started_[slot] || (volume_ && volume_() <= 0)) return;
  StartSlot(slot, false, false);
}

void TMusicPlayer::FadeInTrack(int slot, float seconds, float gain) {
  if (!ValidSlot(slot) || started_[slot] || (volume_ && volume_() <= 0)) return;
  mixer_.RewindSlot(slot);
  mixer_.SetAllVolume(VolumeGain());
  // The fade gain is set to 0 at once before the slot plays, then faded up to gain over the given
  // seconds. No primed half is written here, unlike StartSlot.
  mixer_.FadeSlot(slot, 0, 0);
  mixer_.PlaySlot(slot, true);
  mixer_.FadeSlot(slot, seconds, gain);
  started_[slot] = true;
}

void TMusicPlayer::FadeOutTrack(int slot, float seconds, float gain) {
  if (!ValidSlot(slot)) return;
  // Only fades when the slot reports a nonzero position. The track then stops itself in ReadBlock
  // once the fade has fallen below 0.01. started_ is cleared either way, so PlayTrack can restart
  // the slot.
  if (mixer_.SlotPosition(slot) != 0) mixer_.FadeSlot(slot, seconds, gain);
  started_[slot] = false;
}

void TMusicPlayer::StopMusic() {
  mixer_.RewindAll();
  // The static buffer of zeros covers the whole ring, and it is written under the mix lock so no
  // refill can interleave with it.
  static const std::vector<uint8_t> zeros(kMusicBufferBytes, 0);
  {
    auto lk = mixer_.LockMix();
    stream_->WriteWave(0, zeros.data(), zeros.size());
  }
  started_.fill(false);
}

// Does not change muted_; a setting of 5 gives 0.5.
void TMusicPlayer::SetMusicVolume(int volume) { mixer_.SetAllVolume(static_cast<float>(volume * 0.1)); }

// Only a change of state acts. Unmuting restores the gain from the current volume setting, not
// from the last SetMusicVolume value.
void TMusicPlayer::MuteMusic(bool on) {
  if (on && !muted_) {
    mixer_.SetAllVolume(0);
    muted_ = true;
  } else if (!on && muted_) {
    mixer_.SetAllVolume(VolumeGain());
    muted_ = false;
  }
}
