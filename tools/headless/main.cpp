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
#include "GameWatch.h"
#include "ReplayCheckFile.h"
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

// Answers the screens a replayed Sequence game passes between its stages (the result and the
// recovery wait for a press) by tapping the shot button; never presses while a stage is
// played, where a held button would change the replay's speed. Told between passes whether
// such a screen is up.
class ScreenAnswerer final : public IInputDriver {
 public:
  void SetAnswering(bool on) { answering_ = on; }
  void Apply(int64_t update, plat::input::ScriptedKeyboard& keyboard) override {
    TInputRun run;
    run.Shot = answering_ && update % 2 == 0;
    ApplyRun(run, keyboard);
  }

 private:
  bool answering_ = false;
};

// A command-line value that a replay file decides, when it disagrees with the file.
std::string Disagreement(const headless::Args& a, const headless::ReplayHeader& h) {
  auto name = [](bool blade) { return blade ? "blade" : "rifle"; };
  if (a.difficulty >= 0 && a.difficulty != h.difficulty)
    return "--difficulty " + std::to_string(a.difficulty) + " disagrees with the replay, a game of difficulty " +
           std::to_string(h.difficulty);
  if (a.ship >= 0 && (a.ship == 1) != h.shipVariant)
    return std::string("--ship ") + name(a.ship == 1) + " disagrees with the replay, played with the " + name(h.shipVariant);
  if (a.boost >= 0 && a.boost != h.boostType)
    return "--boost disagrees with the replay's boost type (" + std::string(h.boostType ? "momentary" : "alternate") + ")";
  if (a.practice && !h.practice) return "--practice disagrees with the replay, which is not a practice game";
  if (a.stage >= 0 && a.stage != h.firstStage)
    return "--stage " + std::to_string(a.stage) + " disagrees with the replay, which starts at stage " +
           std::to_string(h.firstStage);
  return "";
}

// Whether a replay ends in the recording's state. During the countdown before play a watched
// replay shows its speed keys, texts the recording never had: the objects and the hash are
// left out. After play (a game over, a result) nothing records which updates were drawn or
// where a batch of skipped frames ended: when either run skipped frames, only the game's
// values are compared there (they no longer change), not the frame, the objects or the hash.
bool SameEnd(const std::string& replayed, const std::string& recorded, bool skippedFrames) {
  const bool countdown = recorded.find(" state=4 ") != std::string::npos;
  const bool afterPlay = recorded.find(" state=1 ") == std::string::npos;
  if (!countdown && !(skippedFrames && afterPlay)) return replayed == recorded;
  auto kept = [&](const std::string& line) {
    std::string out;
    size_t at = 0;
    while (at < line.size()) {
      const size_t space = std::min(line.find(' ', at), line.size());
      const std::string field = line.substr(at, space - at);
      const bool loose = field.rfind("objects=", 0) == 0 || field.rfind("hash=", 0) == 0 ||
                         (!countdown && field.rfind("frame=", 0) == 0);
      if (!loose) out += field + " ";
      at = space + 1;
    }
    return out;
  };
  return kept(replayed) == kept(recorded);
}

