/*
 * Stores each update's ship inputs in six byte channels of kReplayCapacity entries (vertical and
 * horizontal axis, three buttons, and whether the update was drawn), run-length encodes them and
 * writes and reads the replay files. Record and Play move one update between Current and the
 * channels. PackStage must run at the end of each stage to keep that stage's header, results and
 * channels in StageStreams; SequenceFileBytes then joins those streams with the difficulty and
 * StageValues. LoadFromStream fills StageStreams from such a file (or the channels directly for
 * versions 27 and 28), and UnpackStage later puts one stage's channels back. The replay list is
 * built a few files at a time through BeginScan and ScanStep.
 */
#include "input/Replay.h"

#include <strings.h>

#include <cstring>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"

namespace {

// The six channels as raw bytes, in file order.
struct Channels {
  uint8_t data[6][kReplayCapacity];
};

// Writes a value and then its run length for each stretch of equal bytes, the first value before
// the loop and the last run after it; bytes 0,0,1,1,1 then all 0 give 0, 2, 1, 3, 0 and the
// remaining count.
void EncodeChannel(plat::MemoryStream& s, const uint8_t* ch) {
  uint8_t value = ch[0];
  int16_t run = 1;
  s.WriteValue(value);
  for (int i = 1; i < kReplayCapacity; ++i) {
    if (ch[i] == value) {
      ++run;
      continue;
    }
    s.WriteValue(run);
    value = ch[i];
    s.WriteValue(value);
    run = 1;
  }
  s.WriteValue(run);
}

// Decodes one channel; false on a run of 0 or less, a run past the capacity, a value out of
// range or a stream that ends early.
bool DecodeChannel(plat::MemoryStream& s, uint8_t* out, bool signedAxis) {
  int filled = 0;
  while (filled < kReplayCapacity) {
    uint8_t value;
    int16_t run;
    if (!s.ReadValue(value) || !s.ReadValue(run)) return false;
    // The two axes hold -1 as byte 0xFF, so they also accept it; the buttons and the drawn flag
    // accept only 0 and 1.
    const bool valid = signedAxis ? (value <= 1 || value == 0xFF) : value <= 1;
    // The run bound keeps memset inside out, and a channel must fill exactly kReplayCapacity
    // bytes.
    if (!valid || run <= 0 || run > kReplayCapacity - filled) return false;
    std::memset(out + filled, value, static_cast<size_t>(run));
    filled += run;
  }
  return true;
}

// Channel order is the order WriteChannels uses; k < 2 marks the two axis channels.
bool DecodeChannels(plat::MemoryStream& s, Channels& c) {
  for (int k = 0; k < 6; ++k) {
    if (!DecodeChannel(s, c.data[k], k < 2)) return false;
  }
  return true;
}

// StageHeader reads these six fields back in this same order.
void WriteResultFields(plat::MemoryStream& s, const TResultBlock& h) {
  for (int32_t v : {h.ScoreBeforeBonus, h.DestructionRank, h.ShieldBonus, h.NoDamageBonus, h.KillCount, h.TotalBonus})
    s.WriteValue(v);
}

std::string ReplayDir(const std::string& dir) { return dir + "/Replay"; }

// localtime_r gives years since 1900 and months from 0, so both are shifted to calendar values.
TDate LocalToday() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// The fixed header shared by the file versions, read without applying anything.
struct FileHeader {
  uint8_t version = 0;
  int32_t name[8];
  int32_t score = 0, time = 0;
  uint8_t boost = 0, ship = 0;
  int32_t frameSkip = 0;
  int32_t year = 0, month = 0, day = 0;
  uint8_t lastStage = 0;
};

// Files carry the date after the frame skip; packed stage streams leave it out, so withDate must
// match the writer.
bool ReadFileHeader(plat::MemoryStream& s, bool withDate, FileHeader& h) {
  if (!s.ReadValue(h.version) || !s.Read(h.name, sizeof h.name) || !s.ReadValue(h.score) ||
      !s.ReadValue(h.time) || !s.ReadValue(h.boost) || !s.ReadValue(h.ship) || !s.ReadValue(h.frameSkip))
    return false;
  if (withDate && (!s.ReadValue(h.year) || !s.ReadValue(h.month) || !s.ReadValue(h.day))) return false;
  return s.ReadValue(h.lastStage);
}

// Ends the Sequence file of a practice game (one stage played on its own), followed by the
// stage's index. Readers that do not know it ignore it like any data after the known fields.
constexpr char kPracticeMark[4] = {'P', 'R', 'A', 'C'};

// The start values of a played stage: shields the game can give and a missile stock it can
// hold. Anything else is a damaged or made-up file.
bool StartValuesPlausible(const int32_t* v, int stage) {
  // StageValues holds three groups of five from index 10 on; for stage 2 this reads entries 12, 17
  // and 22.
  const int32_t shield = v[10 + stage], mothership = v[15 + stage], missiles = v[20 + stage];
  return shield >= 1 && shield <= kReplayShieldMax && mothership >= 1 && mothership <= kReplayMothershipMax &&
         missiles >= 0 && missiles <= kReplayMissilesMax;
}

}  // namespace

