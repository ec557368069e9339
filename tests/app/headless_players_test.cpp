// Scripted and bot players driving the sandbox world through the platform's scripted
// keyboard: the same input gives the same world, different input a different one.
#include <gtest/gtest.h>

#include <cstdio>

#include "gfx/WindowDevice.h"
#include "SandboxFlow.h"
#include "platform/Platform.h"
#include "input/Bot.h"
#include "app/GameWorldShell.h"
#include "input/ScriptedInput.h"

namespace {

// The sandbox with the pad-steered test ship, in place of the game's flow.
std::unique_ptr<IGameFlow> PadSandbox() { return std::make_unique<TSandboxFlow>(false); }

struct RunResult {
  app::WorldSummary Summary;
  int32_t ShipX = 0, ShipY = 0;
  uint32_t Seed = 0;
};

// Runs `updates` updates, drawing each frame on the null device when `draw` is set.
RunResult PlayWorld(std::unique_ptr<IInputDriver> driver, int updates, bool draw = false) {
  plat::Platform platform = plat::CreateHeadless();
  std::unique_ptr<TDGCarad> device;
  TGameWorldOptions o;
  if (draw) {
    std::string error;
    device = CreateHeadlessDevice(false, 640, 480, &error);
    EXPECT_TRUE(device && device->Loaded()) << error;
    o.Device = device.get();
  }
  o.Driver = std::move(driver);
  o.Flow = PadSandbox();  // the plain pad-steered test ship
  auto shell = CreateGameWorld(platform, std::move(o));
  EXPECT_TRUE(shell);
  for (int i = 0; i < updates; ++i) {
    shell->Update();
    if (draw && !shell->SkipDraw()) shell->Draw();
  }
  RunResult r;
  r.Summary = shell->Summary();
  r.ShipX = shell->World().PlayerX;
  r.ShipY = shell->World().PlayerY;
  r.Seed = shell->World().RandomSeed;
  return r;
}

std::unique_ptr<IInputDriver> Script(const std::string& text) {
  auto s = std::make_unique<TScriptedInput>();
  std::string error;
  EXPECT_TRUE(s->Parse(text, error)) << error;
  return s;
}

TEST(ScriptedPlayer, RunsMoveTheShipAndRepeatExactly) {
  const std::string text =
      "# up and right while firing, then down\n"
      "10 ur shot\n"
      "\n"
      "5 d boost   # twice as fast\n"
      "3 -\n";
  const RunResult a = PlayWorld(Script(text), 30);
  EXPECT_EQ(a.ShipX, 160 + 10 * 4);
  EXPECT_EQ(a.ShipY, 240 - 10 * 4 + 5 * 8);
  EXPECT_EQ(a.Summary.frame, 30);
  const RunResult b = PlayWorld(Script(text), 30);
  EXPECT_EQ(a.Summary.hash, b.Summary.hash);
  const RunResult other = PlayWorld(Script("10 ur shot\n5 d\n"), 30);
  EXPECT_NE(a.Summary.hash, other.Summary.hash);
}

// The pause input pauses the sandbox (the update counter stops) and a second press resumes.
TEST(ScriptedPlayer, PauseAndResumeInTheSandbox) {
  plat::Platform platform = plat::CreateHeadless();
  TGameWorldOptions o;
  o.Driver = Script("2 -\n2 - pause\n5 -\n2 - pause\n3 -\n");
  o.Flow = PadSandbox();
  auto shell = CreateGameWorld(platform, std::move(o));
  ASSERT_TRUE(shell);
  std::vector<int> states, frames;
  for (int i = 0; i < 14; ++i) {
    shell->Update();
    states.push_back(static_cast<int>(shell->World().State));
    frames.push_back(shell->Frame());
  }
  EXPECT_EQ(states, (std::vector<int>{1, 1, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1}));
  // The resuming update still counts as paused: the transition comes last.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 3, 3, 3, 3, 3, 3, 3, 4, 5, 6, 7}));
}

TEST(ScriptedPlayer, ExampleFileLoads) {
  auto s = std::make_unique<TScriptedInput>();
  std::string error;
  ASSERT_TRUE(s->LoadFile(VL_SOURCE_DIR "/tests/app/data/square.input", error)) << error;
  ASSERT_EQ(s->Runs().size(), 9u);
  EXPECT_TRUE(s->Runs()[2].Boost && s->Runs()[2].Shot && s->Runs()[2].AxisX == -1);
  const RunResult r = PlayWorld(std::move(s), 200);
  EXPECT_EQ(r.ShipX, 160 + 30 * 4 - 20 * 8 + 30 * 4);
  EXPECT_EQ(r.ShipY, 240 + 30 * 4 - 30 * 4 + 30 * 4);
  TScriptedInput missing;
  EXPECT_FALSE(missing.LoadFile("no/such/file.input", error));
  EXPECT_EQ(error, "cannot read input script no/such/file.input");
}

TEST(ScriptedPlayer, MalformedLinesAreRejectedWithTheLineNumber) {
  struct Case {
    const char* Text;
    const char* Error;
  };
  for (const Case& c : {Case{"0 u\n", "line 1: bad update count \"0\""}, Case{"5 u\n-3 d\n", "line 2: bad update count \"-3\""},
                        Case{"x u\n", "line 1: bad update count \"x\""}, Case{"5 up\n", "line 1: bad stick \"up\""},
                        Case{"5\n", "line 1: bad stick \"\""}, Case{"5 u fire\n", "line 1: unknown button \"fire\""}}) {
    TScriptedInput s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.Text, error)) << c.Text;
    EXPECT_EQ(error, c.Error);
  }
}

TEST(BotPlayer, SameSeedSameGameOtherSeedOtherGame) {
  const RunResult a = PlayWorld(std::make_unique<TBot>(7), 3000);
  const RunResult b = PlayWorld(std::make_unique<TBot>(7), 3000);
  const RunResult c = PlayWorld(std::make_unique<TBot>(8), 3000);
  EXPECT_EQ(a.Summary.hash, b.Summary.hash);
  EXPECT_EQ(a.Summary.score, b.Summary.score);
  EXPECT_NE(a.Summary.hash, c.Summary.hash);
  EXPECT_GT(a.Summary.score, 0) << "the bot hits something in 3000 updates";
  // The line the headless runner prints, for comparing builds with different optimisation.
  std::printf("bot 7, 3000 updates: %s\n", app::FormatStateLine(a.Summary).c_str());
}

// Drawing adds the short-lived layer markers to the list (so the digest differs), but the
// game itself plays out the same.
TEST(BotPlayer, DrawingOnTheNullDeviceDoesNotChangeTheGame) {
  const RunResult drawn = PlayWorld(std::make_unique<TBot>(3), 600, true);
  const RunResult plain = PlayWorld(std::make_unique<TBot>(3), 600, false);
  EXPECT_EQ(drawn.Summary.score, plain.Summary.score);
  EXPECT_EQ(drawn.Summary.shield, plain.Summary.shield);
  EXPECT_EQ(drawn.Seed, plain.Seed);
  EXPECT_EQ(drawn.ShipX, plain.ShipX);
  EXPECT_EQ(drawn.ShipY, plain.ShipY);
  EXPECT_EQ(drawn.Summary.hash, PlayWorld(std::make_unique<TBot>(3), 600, true).Summary.hash);
}

}  // namespace
