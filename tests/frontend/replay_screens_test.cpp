// The save-replay question and the replay browser: a saved game becomes exactly one new file,
// never written over another, and the browser lists, pages through and opens the files.
#include <gtest/gtest.h>

#include <fstream>

#include "FrontRig.h"
#include "frontend/ReplayBrowser.h"
#include "frontend/ReplayQuestion.h"

using namespace fronttest;

namespace {

std::vector<char> Bytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary);
  f << bytes;
}

// A finished single-episode game (episode 2, score N) in the world.
void FinishEpisodeGame(TOBJList& w, int32_t score) {
  w.Difficulty = 3;
  w.StageIndex = 1;
  w.GameScore = score;
  w.StageCleared = true;
}

// Saves one single-episode replay of score N through the question.
void SaveThroughQuestion(Rig& r, int32_t score) {
  FinishEpisodeGame(r.W(), score);
  auto* q = r.Add<TReplayAsk2>("TReplayAsk2");
  ASSERT_NE(q, nullptr);
  r.Update();
  r.Tap(Key::Z);
  EXPECT_EQ(r.CountNamed("TReplayAsk2"), 0);
}

TEST(ReplayQuestion, YesWritesExactlyOneNewFileAndNeverOverwrites) {
  Rig r;
  std::filesystem::create_directories(r.ReplayDir());
  WriteBytes(r.ReplayDir() + "/VLRep00.vlr", "an older replay");
  WriteBytes(r.ReplayDir() + "/vlrep01.VLR", "another, named in other case");
  SaveThroughQuestion(r, 1234);
  EXPECT_EQ(r.ReplayFiles(), (std::vector<std::string>{"VLRep00.vlr", "VLRep02.vlr", "vlrep01.VLR"}));
  EXPECT_EQ(Bytes(r.ReplayDir() + "/VLRep00.vlr").size(), 15u);
  EXPECT_EQ(r.C.StageEnds, 1) << "the game goes on to what follows the ranking";
  // The file is the single-episode form of this game.
  TReplay check;
  ASSERT_TRUE(check.LoadFile("VLRep02.vlr", r.Dir.string()));
  EXPECT_EQ(check.FileVersion, kReplayEpisodeVersion);
  check.ScanFolder(r.Dir.string());
  ASSERT_EQ(check.EntryCount, 1);
  EXPECT_EQ(check.Entries[0].Score, 1234);
  EXPECT_EQ(check.Entries[0].LastStage, 1);
}

TEST(ReplayQuestion, NoAndCancelSaveNothing) {
  for (Key answer : {Key::X, Key::Down}) {
    Rig r;
    FinishEpisodeGame(r.W(), 10);
    r.Add<TReplayAsk2>("TReplayAsk2");
    r.Update();
    r.Tap(answer);
    if (answer == Key::Down) r.Tap(Key::Z);  // "no"
    EXPECT_TRUE(r.ReplayFiles().empty());
    EXPECT_EQ(r.C.StageEnds, 1);
  }
}

TEST(ReplayQuestion, SequenceGameIsSavedWithItsDifficultyAndLostResult) {
  Rig r;
  r.W().Difficulty = 2;
  r.W().StageIndex = 0;
  r.W().GameScore = 5000;
  r.W().ResultBlock.TotalBonus = 77;  // left from nothing: a lost game has no bonus
  r.W().State = TPlayState::Lost;
  r.W().Frozen = true;
  int32_t* start = r.W().Replay.StageValues;  // what the stage started with
  start[10] = 5000, start[15] = 7000, start[20] = 8;
  const ObjectHandle q = r.Add<TReplayAsk2>("TReplayAsk2")->Handle();
  r.Update();
  r.Tap(Key::Z);
  // Saved under the first free name, and the question is gone.
  EXPECT_EQ(r.W().Resolve(q), nullptr);
  TReplay check;
  ASSERT_TRUE(check.LoadFile("VLRep00.vlr", r.Dir.string()));
  EXPECT_EQ(check.FileVersion, kReplaySequenceVersion);
  EXPECT_EQ(check.RecDifficulty, 2);
  EXPECT_EQ(r.W().ResultBlock.ScoreBeforeBonus, 5000);
  EXPECT_EQ(r.W().ResultBlock.TotalBonus, 0);
  // A lost game ends at the title.
  EXPECT_EQ(r.C.StageEnds, 0);
  EXPECT_EQ(r.Transitions(), std::vector<TTransition>{TTransition::Title});
  EXPECT_FALSE(r.W().Frozen);
}