// Today is a replaceable clock; WriteHeader writes a zero date when it is empty.
TReplay::TReplay() : Today(LocalToday) {
  ClearAll();
  ClearStageValues();
  RecBoostType = 0;
}

void TReplay::ClearAll() {
  std::memset(Vertical, 0, sizeof Vertical);
  std::memset(Horizontal, 0, sizeof Horizontal);
  std::memset(Button, 0, sizeof Button);
  // An update never marked as not drawn counts as drawn.
  std::fill(std::begin(Drawn), std::end(Drawn), true);
  ClearCurrent();
}

void TReplay::ClearStageValues() { std::memset(StageValues, 0, sizeof StageValues); }

void TReplay::Record(int f) {
  if (f < 0 || f >= kReplayCapacity) return;
  // Remembered so MarkRecordedNotDrawn can flag the update last recorded or played.
  recorded_ = f;
  Vertical[f] = Current.Vertical;
  Horizontal[f] = Current.Horizontal;
  for (int b = 0; b < 3; ++b) Button[b][f] = Current.Buttons[b];
}

void TReplay::Play(int f) {
  if (f < 0 || f >= kReplayCapacity) return;
  recorded_ = f;
  Current.Vertical = Vertical[f];
  Current.Horizontal = Horizontal[f];
  for (int b = 0; b < 3; ++b) Current.Buttons[b] = Button[b][f];
}

void TReplay::MarkNotDrawn(int f) {
  if (f >= 0 && f < kReplayCapacity) Drawn[f] = false;
}

void TReplay::MarkRecordedNotDrawn() { MarkNotDrawn(recorded_); }

// Updates outside the channels count as drawn.
bool TReplay::WasDrawn(int f) const { return f < 0 || f >= kReplayCapacity || Drawn[f]; }

// Six channels in the order DecodeChannels expects: vertical, horizontal, three buttons, drawn.
void TReplay::WriteChannels(plat::MemoryStream& s) const {
  EncodeChannel(s, reinterpret_cast<const uint8_t*>(Vertical));
  EncodeChannel(s, reinterpret_cast<const uint8_t*>(Horizontal));
  for (int b = 0; b < 3; ++b) EncodeChannel(s, reinterpret_cast<const uint8_t*>(Button[b]));
  EncodeChannel(s, reinterpret_cast<const uint8_t*>(Drawn));
}

void TReplay::WriteHeader(plat::MemoryStream& s, uint8_t version, const TResultBlock& h, bool withDate) const {
  s.WriteValue(version);
  s.Write(h.PlayerName, sizeof h.PlayerName);
  s.WriteValue(h.Score);
  s.WriteValue(h.Time);
  s.WriteValue(h.BoostType);
  s.WriteValue(h.ShipVariant);
  s.WriteValue(h.FrameSkip);
  if (withDate) {
    const TDate d = Today ? Today() : TDate{};
    s.WriteValue(d.Year);
    s.WriteValue(d.Month);
    s.WriteValue(d.Day);
  }
}

// UnpackStage skips everything written before the channels by seeking kPackedStageFixedSize, so
// this header, the stage and the six result fields must keep that size.
void TReplay::WritePackedStage(plat::MemoryStream& s, const TResultBlock& h) const {
  WriteHeader(s, kReplaySequenceVersion, h, false);
  s.WriteValue(h.LastStage);
  WriteResultFields(s, h);
  WriteChannels(s);
}