// The longest a replay can run without a check file: five stages of the replay's capacity,
// with room for the opening demos, the results, the recoveries and the loading.
constexpr uint64_t kLongestGame = kReplayStages * static_cast<uint64_t>(kReplayCapacity + 4000);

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
  const bool replaying = !args.replayFile.empty(), recording = !args.recordFile.empty();
  ScreenAnswerer* answerer = nullptr;
  if (replaying) {
    auto a = std::make_unique<ScreenAnswerer>();
    answerer = a.get();  // owned by the game from here on
    options.driver = std::move(a);
  }
  options.onWorld = [&](TGameWorldShell& shell) {
    TOBJList& world = shell.World();
    if (replaying) {
      if (!headless::LoadReplay(world, args.replayFile, expected, error)) {
        setupFailed = true;
        return;
      }
      // The game, the ship, the boost type and practice are the file's.
      error = Disagreement(args, expected);
      if (!error.empty()) {
        setupFailed = true;
        return;
      }
      world.Settings.BoostType = expected.boostType;
      headless::StartStage(world, expected.difficulty, expected.firstStage, expected.shipVariant, expected.practice);
      world.ReplayPlaying = true;
    } else if (args.stage >= 0) {
      if (args.boost >= 0) world.Settings.BoostType = args.boost;
      headless::StartStage(world, args.difficulty, args.stage, args.ship == 1, args.practice);
    }
    if (args.invincible) {
      world.Settings.InfiniteShield = true;
      world.Settings.InfiniteMothership = true;
    }
  };
  // A replay ends where its check file says the recording ended; without one, where the
  // game ends.
  headless::ReplayCheck check;
  bool haveCheck = false;
  if (replaying) {
    haveCheck = headless::ReadCheckFile(headless::CheckFilePath(args.replayFile), check, error);
    if (!haveCheck && !error.empty()) return Fail(error, 2);
  }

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
  TOBJList& world = *game.World();
  headless::GameWatch watch(world);
  const uint64_t replayCap = haveCheck ? static_cast<uint64_t>(check.totalUpdates) + 20000 : kLongestGame;
  bool reachedEnd = false;   // the recorded game ended, or the replay reached the recording's end
  std::string desync;        // the first checkpoint that differs
  bool overshot = false;     // the last pass ran past the recording's end
  std::unique_ptr<headless::FrameProfile> profile;
  if (args.profile) profile = std::make_unique<headless::FrameProfile>(game.App().Device().D3DDevice());
  // With sound the updates keep pace with the sound card: update n runs n/60 s after the start.
  const auto started = std::chrono::steady_clock::now();
  while (!form.Terminated()) {
    if (replaying) {
      if (reachedEnd || !desync.empty() || form.UpdatesRun() >= replayCap) break;
      if (args.updatesGiven && form.UpdatesRun() >= target) break;
    } else if (form.UpdatesRun() >= target || reachedEnd) {
      break;
    }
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
    if (!args.opening && world.DemoRunning && (args.stage >= 0 || !args.replayFile.empty())) headless::SkipOpenings(world);
    const bool fight = args.stats && BossAlive(world);
    const uint64_t before = form.UpdatesRun();
    const auto passStart = std::chrono::steady_clock::now();
    const bool timed = profile && before >= static_cast<uint64_t>(args.drawFrom);
    if (timed) profile->BeginPass();
    game.Pass();
    if (args.frameCost > 0 && form.UpdatesRun() > before) game.Clock().Advance(static_cast<uint32_t>(args.frameCost));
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
    if (!recording && !replaying) continue;
    const headless::CheckPoint* point = watch.AfterPass(world, form.UpdatesRun());
    if (recording) {
      reachedEnd = headless::GameEnded(world);
      continue;
    }
    answerer->SetAnswering(world.State == TPlayState::Finished && world.StageCleared);
    if (haveCheck) {
      const headless::CheckPoint* was = point ? check.Find(point->stage, point->frame) : nullptr;
      if (was && was->hash != point->hash) {
        desync = "the game first differs from the recording at stage " + std::to_string(point->stage + 1) +
                 ", frame " + std::to_string(point->frame) + " of its play (checked every " +
                 std::to_string(headless::ReplayCheck::kInterval) + " frames)";
      }
      using headless::RecordingEnd;
      const bool sameStage = watch.Stage() == check.endStage;
      switch (check.end) {
        case RecordingEnd::GameOver: reachedEnd = headless::GameEnded(world); break;
        case RecordingEnd::OnScreen: reachedEnd = sameStage && world.State == TPlayState::Finished; break;
        case RecordingEnd::InPlay:
          reachedEnd = sameStage && headless::InStagePlay(world) && world.Frame >= check.endAt;
          // With frames skipped (--frame-cost) a pass runs several updates and may end past it.
          overshot = reachedEnd && world.Frame > check.endAt;
          break;
        case RecordingEnd::Loading:
          reachedEnd = sameStage && watch.StageUpdates() >= check.endAt;
          overshot = reachedEnd && watch.StageUpdates() > check.endAt;
          break;
      }
    } else {
      reachedEnd = headless::GameEnded(world) || !world.ReplayPlaying;
    }
  }
  // The title's "Quit" (a random player may choose it) ends the run like its last update.
  const bool failed = form.Terminated() && !world.QuitRequested;
  const app::WorldSummary summary = game.App().GameWorld()->Summary();
  const std::string stateLine = app::FormatStateLine(summary);
  int code = failed ? 1 : 0;
  if (!failed && recording) {
    if (!headless::SaveReplay(world, watch.LastPlayed(), args.recordFile, error)) {
      code = Fail(error, 1);
    } else {
      headless::ReplayCheck written;
      using headless::RecordingEnd;
      written.endStage = watch.Stage();
      if (reachedEnd) {
        written.end = RecordingEnd::GameOver;
      } else if (headless::InStagePlay(world)) {
        written.end = RecordingEnd::InPlay;
        written.endAt = world.Frame;
      } else if (world.State == TPlayState::Finished) {
        written.end = RecordingEnd::OnScreen;
      } else {
        written.end = RecordingEnd::Loading;
        written.endAt = watch.StageUpdates();
      }
      written.totalUpdates = static_cast<int64_t>(form.UpdatesRun());
      written.skippedFrames = static_cast<int64_t>(form.UpdatesRun() - form.FramesRun());
      written.stateLine = stateLine;
      written.points = watch.Points();
      if (!headless::WriteCheckFile(headless::CheckFilePath(args.recordFile), written, error)) code = Fail(error, 1);
    }
  }
  if (!failed && replaying) {
    std::vector<std::string> differences;
    if (!desync.empty()) {
      differences.push_back(desync);
    } else if (!reachedEnd && args.updatesGiven && form.UpdatesRun() >= target) {
      std::fprintf(stderr, "the replay stopped after %llu updates, before the recording's end: its end was not checked\n",
                   static_cast<unsigned long long>(form.UpdatesRun()));
    } else if (!reachedEnd) {
      differences.push_back("the replay did not reach the recording's end in " + std::to_string(form.UpdatesRun()) +
                            " updates");
    } else {
      differences = headless::CompareWithFile(world, expected, watch);
      if (overshot)
        std::fprintf(stderr, "the replay's last pass ran past the recording's end: its state line was not compared\n");
      else if (haveCheck && check.end != headless::RecordingEnd::OnScreen && !SameEnd(stateLine, check.stateLine, check.skippedFrames > 0 || form.UpdatesRun() != form.FramesRun()))
        differences.push_back("it ends in the state\n  " + stateLine + "\nthe recording ended in\n  " + check.stateLine);
    }
    for (const std::string& d : differences) std::fprintf(stderr, "replay desync: %s\n", d.c_str());
    if (!differences.empty()) code = 3;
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
