// The game as the window assembles it: the real world on the null graphics device, driven
// through TForm1 on the null window and the fake clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unistd.h>

#include "app/GameApp.h"
#include "app/SoundServices.h"
#include "audio/SoundDevice.h"
#include "gfx/WindowDevice.h"
#include "gfx/SpriteManager.h"
#include "platform/Platform.h"
#include "platform/gfx/Device.h"
#include "platform/window/NullWindow.h"
#include "world/DeviceServices.h"
#include "flow/GameFlow.h"
#include "input/Bot.h"
#include "world/RequiredStageData.h"
#include "world/World.h"

namespace {

struct RigOptions {
  std::string gameDir;  // empty: no files
  bool sound = false;
  int64_t throwAtUpdate = -1;  // an update that raises a non-standard exception
  int64_t botSeed = -1;        // a seeded random player
};

// Raises `int` before the given update, as a broken object inside an update might.
class ThrowingDriver final : public IInputDriver {
 public:
  explicit ThrowingDriver(int64_t at) : at_(at) {}
  void Apply(int64_t update, plat::input::ScriptedKeyboard&) override {
    if (update == at_) throw 42;
  }

 private:
  int64_t at_;
};

class GameRig {
 public:
  explicit GameRig(RigOptions o = {})
      : platform_(plat::CreateHeadless()), game_(platform_, Options(o)), form_(platform_, settings_, game_.Hooks()) {
    form_.SetFrameRenderer(game_.MakeRenderer());
    form_.FormCreate();
  }

  // Runs passes of the main loop until `n` more updates have run.
  void RunUpdates(uint64_t n) {
    const uint64_t target = form_.UpdatesRun() + n;
    for (int guard = 0; form_.UpdatesRun() < target && guard < 100000; ++guard) {
      form_.PumpEvents();
      form_.AppIdle();
    }
  }

  app::TForm1& form() { return form_; }
  TOBJList& world() { return game_.GameWorld()->World(); }
  app::TGameApp& game() { return game_; }
  app::ShellSettings& settings() { return settings_; }
  plat::NullWindow& window() { return static_cast<plat::NullWindow&>(*platform_.window); }
  plat::input::ScriptedJoystick& joystick() { return static_cast<plat::input::ScriptedJoystick&>(*platform_.joystick); }

 private:
  static app::TGameAppOptions Options(const RigOptions& o) {
    SetStageDataRequired(false);  // no game data here: stage 1 starts without its archive
    app::TGameAppOptions options;
    options.Device = CreateHeadlessDevice(false, 640, 480, nullptr);
    options.Device->Loaded();
    options.GameDir = o.gameDir;
    if (o.sound) options.Sound = CreateSilentSoundDevice();
    if (o.throwAtUpdate >= 0) options.Driver = std::make_unique<ThrowingDriver>(o.throwAtUpdate);
    if (o.botSeed >= 0) options.Driver = std::make_unique<TBot>(static_cast<uint32_t>(o.botSeed));
    return options;
  }

