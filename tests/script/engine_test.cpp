// Compiling and running command scripts: field reading, reference resolution, clocks, the
// run-until rule and rewinding.
#include <gtest/gtest.h>

#include "ScriptFixture.h"

using namespace scripttest;

namespace {

// A spawning command that can be counted: adds one warning gauge per run.
std::string Gauge(const std::string& ref, const std::string& time, const std::string& duration,
                  const std::string& clock) {
  // Builds one script line with fields in this order: reference, time, duration, command name,
  // clock, and four integer arguments. The error tests count these fields from 0, so field 4 is
  // the clock.
  return ref + ", " + time + ", " + duration + ", WarningGauge, " + clock + ", 1, 2, 3, 4\r\n";
}

}  // namespace

TEST_F(ScriptWorld, ReferencesResolveAgainstTheCommandsAboveAndBelow) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int32_t> times;
  };
  const std::vector<Case> cases = {
      {"two lines above, and one below",
       Gauge("0", "1000", "0", "1") + Gauge("0", "7", "0", "1") + Gauge("2", "50", "0", "1") +
           Gauge("-1", "30", "0", "1") + Gauge("0", "500", "0", "1"),
       {1000, 7, 1050, 470, 500}},
      {"comment lines do not count",
       "// head\r\n" + Gauge("0", "1000", "0", "1") + "// between\r\n" + Gauge("0", "7", "0", "1") +
           "//\r\n//\r\n" + Gauge("2", "50", "0", "1") + Gauge("-1", "30", "0", "1") + "// x\r\n" +
           Gauge("0", "500", "0", "1"),
       {1000, 7, 1050, 470, 500}},
      {"unknown commands count",
       "0, 300, 0, NoSuchCommand, 1\r\n" + Gauge("1", "5", "0", "1"), {300, 305}},
      {"positive chains add up", Gauge("0", "100", "0", "1") + Gauge("1", "10", "0", "1") + Gauge("1", "10", "0", "1"),
       {100, 110, 120}},
      {"negative chains read the values before this step",
       Gauge("-1", "10", "0", "1") + Gauge("-1", "20", "0", "1") + Gauge("0", "100", "0", "1"), {10, 80, 100}},
      {"positive references are resolved first, against the unresolved time of a negative one",
       Gauge("0", "200", "0", "1") + Gauge("-1", "50", "0", "1") + Gauge("1", "100", "0", "1"), {200, 100, 150}},
      {"references outside the file count as absolute",
       Gauge("0", "10", "0", "1") + Gauge("0", "20", "0", "1") + Gauge("50", "30", "0", "1") +
           Gauge("-1", "40", "0", "1") + Gauge("-2147483648", "45", "0", "1") + Gauge("-1", "50", "0", "1"),
       {10, 20, 30, 5, 45, 50}},
      {"LF line breaks and no final break", "0, 5, 0, Quake, 1, 1, 1\n1, 5, 0, Quake, 1, 1, 1", {5, 10}},
  };
  for (const Case& c : cases) {
    // Labels any failure with the case's description, since every case shares the same assertions.
    SCOPED_TRACE(c.what);
    Compile(c.text);
    EXPECT_EQ(ResolvedTimes(), c.times);
  }
}