// Replaces any stream kept earlier for the stage; a stage outside the range is ignored.
void TReplay::PackStage(int stage, const TResultBlock& h) {
  if (stage < 0 || stage >= kReplayStages) return;
  StageStreams[stage] = plat::MemoryStream();
  WritePackedStage(StageStreams[stage], h);
}

bool TReplay::UnpackStage(int stage) {
  if (stage < 0 || stage >= kReplayStages) return false;
  plat::MemoryStream& src = StageStreams[stage];
  if (src.Size() == 0) return false;
  if (!src.Seek(kPackedStageFixedSize)) return false;
  // The channels are decoded into a separate block first, so a damaged stream leaves the current
  // inputs as they were.
  auto c = std::make_unique<Channels>();
  const bool ok = DecodeChannels(src, *c);
  // The stream is put back at its start whether or not decoding worked.
  src.Seek(0);
  if (!ok) return false;
  std::memcpy(Vertical, c->data[0], kReplayCapacity);
  std::memcpy(Horizontal, c->data[1], kReplayCapacity);
  for (int b = 0; b < 3; ++b) std::memcpy(Button[b], c->data[2 + b], kReplayCapacity);
  std::memcpy(Drawn, c->data[5], kReplayCapacity);
  return true;
}

// Takes the lowest number whose name is free: VLRep00.vlr, then VLRep01.vlr and so on.
std::string TReplay::NextFileName(const std::string& dir) {
  for (int n = 0;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "VLRep%02d.vlr", n);
    if (!plat::FileExists(ReplayDir(dir) + "/" + name)) return name;
  }
}

std::string TReplay::SaveFile(const plat::MemoryStream& s, const std::string& dir) {
  plat::MakeDir(ReplayDir(dir));
  // The next free number; should another file take the name first, the number after it.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string name = NextFileName(dir);
    bool existed = false;
    // A write that fails only because the name appeared meanwhile tries the next free name; any
    // other failure is logged and gives an empty name, as does running out of attempts.
    if (plat::WriteNewFileAtomic(ReplayDir(dir) + "/" + name, s.Bytes().data(), s.Size(), &existed)) return name;
    if (!existed) {
      plat::LogLine("could not save the replay " + name);
      return "";
    }
  }
  return "";
}

// The channels follow the header and last stage straight away, with no result fields, as the
// loader reads files up to version 28.
plat::MemoryStream TReplay::EpisodeFileBytes(const TResultBlock& h) const {
  plat::MemoryStream s;
  WriteHeader(s, kReplayEpisodeVersion, h, true);
  s.WriteValue(h.LastStage);
  WriteChannels(s);
  return s;
}

// Each stage up to LastStage is written as an 8-byte length and its packed stream.
plat::MemoryStream TReplay::SequenceFileBytes(int32_t difficulty, const TResultBlock& h, bool practice) const {
  plat::MemoryStream s;
  WriteHeader(s, kReplaySequenceVersion, h, true);
  s.WriteValue(h.LastStage);
  s.WriteValue(difficulty);
  s.Write(StageValues, sizeof StageValues);
  for (int st = 0; st <= h.LastStage && st < kReplayStages; ++st) {
    // A practice game keeps only its own stage; the stages before it get length 0, which the
    // loader accepts only with the practice mark.
    const bool kept = !practice || st == h.LastStage;
    const int64_t len = kept ? static_cast<int64_t>(StageStreams[st].Size()) : 0;
    s.WriteValue(len);
    if (kept) s.Write(StageStreams[st].Bytes().data(), StageStreams[st].Size());
  }
  if (practice) {
    s.Write(kPracticeMark, sizeof kPracticeMark);
    s.WriteValue(h.LastStage);
  }
  return s;
}

std::string TReplay::SaveEpisodeFile(const TResultBlock& h, const std::string& dir) {
  return SaveFile(EpisodeFileBytes(h), dir);
}

std::string TReplay::SaveSequenceFile(int32_t difficulty, const TResultBlock& h, const std::string& dir) {
  return SaveFile(SequenceFileBytes(difficulty, h), dir);
}

