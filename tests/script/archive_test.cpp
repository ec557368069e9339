// Compiling every script and reading the wave files from the script archive.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "ScriptFixture.h"
#include "archive/DataArchive.h"
#include "platform/sys/Fs.h"

using namespace scripttest;
namespace fs = std::filesystem;

namespace {

// A game folder holding Data/script.BIN made of the given entries.
class ScriptArchive : public ScriptWorld {
 protected:
  // The temporary game folder is named after the process id, so test processes running at once use
  // separate folders.
  void SetUp() override {
    dir = (fs::temp_directory_path() / ("vl_script_" + std::to_string(::getpid()))).string();
    // Only the Data subfolder is made here; each test decides whether script.BIN exists.
    fs::create_directories(fs::path(dir) / "Data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Every script and wave file with a line of its own, except those in `without`; the entry
  // `name` gets `text` instead.
  void Write(const std::vector<std::string>& without = {}, const std::string& name = "", const std::string& text = "") {
    std::vector<ArchiveEntry> entries;
    auto add = [&](const std::string& id, const std::string& body) {
      // Names in without are left out of the archive, to act as missing entries.
      if (std::find(without.begin(), without.end(), id) != without.end()) return;
      // The entry called name gets the caller's text, which is how a damaged script is written.
      const std::string& b = id == name ? text : body;
      entries.push_back({id, std::vector<uint8_t>(b.begin(), b.end())});
    };
    // Each script is a comment line plus one Quake at time 0 on clock 1, so it compiles to exactly
    // one command.
    for (const std::string& s : scripts->ScriptNames()) add(s, "// " + s + "\r\n0, 0, 0, Quake, 1, 3, 9\r\n");
    // Each wave file holds one row, so each wave table counts 1.
    for (const char* w : TScriptManager::WaveFileNames()) add(w, std::string("0, 100, s1boss, 1, 2\r\n"));
    const std::vector<uint8_t> bytes = ArchiveBuild(entries, true);
    ASSERT_TRUE(plat::WriteFileAtomic(dir + "/Data/script.BIN", bytes.data(), bytes.size()));
  }

  std::string dir;
};

}  // namespace

// This order sets each script's index: 3 is stage3.txt, 4 is stage4.txt and 13 is stage4_n.txt, as
// the tests below use.
TEST_F(ScriptArchive, SeventeenScriptsInRegistrationOrder) {
  EXPECT_EQ(scripts->ScriptNames(),
            (std::vector<std::string>{"keyboard.txt", "stage2.txt", "nightvision.txt", "stage3.txt", "stage4.txt",
                                      "stage5.txt", "stage2demo.txt",
                                      "stage5demo.txt", "stage2_e.txt", "stage3_e.txt", "stage4_e.txt", "stage2_n.txt",
                                      "stage3_n.txt", "stage4_n.txt", "stage2_h.txt", "stage3_h.txt", "stage4_h.txt"}));
}

TEST_F(ScriptArchive, CompilesEveryScriptAndReadsEveryWaveFile) {
  Write();
  std::string error;
  ASSERT_TRUE(scripts->CompileAll(*world, dir, &error)) << error;
  for (int32_t i = 0; i < kScriptCount; ++i) EXPECT_EQ(scripts->Engine(i)->Commands().size(), 1u) << i;
  // At distance 0, the time-0 Quake of stage4.txt is already reached when the script runs.
  world->ScrollPos = 0;
  scripts->RunScript(*world, 4);
  EXPECT_TRUE(world->QuakeOn);
  ASSERT_TRUE(scripts->LoadWaveFiles(*world, &error)) << error;
  scripts->SelectWaveTable(2);
  EXPECT_EQ(scripts->CurrentWaveTable().Count, 1);
}

TEST_F(ScriptArchive, MissingOrDamagedEntriesAreReportedAndTheRestStillWork) {
  // stage3.txt and s1wave_h.txt are left out, and the second line of stage4_n.txt gets a bad time
  // field.
  Write({"stage3.txt", "s1wave_h.txt"}, "stage4_n.txt", "0, 0, 0, Quake, 1, 3, 9\r\n0, zz, 0, Quake, 1, 3, 9\r\n");
  std::string error;
  EXPECT_FALSE(scripts->CompileAll(*world, dir, &error));
  EXPECT_NE(error.find("stage3.txt"), std::string::npos) << error;
  EXPECT_NE(error.find("stage4_n.txt line 2"), std::string::npos) << error;
  // A script with an error keeps no commands, not even its good first line, while the other
  // scripts compile as usual.
  EXPECT_EQ(scripts->Engine(3)->Commands().size(), 0u);
  EXPECT_EQ(scripts->Engine(13)->Commands().size(), 0u);
  EXPECT_EQ(scripts->Engine(1)->Commands().size(), 1u);
  // Running the emptied scripts must simply do nothing.
  scripts->RunScript(*world, 3);
  scripts->RunScript(*world, 13);

  EXPECT_FALSE(scripts->LoadWaveFiles(*world, &error));
  EXPECT_NE(error.find("s1wave_h.txt"), std::string::npos) << error;
  // Table 2 is the one whose file is missing, so it is empty while table 3 keeps its row.
  scripts->SelectWaveTable(2);
  EXPECT_EQ(scripts->CurrentWaveTable().Count, 0);
  scripts->SelectWaveTable(3);
  EXPECT_EQ(scripts->CurrentWaveTable().Count, 1);
}

TEST_F(ScriptArchive, NoArchiveOrAGarbledOneIsOneClearError) {
  std::string error;
  EXPECT_FALSE(scripts->CompileAll(*world, dir, &error));
  EXPECT_NE(error.find("script.BIN"), std::string::npos) << error;
  EXPECT_FALSE(scripts->LoadWaveFiles(*world, &error));
  const std::string junk = "not an archive at all";
  ASSERT_TRUE(plat::WriteFileAtomic(dir + "/Data/script.BIN", junk.data(), junk.size()));
  EXPECT_FALSE(scripts->CompileAll(*world, dir, &error));
  EXPECT_NE(error.find("script.BIN"), std::string::npos) << error;
  for (int32_t i = 0; i < kScriptCount; ++i) scripts->RunScript(*world, i);
}

// The game's own archive: every script compiles with known commands only, stage scripts use
// no owner commands, and the wave files read.
TEST_F(ScriptWorld, TheBuiltScriptArchiveCompiles) {
  // VL_GAME_DIR comes from the build; without it, or without the built archive, the test is
  // skipped.
  const std::string gameDir = VL_GAME_DIR;
  if (gameDir.empty() || !fs::exists(gameDir + "/Data/script.BIN")) GTEST_SKIP() << "no built game data";
  std::string error;
  ASSERT_TRUE(scripts->CompileAll(*world, gameDir, &error)) << error;
  ASSERT_TRUE(scripts->LoadWaveFiles(*world, &error)) << error;
  // These six commands, and every command whose name starts with Spr, act on an owner object.
  const std::vector<std::string> ownerCommands = {"Kill", "TKeyBoard_Imput", "TTutorial_MakeCursor", "NightVisionFade",
                                                  "NightVisionWhite", "MakeSprite"};
  for (int32_t i = 0; i < kScriptCount; ++i) {
    // The keyboard, night vision and both demo scripts run with an owner, so they are exempt from
    // the check.
    const bool owned = i == kScriptKeyboard || i == kScriptNightVision || i == kScriptStage2Demo || i == kScriptStage5Demo;
    const TScriptEngine& e = *scripts->Engine(i);
    for (const TCommandSet& c : e.Commands()) {
      SCOPED_TRACE(e.FileName() + " line " + std::to_string(c.Line));
      ASSERT_NE(c.Handler, nullptr) << "unknown command";
      if (owned) continue;
      // The table entry with the same handler gives the command's name.
      for (const TProcessData& p : e.Table()) {
        if (p.Handler != c.Handler) continue;
        EXPECT_TRUE(std::find(ownerCommands.begin(), ownerCommands.end(), p.Name) == ownerCommands.end() &&
                    p.Name.rfind("Spr", 0) != 0)
            << p.Name << " needs an owner";
        EXPECT_EQ(c.Data.Clock, 1) << "stage scripts count scroll distance";
      }
    }
  }
}

// Every class the commands and wave rows create is known to the factory; those still standing
// in leave at their first update without touching the game's random numbers.
TEST_F(ScriptWorld, EveryClassTheScriptsCreateIsKnown) {
  const std::vector<std::string> names = {
      "TWarningGauge2", "TAttractionCursor", "TVScroll",     "TDownScroll",  "TBoss",        "TZ02_1Gene",
      "TZako2_02",      "TZako2_03",         "TZako2_04",    "TZ02_5Gene",   "TZako2_06",    "TZ02_6Gene",
      "TStage4Guard",   "TStage2Boss1",      "TStage2Boss2", "TStage3Boss",  "TStage4Boss1", "TStage4Boss2Gene",
      "TStage5Boss1",   "TStage5Boss2",      "TStage5Boss3", "TZako3_01",    "TNightVision", "TBoxContrl"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(ObjectClassKnown(name));
    if (!ObjectClassIsStandIn(name)) continue;
    const uint32_t seed = world->RandomSeed;
    TOBJ* o = SpawnObject(*world, name, {100, 200, 1, 2, 3, 4, 5, true});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name, name);
    EXPECT_FALSE(o->Dead);
    o->Move();
    EXPECT_TRUE(o->Dead);
    EXPECT_EQ(world->RandomSeed, seed);
  }
}
