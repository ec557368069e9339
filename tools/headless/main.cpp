// Runs the game's main loop without a screen: a fake clock that moves only when the loop
// sleeps, the null window and, by default, the null graphics device (--gl: OpenGL on a
// surfaceless context). The world reads and writes no configuration or score file, so a run
// depends only on its command line. Prints one state line at the end; exits non-zero on a
// bad command line (2), when the world fails (1) or when a replay ends differently from its
// file (3).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "BalanceWatch.h"
#include "HeadlessArgs.h"
#include "FrameProfile.h"
#include "HeadlessGame.h"
#include "Version.h"
#include "ReplayFiles.h"
#include "app/GameApp.h"
#include "audio/SoundDevice.h"
#include "spritelab/SpriteLabWorld.h"
#include "gfx/WindowDevice.h"
#include "spritelab/SpriteLab.h"
#include "platform/Platform.h"
#include "platform/audio/SdlAudioOut.h"
#include "platform/sys/Fs.h"
#include "input/Bot.h"
#include "flow/GameFlow.h"
#include "input/ScriptedInput.h"
#include "world/World.h"

namespace {

std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? path : p.string();
}

int Fail(const std::string& message, int code) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return code;
}

int RunSpriteLab(const headless::Args& args) {
  plat::SetCwdToExeDir();
  TSpriteLabOptions o;
  o.Frames = static_cast<int>(args.updates < 1 ? 1 : args.updates);
  o.ScreenshotPath = app::NextScreenshotPath(".");
  std::string error;
  if (!RunSpriteLabHeadless(640, 480, o, &error)) return Fail("sprite lab: " + error, 1);
  std::printf("sprite lab: %s\n", o.ScreenshotPath.c_str());
  app::WorldSummary s;
  s.frame = o.Frames;
  std::printf("%s\n", app::FormatStateLine(s).c_str());
  return 0;
}

// With --stats: the passes of the main loop that began with stage 1's boss alive, timed.
struct BossFight {
  int64_t first = -1, last = -1;  // the updates it spans
  uint64_t updates = 0, frames = 0;
  double seconds = 0;
  int32_t peak = 0;
};

bool Alive(const TOBJList& world, ObjKind kind, const char* name) {
  for (int32_t i = 0; i < world.Count(); ++i) {
    const TOBJ* o = world.Item(i);
    if (!o->Dead && o->Kind == kind && o->Name == name) return true;
  }
  return false;
}

bool BossAlive(const TOBJList& world) { return Alive(world, ObjKind::Enemy, "TBoss"); }

// Without --updates a replay runs until the time left reaches what the file recorded (the
// timer runs down by one step each update while playing), or the replay's capacity is used up.
// A won stage's clock stops at the win: when the file's score holds the result screen's
// bonuses, its replay runs on to the result screen, which pays them.
bool ReplayEnded(const TOBJList& world, const headless::ReplayHeader& header, uint64_t updates) {
  if (updates >= static_cast<uint64_t>(kReplayCapacity)) return true;
  if (world.StageCleared && world.State != TPlayState::Finished && world.GameScore < header.score) return false;
  return world.TimeLeft <= header.time;
}

}  // namespace