// Refuses a stream too short to hold its fixed part before reading anything from it.
bool TReplay::StageHeader(int stage, TResultBlock& out) const {
  if (stage < 0 || stage >= kReplayStages || StageStreams[stage].Size() < kPackedStageFixedSize) return false;
  plat::MemoryStream s(StageStreams[stage].Bytes());
  FileHeader h;
  if (!ReadFileHeader(s, false, h)) return false;
  std::memcpy(out.PlayerName, h.name, sizeof h.name);
  out.Score = h.score;
  out.Time = h.time;
  out.BoostType = h.boost;
  out.ShipVariant = h.ship;
  out.FrameSkip = h.frameSkip;
  out.LastStage = h.lastStage;
  for (int32_t* v : {&out.ScoreBeforeBonus, &out.DestructionRank, &out.ShieldBonus, &out.NoDamageBonus, &out.KillCount,
                     &out.TotalBonus})
    if (!s.ReadValue(*v)) return false;
  return true;
}

void TReplay::PackForUpload(plat::MemoryStream& t, int32_t difficulty, const std::string& machineId,
                            const TResultBlock& h) const {
  WriteHeader(t, kReplaySequenceVersion, h, false);
  t.WriteValue(h.LastStage);
  t.WriteValue(difficulty);
  WriteResultFields(t, h);
  t.Write(StageValues, sizeof StageValues);
  // The id is cut to 12 bytes; a shorter one is padded with zero bytes.
  char id[12] = {};
  machineId.copy(id, sizeof id);
  t.Write(id, sizeof id);
  for (int st = 0; st <= h.LastStage && st < kReplayStages; ++st) {
    const int64_t len = static_cast<int64_t>(StageStreams[st].Size());
    t.WriteValue(len);
    t.Write(StageStreams[st].Bytes().data(), StageStreams[st].Size());
  }
}

// fromFile selects the date in the header and 8-byte stage lengths; otherwise there is no date and
// the lengths take 4 bytes.
bool TReplay::LoadFromStream(plat::MemoryStream& s, bool fromFile) {
  FileHeader h;
  if (!ReadFileHeader(s, fromFile, h)) return false;
  // Only 0 and 1 are accepted for the boost type and ship variant.
  if (h.version < 27 || h.boost > 1 || h.ship > 1) return false;
  // Versions 27 and 28 hold one episode: the six channels right after the header, with difficulty
  // 3 assumed.
  if (h.version <= 28) {
    auto c = std::make_unique<Channels>();
    if (!DecodeChannels(s, *c)) return false;
    FileVersion = h.version;
    RecBoostType = h.boost;
    RecShipVariant = h.ship;
    RecDifficulty = 3;
    RecPractice = false;
    // A single-episode file has no stage streams; streams of an earlier game must not be
    // unpacked over its inputs when its stage starts.
    for (plat::MemoryStream& st : StageStreams) st = plat::MemoryStream();
    std::memcpy(Vertical, c->data[0], kReplayCapacity);
    std::memcpy(Horizontal, c->data[1], kReplayCapacity);
    for (int b = 0; b < 3; ++b) std::memcpy(Button[b], c->data[2 + b], kReplayCapacity);
    std::memcpy(Drawn, c->data[5], kReplayCapacity);
    return true;
  }
  int32_t difficulty;
  int32_t values[25];
  if (!s.ReadValue(difficulty) || !s.Read(values, sizeof values)) return false;
  if (difficulty < 0 || difficulty > 3 || h.lastStage >= kReplayStages) return false;
  // Streams gather here and replace StageStreams only after every check has passed, so a refused
  // file changes nothing.
  plat::MemoryStream streams[kReplayStages];
  bool anyEmpty = false;
  for (int st = 0; st <= h.lastStage; ++st) {
    int64_t len;
    if (fromFile) {
      if (!s.ReadValue(len)) return false;
    } else {
      int32_t len32;
      if (!s.ReadValue(len32)) return false;
      len = len32;
    }
    // The length is checked against the bytes left before anything is allocated for it.
    if (len < 0 || static_cast<uint64_t>(len) > s.Remaining()) return false;
    // Only a practice game leaves the stages before its own empty.
    if (len == 0 && st < h.lastStage) {
      anyEmpty = true;
      continue;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(len));
    if (!s.Read(bytes.data(), bytes.size())) return false;
    // Each stage stream must hold its fixed part and six complete channels.
    plat::MemoryStream check(bytes);
    auto c = std::make_unique<Channels>();
    // Each stream is decoded once just to prove it complete; the result is dropped.
    if (!check.Seek(kPackedStageFixedSize) || !DecodeChannels(check, *c)) return false;
    if (!StartValuesPlausible(values, st)) {
      plat::LogLine("a replay's stage " + std::to_string(st + 1) + " starts with shield " + std::to_string(values[10 + st]) +
                    ", mothership " + std::to_string(values[15 + st]) + " and " + std::to_string(values[20 + st]) +
                    " missiles, which no game gives: refused");
      return false;
    }
    streams[st] = plat::MemoryStream(std::move(bytes));
  }
  char mark[sizeof kPracticeMark];
  uint8_t markedStage = 0;
  // The mark counts only when it names the same last stage as the header; a file ending after the
  // streams is not practice.
  const bool practice = s.Read(mark, sizeof mark) && std::memcmp(mark, kPracticeMark, sizeof mark) == 0 &&
                        s.ReadValue(markedStage) && markedStage == h.lastStage;
  if (anyEmpty && !practice) return false;
  FileVersion = h.version;
  RecBoostType = h.boost;
  RecShipVariant = h.ship;
  RecDifficulty = difficulty;
  RecPractice = practice;
  std::memcpy(StageValues, values, sizeof values);
  for (int st = 0; st < kReplayStages; ++st) StageStreams[st] = std::move(streams[st]);
  return true;
}

