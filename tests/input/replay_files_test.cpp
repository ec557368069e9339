/*
 * Tests how TReplay packs each stage's input channels and the file forms built on them. It covers
 * the packed stage layout, the pack and unpack round trip, sequence and episode files saved to a
 * folder and loaded back, and the network form built by hand. It also checks that mutated files
 * are refused whole, that practice games are handled, and that frames past capacity are ignored.
 * Each test gets a fresh folder and a recorder with a fixed date and start values that pass the
 * load checks.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>

#include "input/Replay.h"
#include "platform/sys/Fs.h"

namespace fs = std::filesystem;

namespace {

class ReplayFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name carries the process id so concurrent test processes do not share files, and
    // TearDown removes it with everything saved in it.
    dir_ = (fs::temp_directory_path() / ("vl_replay_" + std::to_string(::getpid()))).string();
    fs::create_directories(dir_);
    rec_ = std::make_unique<TReplay>();
    // A fixed date makes the scanned entry's Year predictable: the sequence test expects 2026.
    rec_->Today = [] { return TDate{2026, 12, 12}; };
    // Start values a game can give (a file with others is refused).
    for (int st = 0; st < kReplayStages; ++st) {
      // Each stage st has three start values, at 10+st, 15+st and 20+st. The mutation labels call
      // them shield, mothership and missiles, and stage index 0 is "stage 1" there.
      rec_->StageValues[10 + st] = 6000;
      rec_->StageValues[15 + st] = 8000;
      rec_->StageValues[20 + st] = 8;
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A recording with some movement, fire and skipped frames.
  void FillSomeInput(TReplay& r, int seed) {
    // Vertical cycles -1, 0, 1 every 37 frames, shifted by seed: for f=37 and seed 0 it is
    // (1+0)%3-1 = 0. Horizontal cycles every 53 frames. Button 0 toggles every 7 frames, button 1
    // is down on every 500th frame and button 2 toggles every 120. Marking every 11th frame not
    // drawn keeps the drawn channel from being constant.
    for (int f = 0; f < 3000; ++f) {
      r.Current.Vertical = static_cast<int8_t>(((f / 37 + seed) % 3) - 1);
      r.Current.Horizontal = static_cast<int8_t>(((f / 53) % 3) - 1);
      r.Current.Buttons[0] = (f / 7) % 2;
      r.Current.Buttons[1] = f % 500 == 0;
      r.Current.Buttons[2] = (f / 120) % 2;
      r.Record(f);
      if (f % 11 == 0) r.MarkNotDrawn(f);
    }
  }
  // Serves as both the per-stage header and the file header; the Score of 4321 is what ScanFolder
  // and StageHeader are checked against.
  TResultBlock Header(uint8_t last) {
    TResultBlock h;
    h.Score = 4321;
    h.LastStage = last;
    h.Difficulty = 1;
    h.BoostType = 1;
    h.ShipVariant = 1;
    return h;
  }
  std::string dir_;
  std::unique_ptr<TReplay> rec_;
};

// With nothing recorded each channel is one run of 3 bytes: a value byte and an int16 run. The
// first channel sits at offset 72, its run at 73 and 74, and the sixth at 72+5*3 = 87.
TEST_F(ReplayFiles, ConstantChannelIsThreeBytesAndPackedStageLayout) {
  plat::MemoryStream s;
  rec_->WritePackedStage(s, Header(0));
  // Fixed part, then six constant channels of value, run 12000.
  ASSERT_EQ(s.Size(), kPackedStageFixedSize + 6 * 3);
  const auto& b = s.Bytes();
  EXPECT_EQ(b[0], 30);
  EXPECT_EQ(b[72], 0);
  int16_t run;
  std::memcpy(&run, &b[73], 2);
  EXPECT_EQ(run, 12000);
  EXPECT_EQ(b[72 + 15], 1) << "the drawn channel is all true";
}

// Only the packed stream is copied into a fresh TReplay, so matching channels prove that
// UnpackStage rebuilds them from the bytes alone.
TEST_F(ReplayFiles, PackUnpackRoundTripsTheChannels) {
  FillSomeInput(*rec_, 0);
  rec_->PackStage(2, Header(2));
  TReplay other;
  other.StageStreams[2] = rec_->StageStreams[2];
  ASSERT_TRUE(other.UnpackStage(2));
  EXPECT_EQ(0, std::memcmp(other.Vertical, rec_->Vertical, sizeof other.Vertical));
  EXPECT_EQ(0, std::memcmp(other.Button, rec_->Button, sizeof other.Button));
  EXPECT_EQ(0, std::memcmp(other.Drawn, rec_->Drawn, sizeof other.Drawn));
  EXPECT_FALSE(other.UnpackStage(3)) << "an empty stage stream unpacks nothing";
  rec_->PackStage(7, Header(0));  // indices above 4 are ignored
}

// Stages 0 to 2 get different start values 100-st, so StageValues[12] reads 98 only if stage 2's
// values survive the save and load.
TEST_F(ReplayFiles, SequenceGameLostInStageTwoSavesThreeStreamsAndLoadsBack) {
  for (int st = 0; st <= 2; ++st) {
    FillSomeInput(*rec_, st);
    rec_->StageValues[10 + st] = 100 - st;
    rec_->PackStage(st, Header(static_cast<uint8_t>(st)));
  }
  // The first free name in an empty folder is number 00.
  const std::string name = rec_->SaveSequenceFile(1, Header(2), dir_);
  EXPECT_EQ(name, "VLRep00.vlr");

  TReplay back;
  ASSERT_TRUE(back.LoadFile(name, dir_));
  EXPECT_EQ(back.FileVersion, 30);
  EXPECT_EQ(back.RecDifficulty, 1);
  EXPECT_EQ(back.RecShipVariant, 1);
  EXPECT_EQ(back.StageValues[12], 98);
  for (int st = 0; st <= 2; ++st) EXPECT_EQ(back.StageStreams[st].Bytes(), rec_->StageStreams[st].Bytes());
  // Stage 3 was never packed, so its stream stays empty after the load.
  EXPECT_EQ(back.StageStreams[3].Size(), 0u);

  // ScanFolder lists the one saved file, reading score, date and difficulty from its header.
  back.ScanFolder(dir_);
  ASSERT_EQ(back.EntryCount, 1);
  EXPECT_EQ(back.Entries[0].Score, 4321);
  EXPECT_EQ(back.Entries[0].Year, 2026);
  EXPECT_EQ(back.Entries[0].Difficulty, 1);
}

// Ten saves take VLRep00 to VLRep09, so the eleventh gets number 10; numbers do not stop at two
// digits' worth of files.
TEST_F(ReplayFiles, EpisodeFileAndNumbering) {
  FillSomeInput(*rec_, 1);
  for (int n = 0; n < 10; ++n) ASSERT_FALSE(rec_->SaveEpisodeFile(Header(0), dir_).empty());
  EXPECT_EQ(rec_->SaveEpisodeFile(Header(0), dir_), "VLRep10.vlr");
  TReplay back;
  ASSERT_TRUE(back.LoadFile("VLRep03.vlr", dir_));
  EXPECT_EQ(back.FileVersion, 28);
  EXPECT_EQ(back.RecDifficulty, 3);
  // Loading an episode file fills the channels directly, with no UnpackStage call.
  EXPECT_EQ(0, std::memcmp(back.Horizontal, rec_->Horizontal, sizeof back.Horizontal));
}

// The network form has the same fields as the sequence file without its 12-byte date, and each
// stream length is int32. RecDifficulty 2 comes from the int32 written after LastStage.
TEST_F(ReplayFiles, NetworkFormUsesFourByteLengthsAndNoDate) {
  FillSomeInput(*rec_, 2);
  rec_->PackStage(0, Header(0));
  plat::MemoryStream net;
  // Same as the Sequence file without the date and with int32 lengths.
  TResultBlock h = Header(0);
  net.WriteValue<uint8_t>(30);
  net.Write(h.PlayerName, 32);
  net.WriteValue(h.Score);
  net.WriteValue(h.Time);
  net.WriteValue(h.BoostType);
  net.WriteValue(h.ShipVariant);
  net.WriteValue(h.FrameSkip);
  net.WriteValue(h.LastStage);
  net.WriteValue<int32_t>(2);
  // 100 bytes of start values; only the one stream follows because LastStage is 0.
  net.Write(rec_->StageValues, 100);
  net.WriteValue(static_cast<int32_t>(rec_->StageStreams[0].Size()));
  net.Write(rec_->StageStreams[0].Bytes().data(), rec_->StageStreams[0].Size());
  net.Seek(0);
  TReplay back;
  ASSERT_TRUE(back.LoadFromStream(net, false));
  EXPECT_EQ(back.RecDifficulty, 2);
  ASSERT_TRUE(back.UnpackStage(0));
  EXPECT_EQ(0, std::memcmp(back.Vertical, rec_->Vertical, sizeof back.Vertical));
}

// Damaged or hostile files are rejected as a whole and change nothing.
TEST_F(ReplayFiles, MutatedFilesAreRejected) {
  FillSomeInput(*rec_, 0);
  rec_->PackStage(0, Header(0));
  rec_->PackStage(1, Header(1));
  const std::string name = rec_->SaveSequenceFile(0, Header(1), dir_);
  std::vector<uint8_t> good;
  ASSERT_TRUE(plat::ReadFile(dir_ + "/Replay/" + name, good));
  // Sequence file offsets: version 1, name 32, score 4, time 4, boost 1, ship variant 1, frame
  // skip 4 and date 12 put LastStage at byte 59. Difficulty is at 60, the values at 64, the first
  // 8-byte length at 164, and the first channel at 164+8+72 = 244. Boost type is at byte 1+32+4+4
  // = 41.
  const size_t lastStageAt = 1 + 32 + 4 + 4 + 1 + 1 + 4 + 12;
  const size_t difficultyAt = lastStageAt + 1;
  const size_t firstLenAt = difficultyAt + 4 + 100;
  const size_t firstChannelAt = firstLenAt + 8 + 72;

  struct Mutation {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
  };
  auto put64 = [](std::vector<uint8_t>& b, size_t at, int64_t v) { std::memcpy(&b[at], &v, 8); };
  auto put16 = [](std::vector<uint8_t>& b, size_t at, int16_t v) { std::memcpy(&b[at], &v, 2); };
  auto put32 = [](std::vector<uint8_t>& b, size_t at, int32_t v) { std::memcpy(&b[at], &v, 4); };
  const size_t valuesAt = difficultyAt + 4;
  const Mutation mutations[] = {
      {"version 20", [](auto& b) { b[0] = 20; }},
      {"stage index 5", [&](auto& b) { b[lastStageAt] = 5; }},
      {"stage index 255", [&](auto& b) { b[lastStageAt] = 255; }},
      {"difficulty 7", [&](auto& b) { b[difficultyAt] = 7; }},
      {"boost type 2", [](auto& b) { b[41] = 2; }},
      {"length -1", [&](auto& b) { put64(b, firstLenAt, -1); }},
      {"length 2^40", [&](auto& b) { put64(b, firstLenAt, int64_t{1} << 40); }},
      {"axis value 7", [&](auto& b) { b[firstChannelAt] = 7; }},
      {"run 0", [&](auto& b) { put16(b, firstChannelAt + 1, 0); }},
      {"run 13000", [&](auto& b) { put16(b, firstChannelAt + 1, 13000); }},
      {"stage 1 starting with shield -1", [&](auto& b) { put32(b, valuesAt + 4 * 10, -1); }},
      {"stage 2 starting with mothership 0", [&](auto& b) { put32(b, valuesAt + 4 * 16, 0); }},
      {"stage 2 starting with -5 missiles", [&](auto& b) { put32(b, valuesAt + 4 * 21, -5); }},
      {"stage 1 starting with 2^31-1 missiles", [&](auto& b) { put32(b, valuesAt + 4 * 20, INT32_MAX); }},
      {"stage 1 starting with shield 8001", [&](auto& b) { put32(b, valuesAt + 4 * 10, 8001); }},
      {"an empty first stream in a game that is not practice", [&](auto& b) {
         // Zeroing the length and erasing exactly the stream's bytes keeps the rest well formed,
         // so only the rule against an empty first stream in a non-practice game can refuse it.
         const size_t len = static_cast<size_t>(rec_->StageStreams[0].Size());
         put64(b, firstLenAt, 0);
         b.erase(b.begin() + static_cast<std::ptrdiff_t>(firstLenAt + 8), b.begin() + static_cast<std::ptrdiff_t>(firstLenAt + 8 + len));
       }},
      {"truncated in the header", [](auto& b) { b.resize(30); }},
      {"truncated in a stream", [](auto& b) { b.resize(b.size() - 5); }},
  };
  for (const auto& m : mutations) {
    auto bad = good;
    m.apply(bad);
    plat::MemoryStream s(bad);
    TReplay target;
    target.StageValues[0] = 77;
    // The marker 77 and the empty stream show that a refused load applies nothing, not even the
    // fields read before the fault.
    EXPECT_FALSE(target.LoadFromStream(s, true)) << m.what;
    EXPECT_EQ(target.StageValues[0], 77) << m.what << ": nothing applied";
    EXPECT_EQ(target.StageStreams[0].Size(), 0u) << m.what;
  }
  // The unmutated bytes do load, so each refusal above comes from its own mutation.
  plat::MemoryStream ok(good);
  EXPECT_TRUE(TReplay().LoadFromStream(ok, true));
}

// A practice game keeps its one stage (the streams before it empty) and a practice mark; the
// stages it never played carry no start values to check.
TEST_F(ReplayFiles, PracticeGameKeepsItsOneStageAndSaysSo) {
  FillSomeInput(*rec_, 3);
  // Zero start values would be refused in a normal game; a practice load does not check stages it
  // never played.
  rec_->StageValues[10] = rec_->StageValues[15] = rec_->StageValues[20] = 0;  // never played
  rec_->PackStage(0, Header(0));  // an earlier game's stream is not written
  rec_->PackStage(2, Header(2));
  // The third argument marks the file as practice, so stream 0, although packed, is left out.
  plat::MemoryStream file = rec_->SequenceFileBytes(1, Header(2), true);
  file.Seek(0);
  TReplay back;
  ASSERT_TRUE(back.LoadFromStream(file, true));
  EXPECT_TRUE(back.RecPractice);
  EXPECT_EQ(back.RecDifficulty, 1);
  EXPECT_EQ(back.StageStreams[0].Size(), 0u);
  EXPECT_EQ(back.StageStreams[2].Bytes(), rec_->StageStreams[2].Bytes());
  TResultBlock h;
  // StageHeader returns the header packed with stage 2 and fails for stage 1, which was never
  // packed.
  ASSERT_TRUE(back.StageHeader(2, h));
  EXPECT_EQ(h.Score, 4321);
  EXPECT_FALSE(back.StageHeader(1, h));

  // The game that is not practice keeps every stage, and a later load forgets the mark.
  rec_->StageValues[10] = 6000, rec_->StageValues[15] = 8000, rec_->StageValues[20] = 8;
  rec_->PackStage(1, Header(1));
  plat::MemoryStream whole = rec_->SequenceFileBytes(1, Header(2));
  whole.Seek(0);
  ASSERT_TRUE(back.LoadFromStream(whole, true));
  EXPECT_FALSE(back.RecPractice);
  EXPECT_EQ(back.StageStreams[0].Bytes(), rec_->StageStreams[0].Bytes());
}

// Channels hold 12000 frames: marking frame 12000 or later changes nothing, and WasDrawn reports
// true there.
TEST_F(ReplayFiles, FramesPastCapacityAreNeitherWrittenNorSkipped) {
  for (int f : {11999, 12000, 15000}) rec_->MarkNotDrawn(f);
  EXPECT_FALSE(rec_->WasDrawn(11999));
  EXPECT_TRUE(rec_->WasDrawn(12000));
  EXPECT_TRUE(rec_->WasDrawn(15000));
}

}  // namespace
