/*
 * Tests the binary configuration and score files. It checks the byte offsets each encoder uses,
 * reading of older and foreign versions, and the fallback to a default for each out-of-range
 * field. It also checks that unreadable files are copied aside before a save replaces them, that a
 * failed or killed save leaves a whole file, and how entries are inserted into rank tables.
 * FilesTest gives each test its own temporary folder and a fixed machine identifier source. It
 * resets the global input state around every test because configuration encoding and decoding
 * touch the global JoyButtonMap.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "input/Inputs.h"
#include "platform/sys/Fs.h"
#include "files/Rankings.h"
#include "files/Settings.h"

namespace fs = std::filesystem;

namespace {

// Reads four bytes at `off` in host byte order; memcpy avoids an unaligned access. The caller must
// keep off + 4 within the buffer, as nothing here checks it.
int32_t I32At(const std::vector<uint8_t>& b, size_t off) {
  int32_t v;
  std::memcpy(&v, &b[off], 4);
  return v;
}
// The write counterpart of I32At, with the same bounds precondition.
void PutI32(std::vector<uint8_t>& b, size_t off, int32_t v) { std::memcpy(&b[off], &v, 4); }

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // JoyButtonMap is global and the configuration code reads and writes it, so a value left by an
    // earlier test would leak into the encoded bytes.
    ResetInputGlobals();
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing files.
    dir_ = (fs::temp_directory_path() / ("vl_files_" + std::to_string(::getpid()))).string();
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ResetInputGlobals();
  }
  // Writes bytes exactly as given, bypassing the encoder, so tests can plant old, cut or foreign
  // files.
  void WriteRaw(const std::string& name, const std::vector<uint8_t>& b) {
    std::ofstream(dir_ + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  }
  std::string dir_;
  // Supplies the identifier whenever ReadConfig finds no file, or a file of a layout without one.
  MachineIdSource id_ = [] { return std::string("0A1B2C3D4E5F"); };
};

TEST_F(FilesTest, ConfigLayoutAtItsOffsets) {
  TSettings s;
  // JoyButtonMap is global rather than a TSettings field, so it is set beside the settings and
  // still lands in the encoded bytes at offset 33.
  s.PlayerName[0] = 10;
  JoyButtonMap[0] = 3;
  s.BoostType = 1;
  s.FullScreen = false;
  s.TitleTrack = 7;
  s.InfiniteShield = true;
  s.EffectLevel = 1;
  s.ColourMode = 0;
  s.SeVolume = 4;
  s.ResolutionIndex = 3;
  s.AutoUpload = true;
  s.MachineId = "ABC";
  const auto b = EncodeConfig(s);
  ASSERT_EQ(b.size(), kConfigFileSize);
  EXPECT_EQ(b[0], 27);
  EXPECT_EQ(I32At(b, 1), 10);
  // The name is eight 4-byte glyphs at offsets 1 to 32; the eighth glyph, left unset, keeps the
  // blank value 47.
  EXPECT_EQ(I32At(b, 29), 47);
  // The button map follows the name: four 4-byte entries at 33, 37, 41 and 45.
  EXPECT_EQ(I32At(b, 33), 3);
  EXPECT_EQ(I32At(b, 45), 3);  // fourth button map entry keeps its default 3
  EXPECT_EQ(I32At(b, 49), 1);
  EXPECT_EQ(b[53], 1);
  EXPECT_EQ(b[55], 0);
  EXPECT_EQ(I32At(b, 56), 7);
  EXPECT_EQ(b[60], 1);
  EXPECT_EQ(b[62], 1);  // collisions on
  EXPECT_EQ(I32At(b, 65), 1);
  EXPECT_EQ(I32At(b, 69), 0);
  EXPECT_EQ(I32At(b, 77), 4);
  EXPECT_EQ(I32At(b, 81), 10);
  EXPECT_EQ(b[85], 1);
  EXPECT_EQ(I32At(b, 86), 3);
  EXPECT_EQ(b[92], 1);
  // The identifier starts at offset 93 and fills a fixed-width field up to kConfigFileSize.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[93]), 3), "ABC");
  EXPECT_EQ(b[96], 0);  // identifier padded with zero bytes
}

TEST_F(FilesTest, FreshInstallAndRoundTrip) {
  TSettings s;
  // With an empty folder there is no file, so the identifier comes from id_.
  ReadConfig(s, dir_, id_);
  EXPECT_EQ(s.MachineId, "0A1B2C3D4E5F");
  s.InfiniteShield = true;
  s.BgmVolume = 3;
  ASSERT_TRUE(WriteConfig(s, dir_));
  EXPECT_EQ(fs::file_size(dir_ + "/Config_029.BIN"), kConfigFileSize);

  TSettings back;
  // A different source proves the stored identifier is read from the file and not fetched again.
  ReadConfig(back, dir_, [] { return std::string("other"); });
  EXPECT_EQ(back.BgmVolume, 3);
  EXPECT_FALSE(back.InfiniteShield) << "debug switches never take effect from the file";
  EXPECT_EQ(back.MachineId, "0A1B2C3D4E5F") << "a version-27 file carries its identifier";

  TRankings r;
  // A missing score file leaves the defaults; saving them must still give a full-size file.
  ReadScores(r, dir_);
  ASSERT_TRUE(WriteScores(r, dir_));
  EXPECT_EQ(fs::file_size(dir_ + "/Score_029.BIN"), kScoreFileSize);
}

TEST_F(FilesTest, OldConfigIsReadAndTheNextSaveIsCurrent) {
  TSettings old;
  old.BgmVolume = 2;
  auto b = EncodeConfig(old);
  b[0] = 26;
  // Version 26 was stored as Config.BIN and ends at 93 bytes, where the identifier would begin.
  b.resize(93);  // the old layout has no identifier
  WriteRaw("Config.BIN", b);
  TSettings s;
  ReadConfig(s, dir_, id_);
  EXPECT_EQ(s.BgmVolume, 2);
  EXPECT_EQ(s.MachineId, "0A1B2C3D4E5F");
  ASSERT_TRUE(WriteConfig(s, dir_));
  std::vector<uint8_t> now;
  ASSERT_TRUE(plat::ReadFile(dir_ + "/Config_029.BIN", now));
  EXPECT_EQ(now[0], 27);
}

TEST_F(FilesTest, OutOfRangeFieldsFallBackToTheirDefaults) {
  struct Case { size_t offset; int32_t value; const char* field; };
  const Case cases[] = {{86, 7, "resolution"}, {33, 40, "button"}, {73, -1, "blink"},
                        {65, 3, "effect level"}, {77, 99, "se volume"}, {56, 20, "track"},
                        {1, 99, "name glyph"}, {69, 2, "colour mode"}, {49, -5, "boost type"}};
  // Each case puts one bad value into otherwise default bytes. Only the named field may reset, and
  // BgmVolume 6 must survive, which shows the decoder did not drop the whole file. For example,
  // resolution 7 at offset 86 gives def.ResolutionIndex.
  for (const auto& c : cases) {
    // The button case writes JoyButtonMap, so it is cleared before every decode.
    ResetInputGlobals();
    TSettings good;
    good.BgmVolume = 6;  // a marker that must survive
    auto b = EncodeConfig(good);
    PutI32(b, c.offset, c.value);
    TSettings s;
    DecodeConfig(b, s, false, id_);
    TSettings def;
    EXPECT_EQ(s.ResolutionIndex, def.ResolutionIndex) << c.field;
    EXPECT_EQ(JoyButtonMap[0], 0) << c.field;
    EXPECT_EQ(s.BlinkSetting, 0) << c.field;
    EXPECT_EQ(s.EffectLevel, 2) << c.field;
    EXPECT_EQ(s.SeVolume, 8) << c.field;
    EXPECT_EQ(s.TitleTrack, 0) << c.field;
    EXPECT_EQ(s.PlayerName[0], 47) << c.field;
    EXPECT_EQ(s.ColourMode, 1) << c.field;
    EXPECT_EQ(s.BoostType, 0) << c.field;
    EXPECT_EQ(s.BgmVolume, 6) << c.field;
  }
}

TEST_F(FilesTest, TruncatedAndForeignConfigs) {
  TSettings src;
  src.BoostType = 1;
  src.SeVolume = 2;
  auto b = EncodeConfig(src);
  // Sixty bytes still hold boost type at offsets 49 to 52 but not the volume at 77, so SeVolume
  // keeps its default 8.
  b.resize(60);  // ends inside the debug switches: boost type read, volumes not
  TSettings s;
  DecodeConfig(b, s, false, id_);
  EXPECT_EQ(s.BoostType, 1);
  EXPECT_EQ(s.SeVolume, 8);

  TSettings early;
  std::vector<uint8_t> v25 = EncodeConfig(src);
  // Version 25 is not a known layout, so not even boost type is taken from it.
  v25[0] = 25;
  DecodeConfig(v25, early, false, id_);
  EXPECT_EQ(early.BoostType, 0);
  EXPECT_TRUE(early.MachineId.empty()) << "an unknown early version leaves no identifier";
}

TEST_F(FilesTest, DisplaySettingsReadBeforeTheWindow) {
  TSettings s;
  s.FullScreen = false;
  s.ColourMode = 0;
  s.ResolutionIndex = 2;
  s.ExEffects = false;
  ASSERT_TRUE(WriteConfig(s, dir_));
  // Only the display fields are read here, from the same file the full ReadConfig uses.
  TDisplaySettings d = ReadDisplaySettings(dir_);
  EXPECT_FALSE(d.FullScreen);
  EXPECT_EQ(d.ColourMode, 0);
  EXPECT_EQ(d.ResolutionIndex, 2);
  EXPECT_FALSE(d.ExEffects);

  auto b = EncodeConfig(s);
  PutI32(b, 86, 9);
  WriteRaw("Config_029.BIN", b);
  // Resolution 9 is out of range and gives 1.
  EXPECT_EQ(ReadDisplaySettings(dir_).ResolutionIndex, 1);

  // A current file of a foreign version gives way to the old file.
  b[0] = 99;
  WriteRaw("Config_029.BIN", b);
  auto old = EncodeConfig(s);
  old[0] = 26;
  old.resize(93);
  WriteRaw("Config.BIN", old);
  // A version 99 in Config_029.BIN makes the reader fall back to Config.BIN, whose resolution 2 is
  // returned.
  EXPECT_EQ(ReadDisplaySettings(dir_).ResolutionIndex, 2);
}

TEST_F(FilesTest, ScoreLayoutRoundTripAndVersion) {
  TRankings r;
  r.ByScore[1].Entries[0].Score = 123456;
  r.ByScore[1].Entries[0].Name[7] = 12;
  r.ByTime[2].Stages[9].Values[24] = -7;
  r.StageClearFlags[2][1] = true;
  const auto b = EncodeScores(r);
  ASSERT_EQ(b.size(), kScoreFileSize);
  // Each difficulty takes 20 records of 72 bytes, 20 stage blocks of 100 bytes and 2 flag bytes:
  // 1440 + 2000 + 2 = 3442.
  const size_t perDifficulty = 20 * 72 + 20 * 100 + 2;
  // Difficulty 1 starts at 1 + 3442; a record's score follows its rank (4 bytes) and eight name
  // glyphs (32 bytes), at 36.
  EXPECT_EQ(I32At(b, 1 + perDifficulty + 36), 123456);
  EXPECT_EQ(I32At(b, 1 + perDifficulty + 4 + 28), 12);
  // That is 1 + 6884 + 1440 + 1900 + 96 = 10321, with Values[24] at 24 × 4 = 96 inside its
  // 100-byte block.
  EXPECT_EQ(I32At(b, 1 + 2 * perDifficulty + 20 * 72 + 19 * 100 + 96), -7);
  // The last byte is StageClearFlags[2][1].
  EXPECT_EQ(b[kScoreFileSize - 1], 1);
  EXPECT_EQ(I32At(b, 1), 1) << "an empty record has rank 1";
  EXPECT_EQ(I32At(b, 5), 47) << "and a blank name";

  TRankings back;
  DecodeScores(b, back);
  EXPECT_EQ(EncodeScores(back), b);

  auto wrong = b;
  // Version 28 is rejected, so the decoder leaves the target at its defaults.
  wrong[0] = 28;
  TRankings untouched;
  DecodeScores(wrong, untouched);
  EXPECT_EQ(untouched.ByScore[1].Entries[0].Score, 0);
}

// A configuration or score file that is there but cannot be read whole (another version, cut
// short) is moved aside before anything can overwrite it; a second damaged file never
// replaces the first copy; a whole file stays where it is.
TEST_F(FilesTest, AFileThatCannotBeReadIsKeptAside) {
  TRankings filled;
  filled.ByScore[0].Entries[0].Score = 9999;
  const std::vector<uint8_t> scores = EncodeScores(filled);
  TSettings changed;
  changed.SeVolume = 2;
  const std::vector<uint8_t> config = EncodeConfig(changed);
  auto withVersion = [](std::vector<uint8_t> b, uint8_t v) {
    b[0] = v;
    return b;
  };
  auto cut = [](const std::vector<uint8_t>& b, size_t n) { return std::vector<uint8_t>(b.begin(), b.begin() + n); };
  struct Case {
    const char* name;
    const char* file;
    std::vector<uint8_t> bytes;
    bool damaged;
  };
  const Case cases[] = {
      {"scores, version byte changed", kScoreFileName, withVersion(scores, 30), true},
      {"scores, cut short", kScoreFileName, cut(scores, 5000), true},
      {"scores, whole", kScoreFileName, scores, false},
      {"configuration, version byte changed", kConfigFileName, withVersion(config, 99), true},
      {"configuration, cut short", kConfigFileName, cut(config, 60), true},
      {"configuration, empty", kConfigFileName, {}, true},
      {"configuration, whole", kConfigFileName, config, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an empty folder so copies from earlier cases cannot satisfy the
    // checks.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path file = fs::path(dir_) / c.file;
    // Round 2 plants the same damaged bytes again. They must go to .damaged2, and .damaged must
    // still hold the first copy.
    for (int round = 1; round <= 2; ++round) {
      WriteRaw(c.file, c.bytes);
      // The log must name the path of the kept copy, and a whole file must log nothing.
      testing::internal::CaptureStderr();
      if (std::string(c.file) == kScoreFileName) {
        TRankings r;
        ReadScores(r, dir_);
        // The save is what would overwrite the damaged file, so the copy must already exist when
        // it runs.
        WriteScores(r, dir_);  // the game writes its rankings at the end
      } else {
        TSettings s;
        ReadConfig(s, dir_, id_);
        WriteConfig(s, dir_);
      }
      const std::string log = testing::internal::GetCapturedStderr();
      const fs::path kept = file.string() + (round == 1 ? ".damaged" : ".damaged2");
      EXPECT_EQ(fs::exists(kept), c.damaged);
      if (!c.damaged) {
        EXPECT_EQ(log, "");
        // A whole file is neither moved nor logged, so a second round adds nothing.
        break;
      }
      std::vector<uint8_t> back;
      ASSERT_TRUE(plat::ReadFile(kept.string(), back));
      EXPECT_EQ(back, c.bytes) << "the damaged file is kept as it was";
      EXPECT_NE(log.find("kept as " + kept.string()), std::string::npos) << log;
    }
    if (c.damaged) {
      std::vector<uint8_t> first;
      ASSERT_TRUE(plat::ReadFile(file.string() + ".damaged", first));
      EXPECT_EQ(first, c.bytes) << "the second damaged file did not replace the first copy";
    }
  }
}

TEST_F(FilesTest, FailedSaveKeepsThePreviousFile) {
  TSettings s;
  s.BgmVolume = 5;
  // The test needs a first good file so there is something the failing save could damage.
  ASSERT_TRUE(WriteConfig(s, dir_));
  std::vector<uint8_t> before;
  ASSERT_TRUE(plat::ReadFile(dir_ + "/Config_029.BIN", before));
  // A folder in the way of the temporary file makes the save fail before the rename.
  fs::create_directory(dir_ + "/Config_029.BIN.tmp");
  // Had the failed save reached the file, the value 1 would show up in `after`.
  s.BgmVolume = 1;
  EXPECT_FALSE(WriteConfig(s, dir_));
  std::vector<uint8_t> after;
  ASSERT_TRUE(plat::ReadFile(dir_ + "/Config_029.BIN", after));
  EXPECT_EQ(after, before);
}

}  // namespace

namespace {

// Builds a record that differs from the default only in its score.
TRankRecord Entry(int32_t score) {
  TRankRecord r;
  r.Score = score;
  return r;
}

std::vector<std::pair<int32_t, int32_t>> ScoresAndRanks(const TRankTable& t) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (const auto& e : t.Entries) out.emplace_back(e.Score, e.Rank);
  return out;
}

// InsertRankEntry returns the index the entry took. The second 500 goes to index 0 above the older
// 500, both rank 1, and 300 becomes rank 3 because two entries stand above it.
TEST(RankInsertion, NewEntryAboveOlderEqualScoresWhichShareItsRank) {
  TRankTable t;  // ten empty records, all rank 1, score 0
  EXPECT_EQ(InsertRankEntry(t, Entry(500), false, nullptr), 0);
  EXPECT_EQ(InsertRankEntry(t, Entry(300), false, nullptr), 1);
  TStageValues v;
  v.Values[3] = 9;
  EXPECT_EQ(InsertRankEntry(t, Entry(500), false, &v), 0);
  auto sr = ScoresAndRanks(t);
  EXPECT_EQ(sr[0], std::make_pair(500, 1));
  EXPECT_EQ(sr[1], std::make_pair(500, 1)) << "equal scores share a rank";
  EXPECT_EQ(sr[2], std::make_pair(300, 3));
  EXPECT_EQ(t.Stages[0].Values[3], 9) << "the stage summary moves with its entry";
  // The third argument false selects ranking by score, and only the three inserted records count.
  EXPECT_EQ(CountRankEntries(t, false), 3);
}

TEST(RankInsertion, FullTableRejectsWorseAndTakesEqualToLast) {
  TRankTable t;
  // Fills all ten places with scores from 1000 down to 100.
  for (int s = 10; s >= 1; --s) InsertRankEntry(t, Entry(s * 100), false, nullptr);
  // 99 is worse than every entry, and the return value is 99 rather than an index.
  EXPECT_EQ(InsertRankEntry(t, Entry(99), false, nullptr), 99);
  // A score equal to the last entry, 100, replaces it at index 9.
  EXPECT_EQ(InsertRankEntry(t, Entry(100), false, nullptr), 9);
  EXPECT_EQ(InsertRankEntry(t, Entry(1000), false, nullptr), 0);
  EXPECT_EQ(t.Entries[9].Score, 200) << "the entry at the bottom drops out";
  TRankRecord timed;
  timed.Time = 5000;
  TRankTable byTime;
  // Passing true ranks by Time, and an empty table takes the record at index 0.
  EXPECT_EQ(InsertRankEntry(byTime, timed, true, nullptr), 0);
}

}  // namespace

#include <csignal>
#include <sys/wait.h>

namespace {

// A writer killed at any moment of a save leaves either the old or the new file, whole.
TEST(SafeSave, KilledWriterNeverLeavesAPartialFile) {
  // Each fork is killed at a different delay, from none to 3 ms, to hit different points of a save
  // in progress.
  const std::string dir =
      (fs::temp_directory_path() / ("vl_kill_" + std::to_string(::getpid()))).string();
  fs::create_directories(dir);
  const std::string path = dir + "/Score_029.BIN";
  // Two 10327-byte buffers of different constant bytes make any mix of old and new content
  // detectable.
  const std::vector<uint8_t> oldBytes(10327, 0x11), newBytes(10327, 0x22);
  ASSERT_TRUE(plat::WriteFileAtomic(path, oldBytes.data(), oldBytes.size()));
  for (int delayUs : {0, 50, 200, 1000, 3000}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child saves in an endless loop, so SIGKILL is the only way it ends, and it never
      // returns into the test code.
      for (;;) plat::WriteFileAtomic(path, newBytes.data(), newBytes.size());
    }
    ::usleep(static_cast<useconds_t>(delayUs));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::vector<uint8_t> now;
    ASSERT_TRUE(plat::ReadFile(path, now));
    // Only the old or the new content may be present; anything else means the rename exposed a
    // partial file.
    EXPECT_TRUE(now == oldBytes || now == newBytes) << "partial file after a kill at " << delayUs << " us";
  }
  fs::remove_all(dir);
}

}  // namespace