static int RunHeadless(int argc, char** argv) {
  headless::Args args;
  std::string error;
  if (!headless::ParseArgs(std::vector<std::string>(argv + 1, argv + argc), args, error))
    return Fail(error + "\n" + headless::Usage(), 2);
  if (args.help) {
    std::fputs(headless::Usage().c_str(), stdout);
    return 0;
  }
  if (args.version) {
    std::printf("vesperlance-headless %s\n", VL_VERSION);
    return 0;
  }
  // The window's start-up makes the game folder the current one; paths given here stay as meant.
  args.inputFile = Absolute(args.inputFile);
  args.recordFile = Absolute(args.recordFile);
  args.replayFile = Absolute(args.replayFile);
  if (args.spriteLab) return RunSpriteLab(args);

  headless::GameOptions options;
  options.gl = args.gl;
  options.width = args.width;
  options.height = args.height;
  // Checking a replay needs no pictures unless screenshots were asked for.
  options.verifyOnly = args.noDraw || args.drawFrom > 0 || (!args.replayFile.empty() && args.screenshotAt.empty() && !args.profile);
  if (args.sound) options.sound = CreateGameSoundDevice(std::make_unique<plat::audio::SdlAudioOut>());
  if (!args.inputFile.empty()) {
    auto script = std::make_unique<TScriptedInput>();
    if (!script->LoadFile(args.inputFile, error)) return Fail(args.inputFile + ": " + error, 2);
    options.driver = std::move(script);
  } else if (args.bot) {
    options.driver = std::make_unique<TBot>(args.botSeed);
  } else if (args.aimBot) {
    options.driver = std::make_unique<TAimBot>(args.ship == 1);
  }
  headless::ReplayHeader expected;
  bool setupFailed = false;
  options.onWorld = [&](TGameWorldShell& shell) {
    TOBJList& world = shell.World();
    if (!args.replayFile.empty()) {
      if (!headless::LoadReplay(world, args.replayFile, expected, error)) {
        setupFailed = true;
        return;
      }
      world.Settings.BoostType = expected.boostType;
      // The file's difficulty where it keeps one, unless the command line names one.
      const int difficulty = args.difficulty >= 0 ? args.difficulty : expected.difficulty;
      headless::StartStage(world, difficulty, expected.stage, expected.shipVariant, args.practice);
      world.ReplayPlaying = true;
    } else if (args.stage >= 0) {
      headless::StartStage(world, args.difficulty, args.stage, args.ship == 1, args.practice);
    }
    if (args.invincible) {
      world.Settings.InfiniteShield = true;
      world.Settings.InfiniteMothership = true;
    }
  };

  headless::HeadlessGame game;
  if (!game.Start(std::move(options), error)) return Fail("no graphics device: " + error, 1);
  if (setupFailed) return Fail(error, 2);
  if (!game.World()) return Fail("the world could not be created", 1);
  app::TForm1& form = game.Form();

  size_t nextShot = 0;
  int32_t peakObjects = 0;
  BossFight boss;
  headless::BalanceWatch balance;
  bool clearDone = false;
  const auto target = static_cast<uint64_t>(args.updates);
  const bool untilReplayEnds = !args.replayFile.empty() && !args.updatesGiven;
  TOBJList& world = *game.World();
  std::unique_ptr<headless::FrameProfile> profile;
  if (args.profile) profile = std::make_unique<headless::FrameProfile>(game.App().Device().D3DDevice());
  // With sound the updates keep pace with the sound card: update n runs n/60 s after the start.
  const auto started = std::chrono::steady_clock::now();
  while (!form.Terminated() &&
         (untilReplayEnds ? !ReplayEnded(world, expected, form.UpdatesRun()) : form.UpdatesRun() < target)) {
    // Asked for before update N, the world saves the frame drawn after it.
    while (nextShot < args.screenshotAt.size() && form.UpdatesRun() + 1 >= static_cast<uint64_t>(args.screenshotAt[nextShot])) {
      form.FormKeyDown(plat::WindowKey::P);
      ++nextShot;
    }
    if (args.drawFrom > 0 && form.UpdatesRun() >= static_cast<uint64_t>(args.drawFrom)) form.SetVerifyOnly(false);
    if (!clearDone && args.clearAt >= 0 && form.UpdatesRun() >= static_cast<uint64_t>(args.clearAt)) {
      world.StageCleared = true;  // what a beaten last boss does
      world.ClearFrame = world.Frame;
      clearDone = true;
    }
    if (args.sound)
      std::this_thread::sleep_until(started + std::chrono::microseconds(form.UpdatesRun() * 1000000 / 60));
    const bool fight = args.stats && BossAlive(world);
    const uint64_t before = form.UpdatesRun();
    const auto passStart = std::chrono::steady_clock::now();
    const bool timed = profile && before >= static_cast<uint64_t>(args.drawFrom);
    if (timed) profile->BeginPass();
    game.Pass();
    if (timed) profile->EndPass(form.UpdatesRun() != before);
    if (timed && form.UpdatesRun() != before && !world.SkipDraw) {
      profile->Milestone("first frame");
      if (world.StageIndex == kStageTitle && Alive(world, ObjKind::System, "TTitle2")) profile->Milestone("first title frame");
    }
    peakObjects = std::max(peakObjects, world.Count());
    if (args.stats) balance.Observe(world, form.UpdatesRun() - before);
    if (fight) {
      boss.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - passStart).count();
      boss.updates += form.UpdatesRun() - before;
      boss.frames += 1;
      boss.peak = std::max(boss.peak, world.Count());
      if (boss.first < 0) boss.first = static_cast<int64_t>(before);
      boss.last = static_cast<int64_t>(form.UpdatesRun());
    }
  }
  // The title's "Quit" (a random player may choose it) ends the run like its last update.
  const bool failed = form.Terminated() && !world.QuitRequested;
  const app::WorldSummary summary = game.App().GameWorld()->Summary();
  int code = failed ? 1 : 0;
  if (!failed && !args.recordFile.empty() && !headless::SaveReplay(world, args.stage, args.recordFile, error))
    code = Fail(error, 1);
  if (!failed && !args.replayFile.empty() && (world.GameScore != expected.score || world.TimeLeft != expected.time)) {
    std::fprintf(stderr, "replay desync: score %d time %d, the file says score %d time %d\n", world.GameScore,
                 world.TimeLeft, expected.score, expected.time);
    code = 3;
  }
  game.Destroy();
  if (args.stats) {
    std::fprintf(stderr, "peak objects=%d\n", peakObjects);
    if (boss.first >= 0)
      std::fprintf(stderr, "boss fight: updates %lld..%lld, %llu updates in %llu passes, %.4f s, %.0f updates/s, %.3f ms per update, peak objects=%d\n",
                   static_cast<long long>(boss.first), static_cast<long long>(boss.last),
                   static_cast<unsigned long long>(boss.updates), static_cast<unsigned long long>(boss.frames), boss.seconds,
                   boss.seconds > 0 ? static_cast<double>(boss.updates) / boss.seconds : 0.0,
                   boss.updates ? 1000.0 * boss.seconds / static_cast<double>(boss.updates) : 0.0, boss.peak);
    std::fprintf(stderr, "%s\n", balance.Report().c_str());
  }
  if (profile) std::fprintf(stderr, "frame profile: %s\n", profile->Report().c_str());
  std::printf("%s\n", app::FormatStateLine(summary).c_str());
  return code;
}

int main(int argc, char** argv) {
  try {
    return RunHeadless(argc, argv);
  } catch (const std::exception& e) {
    return Fail(std::string("failed: ") + e.what(), 1);
  }
}