bool TReplay::LoadFile(const std::string& name, const std::string& dir) {
  std::vector<uint8_t> bytes;
  std::string why;
  // Files over kReplayFileMaxBytes are not read; why carries the reason for the log.
  if (!plat::ReadFile(ReplayDir(dir) + "/" + name, bytes, kReplayFileMaxBytes, &why)) {
    plat::LogLine("the replay " + why);
    return false;
  }
  plat::MemoryStream s(std::move(bytes));
  if (LoadFromStream(s, true)) return true;
  plat::LogLine("the replay " + name + " is damaged or of an unknown kind");
  return false;
}

void TReplay::ScanFolder(const std::string& dir) {
  BeginScan(dir);
  // Scans with no step limit until every name is seen or the list is full.
  while (!ScanStep(kScanAll)) {
  }
}

void TReplay::BeginScan(const std::string& dir) {
  for (TReplayEntry& e : Entries) e = TReplayEntry{};
  EntryCount = 0;
  scanDir_ = ReplayDir(dir);
  scanNames_ = plat::ListDirSorted(scanDir_);
  scanNext_ = 0;
}

bool TReplay::ScanStep(int budget) {
  // The budget counts names looked at, skipped ones included.
  while (budget-- > 0 && EntryCount < kReplayEntriesMax && scanNext_ < scanNames_.size()) {
    const std::string& name = scanNames_[scanNext_++];
    if (name.size() < 4 || strcasecmp(name.c_str() + name.size() - 4, ".vlr") != 0) continue;
    // Only the header is read: the list needs nothing else.
    std::vector<uint8_t> bytes(kListedHeaderSize);
    std::FILE* f = plat::OpenRegularFile(scanDir_ + "/" + name);  // never waits on a FIFO
    if (!f) continue;
    // A file shorter than kListedHeaderSize keeps only the bytes read, and its header read then
    // fails.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    plat::MemoryStream s(std::move(bytes));
    FileHeader h;
    // Version 27 files are left out of the list.
    if (!ReadFileHeader(s, true, h) || h.version <= 27) continue;
    TReplayEntry& e = Entries[EntryCount];
    int32_t difficulty = 3;
    // The entry is filled only after the last read succeeds, so a file refused here leaves the
    // slot free for the next one.
    if (h.version > 28 && !s.ReadValue(difficulty)) continue;
    e.FileName = name;
    std::memcpy(e.PlayerName, h.name, sizeof h.name);
    e.Score = h.score;
    e.Time = h.time;
    e.BoostType = h.boost;
    e.ShipVariant = h.ship;
    e.FrameSkip = h.frameSkip;
    e.Year = h.year;
    e.Month = h.month;
    e.Day = h.day;
    e.LastStage = h.lastStage;
    e.Difficulty = difficulty;
    ++EntryCount;
  }
  // Done once the list is full or all names are seen; the names are then dropped.
  const bool done = EntryCount >= kReplayEntriesMax || scanNext_ >= scanNames_.size();
  if (done) scanNames_.clear();
  return done;
}