  plat::Platform platform_;
  app::TGameApp game_;
  app::ShellSettings settings_;
  app::TForm1 form_;
};

TEST(GameApp, WindowKeysChangeTheWorldsOwnSettings) {
  struct Case {
    plat::WindowKey key;
    bool TSettings::*field;
  };
  for (const Case c : {Case{plat::WindowKey::F, &TSettings::Smoothing}, Case{plat::WindowKey::B, &TSettings::BackgroundLayer}}) {
    GameRig rig;
    ASSERT_NE(rig.game().GameWorld(), nullptr);
    const bool before = rig.world().Settings.*c.field;
    rig.form().FormKeyDown(c.key);
    EXPECT_NE(rig.world().Settings.*c.field, before);
    EXPECT_EQ(rig.settings().Cfg().*c.field, rig.world().Settings.*c.field);
    rig.form().FormKeyDown(c.key);
    EXPECT_EQ(rig.world().Settings.*c.field, before);
  }
}

TEST(GameApp, SmoothingKeyReachesTheSpritePass) {
  GameRig rig;
  auto* sprites = dynamic_cast<TSpriteManagerService*>(rig.world().Services.Sprites.get());
  ASSERT_NE(sprites, nullptr) << "the world should draw through the device's sprite manager";
  rig.RunUpdates(2);
  const bool before = sprites->Manager().Filtering;
  EXPECT_EQ(before, rig.world().Settings.Smoothing);
  rig.form().FormKeyDown(plat::WindowKey::F);
  rig.RunUpdates(2);
  EXPECT_NE(sprites->Manager().Filtering, before);
}

TEST(GameApp, ScreenshotKeyAsksTheWorld) {
  GameRig rig;
  rig.RunUpdates(1);
  EXPECT_FALSE(rig.world().ScreenshotRequest);
  rig.form().FormKeyDown(plat::WindowKey::P);
  EXPECT_TRUE(rig.world().ScreenshotRequest);
}

TEST(GameApp, DisplayModesResizeTheDevice) {
  struct Case {
    int32_t index;
    bool fullScreen;
    int width, height;
  };
  GameRig rig;
  for (const Case c : {Case{0, false, 320, 240}, Case{3, false, 1280, 960}, Case{2, true, 1024, 768},
                       Case{1, true, 640, 480}, Case{1, false, 640, 480}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.index << (c.fullScreen ? " full screen" : " window"));
    rig.form().ChangeDisplayMode(c.index, c.fullScreen, 1);
    // What the caller (the configuration screen) does after the change.
    TSettings& s = rig.settings().Cfg();
    s.FullScreen = c.fullScreen;
    s.ResolutionIndex = c.index;
    TDGCarad& d = rig.game().Device();
    EXPECT_EQ(d.Width(), c.width);
    EXPECT_EQ(d.Height(), c.height);
    EXPECT_EQ(d.Windowed(), !c.fullScreen);
    EXPECT_EQ(rig.window().IsFullScreen(), c.fullScreen);
    EXPECT_EQ(rig.world().Settings.ResolutionIndex, c.index);
    const uint64_t before = rig.form().UpdatesRun();
    rig.RunUpdates(3);
    EXPECT_EQ(rig.form().UpdatesRun(), before + 3);
    EXPECT_FALSE(rig.form().Terminated());
  }
}

TEST(GameApp, LostDeviceHoldsTheGameUntilReset) {
  GameRig rig;
  rig.RunUpdates(60);  // past the start-up loads (each restarts the frame count): at the title
  const uint64_t before = rig.form().UpdatesRun();
  const int32_t frame = rig.world().Frame;
  rig.game().Device().D3DDevice()->SimulateDeviceLoss(3);
  for (int i = 0; i < 4; ++i) rig.form().AppIdle();  // three lost passes, then the reset pass
  EXPECT_EQ(rig.form().UpdatesRun(), before);
  EXPECT_EQ(rig.world().Frame, frame);
  EXPECT_EQ(rig.game().Device().D3DDevice()->TestCooperativeLevel(), 0);
  rig.RunUpdates(5);
  EXPECT_EQ(rig.world().Frame, frame + 5);
  EXPECT_FALSE(rig.form().Terminated());
}

TEST(GameApp, FocusMutesTheMusicPlayer) {
  GameRig rig(RigOptions{.gameDir = {}, .sound = true});
  app::TMusicService* music = rig.game().Music();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(rig.world().Services.Sound, nullptr);
  rig.world().PlaySoundEffect(0, 0, 100);  // silent device: accepted, nothing heard
  rig.window().SetActive(false);
  rig.RunUpdates(1);
  EXPECT_TRUE(music->Player().Muted());
  rig.window().SetActive(true);
  rig.RunUpdates(1);
  EXPECT_FALSE(music->Player().Muted());
  // Under the pause menu the music stays silent when the focus comes back; the menu lets
  // it be heard again when it closes.
  rig.world().State = TPlayState::Paused;
  rig.window().SetActive(false);
  rig.RunUpdates(1);
  rig.window().SetActive(true);
  rig.RunUpdates(1);
  EXPECT_TRUE(music->Player().Muted());
}

// Esc, or an update raising something unexpected, ends the run through the form's
// destruction, which writes the configuration with what was changed during the run.
TEST(GameApp, EndingTheRunWritesTheChangedSettings) {
  struct Case {
    const char* name;
    bool escape;
    int64_t throwAt;
  };
  for (const Case c : {Case{"Esc", true, -1}, Case{"an update raising int", false, 8}}) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vl-game-app-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    bool smoothing = false;
    {
      GameRig rig(RigOptions{.gameDir = dir.string(), .throwAtUpdate = c.throwAt});
      rig.RunUpdates(5);
      rig.form().FormKeyDown(plat::WindowKey::F);
      smoothing = rig.world().Settings.Smoothing;
      if (c.escape) rig.form().FormKeyDown(plat::WindowKey::Escape);
      rig.form().Run();  // runs until the end is asked for, then destroys the world
      EXPECT_EQ(rig.form().World(), nullptr);
      // After the world has gone the form still answers with the last values.
      EXPECT_FALSE(rig.settings().Bound());
      EXPECT_EQ(rig.settings().Cfg().Smoothing, smoothing);
    }
    TSettings read;
    read.Smoothing = !smoothing;
    ReadConfig(read, dir.string(), [] { return std::string(); });
    EXPECT_EQ(read.Smoothing, smoothing);
    EXPECT_TRUE(std::filesystem::exists(dir / kConfigFileName));
    std::filesystem::remove_all(dir);
  }
}