// Clock 0 is the owner's frame count, so each frame sets it and runs once. A run is counted when a
// gauge appears. For time 10 and duration 60, frames 10 through 70 give 61 runs. For time 95, the
// loop stops at frame 100, giving 6.
TEST_F(ScriptWorld, ACommandRunsEveryRunFromItsTimeThroughTimePlusDuration) {
  struct Case {
    int32_t time, duration;
    int32_t runs, first, last;
  };
  const Case cases[] = {{10, 60, 61, 10, 70}, {10, 0, 1, 10, 10}, {0, 0, 1, 0, 0}, {95, 60, 6, 95, 100}};
  for (const Case& c : cases) {
    // Packs both inputs into one traced number, so time 10 and duration 60 show as 10060.
    SCOPED_TRACE(c.time * 1000 + c.duration);
    Compile(Gauge("0", std::to_string(c.time), std::to_string(c.duration), "0"));
    spawned.clear();
    // Uses a fresh owner per case, so no frame counter carries over from the previous case.
    auto* owner = world->Spawn<TPlainOwner>();
    std::vector<int32_t> frames;
    for (int32_t frame = 0; frame <= 100; ++frame) {
      owner->FrameCount = frame;
      const size_t before = spawned.size();
      Run(owner);
      if (spawned.size() > before) frames.push_back(frame);
    }
    // Uses ASSERT so that front() and back() are never read from an empty list.
    ASSERT_EQ(static_cast<int32_t>(frames.size()), c.runs);
    EXPECT_EQ(frames.front(), c.first);
    EXPECT_EQ(frames.back(), c.last);
  }
}

// At 90, neither the command at 100 nor the one spanning 100 to 150 is due. Jumping to 5000 passes
// both, and each runs exactly once. The third run adds nothing, so a passed command is not
// repeated.
TEST_F(ScriptWorld, AClockJumpRunsAPassedCommandOnceAtTheNextRun) {
  Compile(Gauge("0", "100", "0", "1") + Gauge("0", "100", "50", "1"));
  world->ScrollPos = 90;
  Run();
  EXPECT_TRUE(spawned.empty());
  world->ScrollPos = 5000;  // past both ends
  Run();
  EXPECT_EQ(spawned.size(), 2u);
  Run();
  EXPECT_EQ(spawned.size(), 2u);
}

