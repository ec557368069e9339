// A game saved through the save-replay question and chosen in the replay browser plays back to
// the same end: the real game on the game's data, no device, driven update by update.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "app/GameWorldShell.h"
#include "frontend/ReplayBrowser.h"
#include "frontend/ReplayQuestion.h"
#include "objects/ObjectFactory.h"
#include "platform/Platform.h"

namespace {

using plat::input::Key;

// Where the ranking screen would be: it hands over to the save-replay question at once.
class RankingThenQuestion : public TOBJ {
 public:
  explicit RankingThenQuestion(TOBJList& w) : TOBJ(w), W(w) {
    Name = "TNetRanking";
    Kind = ObjKind::System;
  }
  void Move() override {
    TOBJ::Move();
    Kill();
    SpawnObject(W, "TReplayAsk2");
  }
  TOBJList& W;
};

struct End {
  int32_t Score, Time, Frame, Stage;
};

class PlaybackRig {
 public:
  PlaybackRig() : platform_(plat::CreateHeadless()) {
    dir_ = std::filesystem::temp_directory_path() / ("vl-playback-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    for (const char* sub : {"Data", "bgm"})
      std::filesystem::create_directory_symlink(std::filesystem::path(VL_GAME_DIR) / sub, dir_ / sub);
    RegisterObjectClass("TNetRanking", &objfactory_detail::Make<RankingThenQuestion>, false);
    TGameWorldOptions o;
    o.GameDir = dir_.string();
    shell_ = CreateGameWorld(platform_, std::move(o));
    keys_ = dynamic_cast<plat::input::ScriptedKeyboard*>(platform_.keyboard.get());
  }
  ~PlaybackRig() {
    shell_.reset();
    std::filesystem::remove_all(dir_);
  }
  TOBJList& W() { return shell_->World(); }
  plat::input::ScriptedKeyboard& Keys() { return *keys_; }
  bool Has(const char* name) {
    for (int32_t i = 0; i < W().Count(); ++i)
      if (W().Item(i)->Name == name && !W().Item(i)->Dead) return true;
    return false;
  }
  // Updates until `name` is alive (false after `limit` updates).
  bool RunUntil(const char* name, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (Has(name)) return true;
      shell_->Update();
    }
    return Has(name);
  }
  void Tap(Key k) {
    keys_->Set(k, true);
    shell_->Update();
    keys_->Set(k, false);
    shell_->Update();
  }
  End Now() { return {W().GameScore, W().TimeLeft, W().Frame, W().StageIndex}; }
  std::filesystem::path ReplayDir() const { return dir_ / "Replay"; }

 private:
  plat::Platform platform_;
  std::filesystem::path dir_;
  std::unique_ptr<TGameWorldShell> shell_;
  plat::input::ScriptedKeyboard* keys_ = nullptr;
};

TEST(ReplayPlayback, ASavedGameChosenInTheBrowserEndsTheSameWay) {
  if (!std::filesystem::exists(std::filesystem::path(VL_GAME_DIR) / "Data")) GTEST_SKIP() << "no game data built";
  PlaybackRig rig;
  TOBJList& w = rig.W();
  ASSERT_TRUE(rig.RunUntil("TTitle2", 600));
  // A Sequence game on normal whose mothership has one point left: the first enemy to slip
  // past ends it. The stage's recorded start values carry the point into the replay.
  w.Difficulty = 1;
  w.Practice = false;
  w.Transition = TTransition::NextStage;
  for (int i = 0; i < 2000 && w.State != TPlayState::Ready; ++i) rig.RunUntil("TGameOver", 1);
  ASSERT_EQ(w.State, TPlayState::Ready);
  w.MothershipShield = 1;
  w.Replay.StageValues[15] = 1;
  // Weave up and down, firing.
  rig.Keys().Set(Key::Z, true);
  bool lost = false;
  for (int i = 0; i < 12000 && !lost; ++i) {
    rig.Keys().Set(Key::Up, (i / 40) % 4 == 1);
    rig.Keys().Set(Key::Down, (i / 40) % 4 == 3);
    lost = rig.RunUntil("TGameOver", 1);
  }
  rig.Keys().ReleaseAll();
  ASSERT_TRUE(lost);
  const End played = rig.Now();
  for (const std::string& e : w.LoadErrors) ADD_FAILURE() << e;
  EXPECT_GT(played.Score, 0);
  // Game over, the question, "yes".
  for (int i = 0; i < 100; ++i) rig.RunUntil("TReplayAsk2", 1);
  rig.Tap(Key::Z);
  ASSERT_TRUE(rig.RunUntil("TReplayAsk2", 5));
  rig.Tap(Key::Z);
  ASSERT_TRUE(std::filesystem::exists(rig.ReplayDir() / "VLRep00.vlr"));
  ASSERT_TRUE(rig.RunUntil("TTitle2", 600));

  // The replay browser from the title; the entry's details, then play.
  w.NetReplayIndex = -1;
  w.Transition = TTransition::ReplayList;
  ASSERT_TRUE(rig.RunUntil("TLocalReplayViewer", 600));
  rig.RunUntil("none", 5);
  rig.Tap(Key::Z);
  rig.Tap(Key::Z);
  EXPECT_TRUE(w.ReplayPlaying);
  EXPECT_EQ(w.Difficulty, 1);
  ASSERT_TRUE(rig.RunUntil("TGameOver", 15000));
  const End replayed = rig.Now();
  EXPECT_EQ(replayed.Score, played.Score);
  EXPECT_EQ(replayed.Time, played.Time);
  EXPECT_EQ(replayed.Frame, played.Frame);
  EXPECT_EQ(replayed.Stage, played.Stage);
}

}  // namespace
