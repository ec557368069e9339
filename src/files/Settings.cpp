/*
 * Loads and saves the settings file, and provides the small-file helpers the rankings use too. The
 * file holds a version byte, the fields in a fixed order and a 12-byte machine identifier. Reading
 * prefers the current file, falls back on the old file name, and after any decode clamps the
 * ranged fields and resets the debug switches. A file that exists but cannot be read or decoded
 * whole is moved aside with a log line. ReadDisplaySettings takes a few values straight from fixed
 * byte offsets.
 */
#include "files/Settings.h"

#include <algorithm>
#include <cstring>

#include "files/SmallFiles.h"
#include "input/Inputs.h"
#include "platform/sys/FileRecovery.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"
#include "platform/sys/MemoryStream.h"

namespace {

constexpr int kGlyphSpace = 47;

using plat::JoinPath;

// Reads one field in file order; a short file stops the reading, keeping later values.
class FieldReader {
 public:
  explicit FieldReader(plat::MemoryStream& s) : s_(s) {}
  void I32(int32_t& v) {
    int32_t t;
    // After the first failed read ok_ stays false, so every later field keeps its current value.
    if (ok_ && (ok_ = s_.ReadValue(t))) v = t;
  }
  void Bool(bool& v) {
    uint8_t t;
    if (ok_ && (ok_ = s_.ReadValue(t))) v = t != 0;
  }
  bool Ok() const { return ok_; }

 private:
  plat::MemoryStream& s_;
  bool ok_ = true;
};

// The fields must come in the same order EncodeConfig writes them, between the version byte and
// the identifier. JoyButtonMap is a global that is read alongside the settings.
void ReadFields(FieldReader& r, TSettings& c) {
  for (int32_t& g : c.PlayerName) r.I32(g);
  for (int32_t& b : JoyButtonMap) r.I32(b);
  r.I32(c.BoostType);
  r.Bool(c.BackgroundLayer);
  r.Bool(c.Smoothing);
  r.Bool(c.FullScreen);
  r.I32(c.TitleTrack);
  r.Bool(c.InfiniteShield);
  r.Bool(c.InfiniteMothership);
  r.Bool(c.Collisions);
  r.Bool(c.InfiniteTime);
  r.Bool(c.SlowSpeed);
  r.I32(c.EffectLevel);
  r.I32(c.ColourMode);
  r.I32(c.BlinkSetting);
  r.I32(c.SeVolume);
  r.I32(c.BgmVolume);
  r.Bool(c.MusicOn);
  r.I32(c.ResolutionIndex);
  r.Bool(c.SoundOn);
  r.Bool(c.ExEffects);
  r.Bool(c.AutoUpload);
}

void FixRange(int32_t& v, int32_t lo, int32_t hi, int32_t def) {
  // Out-of-range values are replaced by the default, not moved to the nearer bound: SeVolume 12
  // becomes 8.
  if (v < lo || v > hi) v = def;
}

}  // namespace

void TSettings::ResetDebugSwitches() {
  InfiniteShield = false;
  InfiniteMothership = false;
  Collisions = true;
  InfiniteTime = false;
  SlowSpeed = false;
}

void TSettings::ClampToRanges() {
  for (int32_t& g : PlayerName) FixRange(g, 0, kGlyphSpace, kGlyphSpace);
  // Each invalid joystick mapping falls back to its own index, so a bad entry at slot 3 becomes
  // button 3.
  for (int i = 0; i < kJoyMappedInputs; ++i) FixRange(JoyButtonMap[i], 0, 15, i);
  FixRange(BoostType, 0, 1, 0);
  FixRange(TitleTrack, 0, 12, 0);
  FixRange(EffectLevel, 0, 2, 2);
  FixRange(ColourMode, 0, 1, 1);
  FixRange(BlinkSetting, 0, 255, 0);
  FixRange(SeVolume, 0, 10, 8);
  FixRange(BgmVolume, 0, 10, 10);
  FixRange(ResolutionIndex, 0, 3, 1);
}

std::vector<uint8_t> EncodeConfig(const TSettings& c) {
  plat::MemoryStream s;
  auto b = [&](bool v) { s.WriteValue<uint8_t>(v ? 1 : 0); };
  s.WriteValue<uint8_t>(kConfigVersion);
  for (int32_t g : c.PlayerName) s.WriteValue(g);
  for (int32_t m : JoyButtonMap) s.WriteValue(m);
  s.WriteValue(c.BoostType);
  b(c.BackgroundLayer);
  b(c.Smoothing);
  b(c.FullScreen);
  s.WriteValue(c.TitleTrack);
  b(c.InfiniteShield);
  b(c.InfiniteMothership);
  b(c.Collisions);
  b(c.InfiniteTime);
  b(c.SlowSpeed);
  s.WriteValue(c.EffectLevel);
  s.WriteValue(c.ColourMode);
  s.WriteValue(c.BlinkSetting);
  s.WriteValue(c.SeVolume);
  s.WriteValue(c.BgmVolume);
  b(c.MusicOn);
  s.WriteValue(c.ResolutionIndex);
  b(c.SoundOn);
  b(c.ExEffects);
  b(c.AutoUpload);
  char id[12] = {};
  // copy writes at most 12 characters and no terminator. A shorter identifier leaves zero padding,
  // and a longer one is cut.
  c.MachineId.copy(id, sizeof id);
  s.Write(id, sizeof id);
  return s.Bytes();
}