// Clock 1 needs no owner. A clock other than 0 or 1 takes the value the previous command read. In
// the third case, Boss2_1Gene sees scroll 300 and runs. Boss2_2Gene sees frame 40, which has
// passed 0. Boss3_1Gene keeps 40 and runs at 40, while BossGene at 41 does not.
TEST_F(ScriptWorld, ClocksOwnerFramesScrollDistanceOrThePreviousValue) {
  auto* owner = world->Spawn<TPlainOwner>();
  owner->FrameCount = 40;
  world->ScrollPos = 300;
  struct Case {
    const char* what;
    std::string text;
    TOBJ* owner;
    std::vector<std::string> spawned;
  };
  const std::vector<Case> cases = {
      {"clock 0 counts the owner's frames", Gauge("0", "40", "0", "0") + Gauge("0", "41", "0", "0"), owner,
       {"TWarningGauge2"}},
      {"clock 1 is the scroll distance", Gauge("0", "300", "0", "1") + Gauge("0", "301", "0", "1"), nullptr,
       {"TWarningGauge2"}},
      {"another clock keeps the previous command's value",
       Gauge("0", "999", "0", "1") + "0, 300, 0, Boss2_1Gene, 7, 1, 2\r\n" + "0, 0, 0, Boss2_2Gene, 0, 1, 2\r\n" +
           "0, 40, 0, Boss3_1Gene, 3, 1, 2\r\n" + "0, 41, 0, BossGene, 3, 0, 1, 2\r\n",
       owner, {"TStage2Boss1", "TStage2Boss2", "TStage3Boss"}},
      {"another clock on the first command starts from 0", "0, 0, 0, Boss2_1Gene, 2, 1, 2\r\n0, 1, 0, Boss2_2Gene, 2, 1, 2\r\n",
       nullptr, {"TStage2Boss1"}},
      {"clock 0 without an owner is skipped", Gauge("0", "0", "0", "0") + "0, 0, 0, Boss2_1Gene, 5, 1, 2\r\n", nullptr,
       {"TStage2Boss1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Compile(c.text);
    spawned.clear();
    // Each case runs exactly once, so only commands whose time has been reached on their clock
    // spawn anything.
    Run(c.owner);
    EXPECT_EQ(SpawnedNames(), c.spawned);
  }
}

TEST_F(ScriptWorld, SetDistanceLetsEveryPassedCommandRunInFileOrder) {
  // Commands below the jump see the new distance in the same run; those above at the next.
  Compile("0, 900, 0, WarningGauge, 1, 1, 2, 3, 4\r\n"
          "0, 700, 0, Boss2_1Gene, 1, 1, 2\r\n"
          "0, 50, 0, SetDistance, 1, 1000\r\n"
          "0, 800, 0, Boss2_2Gene, 1, 1, 2\r\n"
          "0, 1001, 0, Boss3_1Gene, 1, 1, 2\r\n");
  // Starting at 60, only SetDistance (50) is due. It moves the distance to 1000, so Boss2_2Gene
  // (800) below it runs in the same pass while Boss3_1Gene (1001) waits.
  world->ScrollPos = 60;
  Run();
  EXPECT_EQ(world->ScrollPos, 1000);
  EXPECT_EQ(SpawnedNames(), (std::vector<std::string>{"TStage2Boss2"}));
  // The second run picks up the gauge at 900 and Boss2_1Gene at 700 above the jump, in file order.
  Run();
  EXPECT_EQ(SpawnedNames(), (std::vector<std::string>{"TStage2Boss2", "TWarningGauge2", "TStage2Boss1"}));
  // The third run adds nothing: each passed command has already run, and 1001 is still ahead.
  Run();
  EXPECT_EQ(spawned.size(), 3u);
}

// Both scripts run their time-0 command once. After ResetScript on stage 2 only, stage 2 spawns
// again and stage 3 does not, so the total goes from 2 to 3.
TEST_F(ScriptWorld, ResetRewindsAScriptAndOnlyThatScript) {
  Compile(Gauge("0", "0", "0", "1"), kScriptStage2);
  Compile(Gauge("0", "0", "0", "1"), kScriptStage3);
  Run(nullptr, kScriptStage2);
  Run(nullptr, kScriptStage3);
  ASSERT_EQ(spawned.size(), 2u);
  scripts->ResetScript(kScriptStage2);
  Run(nullptr, kScriptStage2);
  Run(nullptr, kScriptStage3);
  EXPECT_EQ(spawned.size(), 3u);
  // Numbers outside the list are ignored.
  scripts->ResetScript(-1);
  scripts->ResetScript(17);
  scripts->RunScript(*world, 17);
  scripts->RunScript(*world, -3);
}

TEST_F(ScriptWorld, ArgumentsGoToTheirTypeListsInLineOrder) {
  // The clock field is not an argument, so SprMove's Ints holds only 3. TKeyBoard_Imput reads 0
  // and 7 as bools by zero and nonzero. Escaped commas stay in a string while spaces are dropped,
  // and an empty field is a valid empty string.
  Compile("0, 0, 0, SprMove, 0, 3, 1.5, -2.25\r\n"
          "0, 0, 0, TKeyBoard_Imput, 0, -4, +2, TRUE, 0, 7\r\n"
          "0, 0, 0, TTutorial_MakeCursor, 0, , 1, 2, 3, 4, 5\r\n"
          "0, 0, 0, TTutorial_MakeCursor, 0, Press\\, then go, 1, 2, 3, 4, 5\r\n"
          "0, 0, 0, ShowFriend, 1, 1, 2, 1e2, 9\r\n"
          "0, 0, 0, SprRotate, 0, 1, 2, 99, 99\r\n");
  const auto& c = scripts->Engine(kScriptStage2)->Commands();
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[0].Data.Ints, (std::vector<int32_t>{3}));
  EXPECT_EQ(c[0].Data.Singles, (std::vector<float>{1.5f, -2.25f}));
  EXPECT_EQ(c[1].Data.Ints, (std::vector<int32_t>{-4, 2}));
  EXPECT_EQ(c[1].Data.Bools, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(c[2].Data.Strs, (std::vector<std::string>{""}));
  EXPECT_EQ(c[2].Data.Ints, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(c[3].Data.Strs, (std::vector<std::string>{"Press,thengo"}));
  EXPECT_EQ(c[4].Data.Singles, (std::vector<float>{100.0f}));
  EXPECT_EQ(c[5].Data.Ints, (std::vector<int32_t>{1, 2}));  // extra fields are not read
  // Every compiled line gets a handler, including each line that repeats a command.
  for (const TCommandSet& s : c) EXPECT_NE(s.Handler, nullptr);
}

TEST_F(ScriptWorld, DamagedLinesAreLoadErrorsNamingFileAndLine) {
  struct Case {
    std::string line;
    const char* mentions;
  };
  const std::vector<Case> cases = {
      {"x, 10, 0, Quake, 1, 4, 30", "field 0"},
      {"0, , 0, Quake, 1, 4, 30", "field 1"},
      {"0, 10, 1.5, Quake, 1, 4, 30", "field 2"},
      {"0, 10, 0, Quake, one, 4, 30", "field 4"},
      {"0, 10, 0, NoSuchCommand, ", "field 4"},
      {"", "field 0"},
      {"0, 99999999999, 0, Quake, 1, 4, 30", "field 1"},
      {"0, 10, 0, Quake, 1, 4", "Quake"},
      {"0, 10, 0, Quake, 1, 4, 3x", "Quake"},
      {"0, 10, 0, ShowFriend, 1, 1, 2, abc, 3", "ShowFriend"},
      {"0, 10, 0, ShowFriend, 1, 1, 2, nan, 3", "ShowFriend"},
      {"0, 10, 0, Zako2_04Gene, 1, 1, 2, 3, maybe", "Zako2_04Gene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    EXPECT_FALSE(scripts->CompileScript(kScriptStage3, "// header\r\n" + Gauge("0", "0", "0", "1") + c.line + "\r\n", &error));
    EXPECT_NE(error.find("stage3.txt line 3"), std::string::npos) << error;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    // The failed script is left empty and runs harmlessly.
    spawned.clear();
    Run(nullptr, kScriptStage3);
    EXPECT_TRUE(spawned.empty());
  }
}

// Leading and trailing whitespace and a sign are accepted. Ints stay within int32, so 2147483648
// is refused as an int but read as a single. 2147483647 rounds to 2147483648.0f as a float. Bools
// take any int (nonzero is true) or TRUE/FALSE in any case. Hex, inf, 1e39 and 1,5 are refused by
// all three.
TEST(ScriptFields, NumbersAndFlags) {
  struct Case {
    const char* text;
    bool isInt;
    int32_t i;
    bool isSingle;
    float f;
    bool isBool;
    bool b;
  };
  const Case cases[] = {
      {"12", true, 12, true, 12.0f, true, true},      {"-7", true, -7, true, -7.0f, true, true},
      {"+3", true, 3, true, 3.0f, true, true},        {"0", true, 0, true, 0.0f, true, false},
      {" \t5\t", true, 5, true, 5.0f, true, true},    {"2147483647", true, 2147483647, true, 2147483648.0f, true, true},
      {"2147483648", false, 0, true, 2147483648.0f, false, false},
      {"0.5", false, 0, true, 0.5f, false, false},    {"TrUe", false, 0, false, 0, true, true},
      {"FALSE", false, 0, false, 0, true, false},     {"", false, 0, false, 0, false, false},
      {"1,5", false, 0, false, 0, false, false},      {"inf", false, 0, false, 0, false, false},
      {"1e39", false, 0, false, 0, false, false},     {"0x10", false, 0, false, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Sentinels that a readable value must overwrite. The outputs are only checked when a read
    // succeeds.
    int32_t i = -99;
    float f = -99.0f;
    bool b = false;
    EXPECT_EQ(ReadScriptInt(c.text, i), c.isInt);
    if (c.isInt) {
      EXPECT_EQ(i, c.i);
    }
    EXPECT_EQ(ReadScriptSingle(c.text, f), c.isSingle);
    if (c.isSingle) {
      EXPECT_EQ(f, c.f);
    }
    EXPECT_EQ(ReadScriptBool(c.text, b), c.isBool);
    if (c.isBool) {
      EXPECT_EQ(b, c.b);
    }
  }
}