TEST(ReplayQuestion, AFailedSaveSaysSoAndLeavesNoFile) {
  Rig r;
  WriteBytes(r.ReplayDir(), "a file where the folder should be");
  FinishEpisodeGame(r.W(), 99);
  auto* q = r.Add<TReplayAsk2>("TReplayAsk2");
  r.Update();
  r.Tap(Key::Z);
  EXPECT_TRUE(q->SaveFailed);
  EXPECT_EQ(r.C.StageEnds, 0) << "the message stays on the screen first";
  r.Update(TReplayAsk2::kFailureShownFor + 2);
  EXPECT_EQ(r.C.StageEnds, 1);
  EXPECT_EQ(Bytes(r.ReplayDir()).size(), 33u);
}

TEST(ReplayBrowser, NineReplaysMakeTwoPagesAndTheCursorWraps) {
  Rig r;
  for (int32_t k = 0; k < 9; ++k) SaveThroughQuestion(r, 100 + k);
  ASSERT_EQ(r.ReplayFiles().size(), 9u);
  auto* b = r.Add<TLocalReplayViewer>("TLocalReplayViewer");
  r.Update(3);
  EXPECT_EQ(b->EntryCount, 9);
  EXPECT_EQ(b->RowsOn(0), 8);
  EXPECT_EQ(b->RowsOn(8), 1);
  for (int k = 0; k < 8; ++k) r.Tap(Key::Down);
  EXPECT_EQ(b->FirstEntry, 8);
  EXPECT_EQ(b->Row, 0);
  r.Tap(Key::Down);  // past the last entry: back to the first page
  EXPECT_EQ(b->FirstEntry, 0);
  EXPECT_EQ(b->Row, 0);
  r.Tap(Key::Up);  // above the first row: the last page's last row
  EXPECT_EQ(b->Entry(), 8);
  r.Tap(Key::Right);
  EXPECT_EQ(b->FirstEntry, 0);
  // Decide opens the details, decide there plays the replay with its own difficulty.
  r.Tap(Key::Z);
  EXPECT_EQ(b->State, TLocalReplayViewer::kDetail);
  r.W().Difficulty = 0;
  r.Tap(Key::Z);
  EXPECT_TRUE(r.W().ReplayPlaying);
  EXPECT_EQ(r.W().Difficulty, 3);
  EXPECT_EQ(r.W().StageChoice, 1);
  EXPECT_EQ(r.Transitions().back(), TTransition::NextStage);
}

TEST(ReplayBrowser, ADamagedReplayIsReportedAndTheListComesBack) {
  Rig r;
  SaveThroughQuestion(r, 500);
  const std::string path = r.ReplayDir() + "/" + r.ReplayFiles()[0];
  auto bytes = Bytes(path);
  bytes.resize(70);  // the header survives, the inputs do not
  WriteBytes(path, std::string(bytes.begin(), bytes.end()));
  auto* b = r.Add<TLocalReplayViewer>("TLocalReplayViewer");
  r.Update(2);
  ASSERT_EQ(b->EntryCount, 1);
  r.Tap(Key::Z);
  r.Tap(Key::Z);
  EXPECT_TRUE(b->LoadFailed);
  EXPECT_FALSE(r.W().ReplayPlaying);
  EXPECT_TRUE(r.Transitions().empty());
  r.Update(TLocalReplayViewer::kErrorShownFor + 1);
  EXPECT_FALSE(b->LoadFailed);
  EXPECT_EQ(b->State, TLocalReplayViewer::kList);
}

TEST(ReplayBrowser, EmptyFolderIgnoresMovesAndCancelReturnsToTheTitle) {
  Rig r;
  auto* b = r.Add<TLocalReplayViewer>("TLocalReplayViewer");
  r.Update(2);
  r.Tap(Key::Down);
  r.Tap(Key::Z);
  EXPECT_EQ(b->State, TLocalReplayViewer::kList);
  r.Tap(Key::X);
  EXPECT_EQ(r.Transitions(), std::vector<TTransition>{TTransition::Title});
  EXPECT_EQ(r.W().NetReplayIndex, -1);
}

TEST(ReplayBrowser, ThousandsOfFilesAreReadAFewPerUpdate) {
  Rig r;
  std::filesystem::create_directories(r.ReplayDir());
  for (int k = 0; k < 2000; ++k) WriteBytes(r.ReplayDir() + "/junk" + std::to_string(1000 + k) + ".vlr", "x");
  SaveThroughQuestion(r, 7);  // VLRep00.vlr sorts before the junk
  WriteBytes(r.ReplayDir() + "/zz.vlr", std::string(Bytes(r.ReplayDir() + "/VLRep00.vlr").data(), 80));
  auto* b = r.Add<TLocalReplayViewer>("TLocalReplayViewer");
  r.Update(1);
  EXPECT_TRUE(b->Scanning);
  int updates = 1;
  while (b->Scanning && updates < 1000) {
    r.Update();
    ++updates;
  }
  EXPECT_GE(updates, 2000 / TLocalReplayViewer::kScanPerUpdate);
  EXPECT_EQ(b->EntryCount, 2) << "the unreadable files are passed over, the header-only one is listed";
}

}  // namespace
