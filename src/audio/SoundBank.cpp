/*
 * Builds the bank of sixty effects once, at construction, and plays them on effect channels of a
 * shared TDDSD device. The constructor loads each entry of kEffectEntries from its archive into
 * waves_, keeping one wave per index. The play calls then attach that wave to a device channel,
 * set its volume from the current setting and restart it. A failed load leaves a null slot, and
 * play calls skip it.
 */
#include "audio/SoundBank.h"

#include <cmath>

#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"

const std::array<const char*, kEffectCount> kEffectEntries = {
    "graze.wav",        "L_damage2.wav",    "L_damage.wav",      "gunshot.wav",       "Missile.wav",
    "exp_s.wav",        "exp_m.wav",        "EDamage0.wav",      "exp_L.wav",         "lock.wav",
    "warning.wav",      "VScroll.wav",      "zako5appear.wav",   "BossExp.wav",       "Boost.wav",
    "Boost2.wav",       "Charge.wav",       "Beam.wav",          "Edamage1.wav",      "FunMove.wav",
    "FunAppear.wav",    "L_beam.wav",       "homing.wav",        "homing2.wav",       "bossshot.wav",
    "trans.wav",        "Start.wav",        "zako4appear.wav",   "heart.wav",         "deside.wav",
    "select.wav",       "bonus2.wav",       "boot.wav",          "slash_a_2.wav",     "slash_b.wav",
    "slash_c.wav",      "swing_a.wav",      "swing_b.wav",       "alarm.wav",         "base_exp.wav",
    "engine.wav",       "flash.wav",        "shutter_close.wav", "shutter_fullopen.wav", "shutter_open.wav",
    "shutter_unlock.wav", "spidereye.wav",  "swing_enemy.wav",   "tankdash.wav",      "tankjump.wav",
    "tankshot.wav",     "thunder.wav",      "warp.wav",          "warpout.wav",       "warp2.wav",
    "shipcharge.wav",   "submarine.wav",    "Ship_exp.wav",      "boss2laser.wav",    "ShipDamage.wav",
};

// Entries 0..37 come from the first archive and 38..59 from the second; any other index also falls
// to the second.
const char* EffectArchive(int index) { return index <= 37 ? "sound8.BIN" : "sound2.BIN"; }


TSoundEffect::TSoundEffect(TDDSD& device, TVolumeSource effectVolume, const std::string& dataDir)
    : device_(device), volume_(std::move(effectVolume)) {
  // With no device, every slot still gets a non-null but empty wave, because the loader returns
  // one without reading any archive, so nothing is logged.
  if (!device_.Available()) {
    for (int i = 0; i < kEffectCount; ++i)
      waves_[i] = TDDSDWaveData::LoadWaveArchive(device_, false, kEffectEntries[i], "");
    return;
  }
  // Each effect on its own: a damaged or missing one stays silent, the others still play.
  std::string missingArchive;
  for (int i = 0; i < kEffectCount; ++i) {
    const std::string archive = dataDir + "/" + EffectArchive(i);
    // Each archive's entries are contiguous, so remembering the last missing archive is enough to
    // log it once and skip the rest of its entries without checking the file again.
    if (archive == missingArchive) continue;
    if (!plat::FileExists(plat::ResolvePath(archive))) {
      plat::LogLine(archive + ": missing; its sound effects stay silent");
      missingArchive = archive;
      continue;
    }
    const std::string what = archive + ": entry " + kEffectEntries[i] + ": ";
    try {
      waves_[i] = TDDSDWaveData::LoadWaveArchive(device_, false, kEffectEntries[i], archive);
      // After a parse or buffer failure the loader returns a wave with no buffer; resetting it
      // keeps the slot null so Play skips it.
      if (waves_[i]->Empty()) {
        plat::LogLine(what + "not a sound the game can play; this effect stays silent");
        waves_[i].reset();
      }
    } catch (const std::exception& e) {
      plat::LogLine(what + e.what() + "; this effect stays silent");
      waves_[i].reset();
    }
  }
}

void TSoundEffect::Play(int index, int channel, int level) {
  if (index < 0 || index >= kEffectCount || channel < 0 || channel >= kEffectChannels || !waves_[index]) return;
  TDDSDChannel* ch = device_.GetChannel(channel);
  if (!ch) return;
  ch->SetWave(waves_[index].get());
  // Volume is in hundredths of a dB: level 8 gives 8*200-2500 = -900, level 10 gives -500 and
  // level 0 gives -2500.
  ch->SetChannelVolume(level * 200 - 2500);
  // Stop followed by PlayOnce, which rewinds to 0, restarts the effect from its beginning even if
  // it was still sounding.
  ch->StopChannel();
  ch->PlayOnce();
}

void TSoundEffect::PlaySE(int index, int channel) {
  // Without a volume source the level is 8; a level of 0 or below plays nothing.
  const int v = volume_ ? volume_() : 8;
  if (v <= 0) return;
  Play(index, channel, v);
}

void TSoundEffect::PlaySEVol(int index, int channel, float percent) {
  const int v = volume_ ? volume_() : 8;
  if (v <= 0) return;
  // The level is scaled by percent and rounded: 50 % of 8 gives 4 (-1700), and 30 % of 8 gives
  // round(2.4) = 2.
  Play(index, channel, static_cast<int>(std::round(static_cast<double>(percent) * v / 100.0)));
}

void TSoundEffect::StopSE(int channel) {
  if (channel < 0 || channel >= kEffectChannels) return;
  if (TDDSDChannel* ch = device_.GetChannel(channel)) ch->StopChannel();
}

void TSoundEffect::StopAllSE() {
  for (int c = 0; c < kEffectChannels; ++c) StopSE(c);
}