bool DecodeWholeConfig(const std::vector<uint8_t>& bytes, TSettings& c, bool oldFile,
                       const MachineIdSource& machineId) {
  plat::MemoryStream s(bytes);
  uint8_t version = 0;
  // Versions below the old one decode nothing. Any higher version, even an unknown one, is still
  // read field by field.
  if (!s.ReadValue(version) || version < kOldConfigVersion) {
    c.MachineId.clear();  // an unknown early version reads nothing and leaves no identifier
    c.ResetDebugSwitches();
    return false;
  }
  FieldReader r(s);
  ReadFields(r, c);
  char id[12];
  // A read counts as whole only when every field was present and the version matches the file
  // read: the old version for the old file, the current version for the current one.
  bool whole = r.Ok() && version == (oldFile ? kOldConfigVersion : kConfigVersion);
  // Only a current file with the current version supplies the identifier. Otherwise it comes from
  // machineId, or stays empty without a source, and a current file lacking it counts as not whole.
  if (!oldFile && version == kConfigVersion && r.Ok() && s.Read(id, sizeof id)) {
    c.MachineId.assign(id, strnlen(id, sizeof id));
  } else {
    c.MachineId = machineId ? machineId() : std::string();
    if (!oldFile) whole = false;
  }
  // Clamping runs after any partial read, and debug switches are always reset, so they never carry
  // over from a file.
  c.ClampToRanges();
  c.ResetDebugSwitches();
  return whole;
}

void DecodeConfig(const std::vector<uint8_t>& bytes, TSettings& c, bool oldFile,
                  const MachineIdSource& machineId) {
  DecodeWholeConfig(bytes, c, oldFile, machineId);
}

namespace {

// A settings or score file that is there but could not be read whole goes aside before
// anything can overwrite it.
void KeepAside(const std::string& path, const std::string& problem) {
  const std::string kept = plat::KeepDamagedFile(path);
  if (!kept.empty())
    plat::LogLine(path + ": " + problem + "; kept as " + kept);
  else
    plat::LogLine(path + ": " + problem + "; it could not be moved aside");
}

}  // namespace

bool ReadSmallFile(const std::string& path, std::vector<uint8_t>& bytes) {
  if (!plat::FileExists(path)) return false;
  std::string why;
  if (plat::ReadFile(path, bytes, kSmallFileMaxBytes, &why)) return true;
  // The path and the two characters after it are cut from the message. std::min keeps substr from
  // throwing on a shorter message, which then yields an empty string.
  KeepAside(path, why.substr(std::min(why.size(), path.size() + 2)));  // `why` starts with the path
  return false;
}

void KeepDamagedSmallFile(const std::string& path) { KeepAside(path, "damaged or of an unknown version"); }

void ReadConfig(TSettings& c, const std::string& dir, const MachineIdSource& machineId) {
  std::vector<uint8_t> bytes;
  const std::string current = JoinPath(dir, kConfigFileName);
  const std::string old = JoinPath(dir, kOldConfigFileName);
  if (ReadSmallFile(current, bytes)) {
    // The old file is tried only when the current one is absent or unreadable, not when it fails
    // to decode.
    if (!DecodeWholeConfig(bytes, c, false, machineId)) KeepDamagedSmallFile(current);
  } else if (ReadSmallFile(old, bytes)) {
    if (!DecodeWholeConfig(bytes, c, true, machineId)) KeepDamagedSmallFile(old);
  } else {
    // With neither file present, only the identifier and the debug switches are set.
    c.MachineId = machineId ? machineId() : std::string();
    c.ResetDebugSwitches();
  }
}

TDisplaySettings ReadDisplaySettings(const std::string& dir) {
  TDisplaySettings d;
  // The current file when it has the current version, otherwise the old file of its own
  // version; anything else keeps the defaults.
  std::vector<uint8_t> bytes;
  // The raw bytes are read directly; a current file of another version falls through to the old
  // file.
  const bool current = plat::ReadFile(JoinPath(dir, kConfigFileName), bytes, kSmallFileMaxBytes) && !bytes.empty() &&
                       bytes[0] == kConfigVersion;
  if (!current && !(plat::ReadFile(JoinPath(dir, kOldConfigFileName), bytes, kSmallFileMaxBytes) && !bytes.empty() &&
                    bytes[0] == kOldConfigVersion))
    return d;
  // Offsets beyond the end of the file give the default instead of reading past it.
  auto byteAt = [&](size_t off, int32_t def) -> int32_t { return off < bytes.size() ? bytes[off] : def; };
  d.FullScreen = byteAt(55, 1) != 0;
  d.ColourMode = byteAt(69, 1);  // read as one byte before the window opens
  // ResolutionIndex takes the four bytes 86 to 89, so a file shorter than 90 keeps the default.
  if (bytes.size() >= 90) std::memcpy(&d.ResolutionIndex, &bytes[86], 4);
  d.ExEffects = byteAt(91, 1) != 0;
  // Out-of-range values fall back to the same defaults ClampToRanges uses.
  if (d.ColourMode < 0 || d.ColourMode > 1) d.ColourMode = 1;
  if (d.ResolutionIndex < 0 || d.ResolutionIndex > 3) d.ResolutionIndex = 1;
  return d;
}

bool WriteConfig(const TSettings& c, const std::string& dir) {
  const std::vector<uint8_t> bytes = EncodeConfig(c);
  // A failed write leaves the previous file in place and is logged below.
  if (plat::WriteFileAtomic(JoinPath(dir, kConfigFileName), bytes.data(), bytes.size())) return true;
  plat::LogLine(std::string("could not save ") + kConfigFileName + "; the previous file is kept");
  return false;
}