// An error raised once the world has started (a replay that cannot be read, say) frees the
// world while the exception leaves the form's start-up: the form's settings must not keep
// pointing into it, or its destruction reads and writes freed memory.
TEST(GameApp, AnErrorAsTheWorldStartsLeavesNothingPointingIntoIt) {
  plat::Platform platform = plat::CreateHeadless();
  app::TGameAppOptions options;
  options.Device = CreateHeadlessDevice(false, 640, 480, nullptr);
  options.Device->Loaded();
  options.OnWorld = [](TGameWorldShell& shell) {
    shell.World().Settings.SeVolume = 3;
    throw std::runtime_error("the replay cannot be read");
  };
  app::TGameApp game(platform, std::move(options));
  app::ShellSettings settings;
  {
    app::TForm1 form(platform, settings, game.Hooks());
    EXPECT_THROW(form.FormCreate(), std::runtime_error);
    EXPECT_FALSE(settings.Bound());
    EXPECT_EQ(game.GameWorld(), nullptr);
    EXPECT_EQ(settings.Cfg().SeVolume, 3);  // the values the world held were kept
  }  // the form's destruction unbinds again: harmless now
  EXPECT_FALSE(settings.Bound());
}

TEST(ShellSettings, BindingCarriesTheDisplayModeInForce) {
  app::ShellSettings form;
  form.Cfg().FullScreen = false;  // fell back to a window
  form.Cfg().ResolutionIndex = 2;
  form.Cfg().ColourMode = 0;
  TSettings world;  // as read from the file
  world.FullScreen = true;
  world.ResolutionIndex = 1;
  world.SeVolume = 3;
  form.Bind(&world);
  EXPECT_FALSE(world.FullScreen);
  EXPECT_EQ(world.ResolutionIndex, 2);
  EXPECT_EQ(world.ColourMode, 0);
  EXPECT_EQ(form.Cfg().SeVolume, 3);
  form.Cfg().BgmVolume = 4;
  EXPECT_EQ(world.BgmVolume, 4);
  form.Bind(nullptr);
  world.BgmVolume = 9;
  EXPECT_EQ(form.Cfg().BgmVolume, 4);
  EXPECT_EQ(form.Cfg().SeVolume, 3);
}

}  // namespace

// A pad plugged in and pulled out during a game, touched by nobody, changes nothing the
// game does: the state line is the one of the same game without it.
TEST(GameApp, PadPluggedInAndOutMidGameChangesNothing) {
  auto play = [](bool plug) {
    GameRig rig(RigOptions{.botSeed = 11});
    TOBJList& w = rig.world();
    w.Difficulty = 1;
    w.StageChoice = 0;
    gameflow::SetDifficultyValues(w);
    w.KillAll();
    w.Services.Flow->BeginLoading(w, 0, gameflow::kLoadStartStage);
    rig.RunUpdates(400);
    if (plug) rig.joystick().SetPresent(true);
    rig.RunUpdates(300);
    if (plug) rig.joystick().SetPresent(false);
    rig.RunUpdates(300);
    return app::FormatStateLine(rig.game().GameWorld()->Summary());
  };
  const std::string without = play(false);
  EXPECT_EQ(play(true), without);
  EXPECT_NE(without.find("state=1"), std::string::npos) << "the bot should be playing: " << without;
}
