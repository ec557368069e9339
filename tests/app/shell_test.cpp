// The main window around the loop: focus changes, window keys, failing updates, movies,
// display modes at start-up and on request.
#include <functional>

#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "archive/DataArchive.h"
#include "gfx/scene/SXMesh.h"
#include "world/Background3D.h"

namespace {

using apptest::Shell;
using apptest::ShellOptions;

// One case of the focus test; muteCalls lists, in order, the values the shell passed to the
// world's mute call, so it stays empty when music is off and nothing needs silencing.
struct FocusCase {
  const char* name;
  bool playing;
  bool musicOn;
  int pauseRequests;
  std::vector<bool> muteCalls;  // on losing, then on regaining focus
};

// Two inactive passes and two active passes per case: the repeat on each side checks that the
// shell reacts to a change of focus, not to every pass spent in one state.
TEST(Shell, FocusLossPausesPlayAndMutesMusicUntilRegained) {
  const FocusCase cases[] = {
      {"playing: pause and mute", true, true, 1, {true, false}},
      {"title screen: only the music", false, true, 0, {true, false}},
      {"music off: nothing to mute", true, false, 1, {}},
  };
  for (const FocusCase& c : cases) {
    SCOPED_TRACE(c.name);
    Shell shell;
    shell.settings().Cfg().MusicOn = c.musicOn;
    shell.world().pausesOnFocusLoss = c.playing;
    // The first pass always runs one update, so the world has started before the focus changes.
    shell.Pass(0);
    shell.window().SetActive(false);
    shell.Pass(1);
    shell.Pass(1);  // still inactive: nothing more
    // DisplayLost is the flag the shell keeps in its settings while the window lacks focus.
    EXPECT_TRUE(shell.settings().DisplayLost);
    shell.window().SetActive(true);
    shell.Pass(1);
    shell.Pass(1);
    EXPECT_EQ(shell.world().pauseRequests, c.pauseRequests);  // regaining focus does not resume
    EXPECT_EQ(shell.world().muteCalls, c.muteCalls);
  }
}

// Each key toggles or acts once per press: F pushed twice brings smoothing back to its start, B
// once flips the layer, P counts one screenshot, and Escape only asks for termination.
TEST(Shell, WindowKeysActOncePerPress) {
  Shell shell;
  const bool layer = shell.settings().Cfg().BackgroundLayer;
  const bool smoothing = shell.settings().Cfg().Smoothing;
  shell.window().PushEvent({plat::WindowEvent::Type::Key, plat::WindowKey::B});
  shell.window().PushEvent({plat::WindowEvent::Type::Key, plat::WindowKey::F});
  shell.window().PushEvent({plat::WindowEvent::Type::Key, plat::WindowKey::F});
  shell.window().PushEvent({plat::WindowEvent::Type::Key, plat::WindowKey::P});
  // One PumpEvents call drains every queued event, so all four keys are handled here.
  shell.form().PumpEvents();
  EXPECT_NE(shell.settings().Cfg().BackgroundLayer, layer);
  EXPECT_EQ(shell.settings().Cfg().Smoothing, smoothing);
  EXPECT_EQ(shell.world().screenshots, 1);
  EXPECT_FALSE(shell.form().Terminated());
  shell.window().PushEvent({plat::WindowEvent::Type::Key, plat::WindowKey::Escape});
  shell.form().PumpEvents();
  EXPECT_TRUE(shell.form().Terminated());
}

// A Quit event makes Run return after its pass, and leaving Run destroys the world.
TEST(Shell, ClosingTheWindowEndsTheRunAndDestroysTheWorld) {
  Shell shell;
  shell.window().PushEvent({plat::WindowEvent::Type::Quit});
  shell.form().Run();
  EXPECT_TRUE(shell.form().Terminated());
  EXPECT_EQ(shell.form().World(), nullptr);
}

TEST(Shell, FailingUpdateRequestsTerminationAndFinishesThePass) {
  Shell shell;
  // Thirteen on-time passes put the loop where a 100 ms late pass runs a batch of six updates, as
  // in the pacing catch-up case round(117 / 17) - 1 = 6.
  for (int k = 0; k < 13; ++k) shell.Pass(k == 0 ? 0 : app::TForm1::kPeriods[k % 3]);
  const int before = shell.world().updates;
  // The hook gets the update number; the throw lands on one update inside the batch, not its last,
  // so the batch must carry on past the failure.
  shell.world().onUpdate = [before](int n) {
    if (n == before + 2) throw std::runtime_error("broken object");
  };
  EXPECT_EQ(shell.Pass(100), 6);  // the other five updates of the batch still run
  EXPECT_TRUE(shell.form().Terminated());
}

// Whatever an update raises, the run ends through the form's destruction, which destroys the
// world (and with it writes the configuration and score files) instead of leaving at once.
TEST(Shell, UpdateRaisingAnyOtherTypeAlsoEndsTheRunThroughDestroy) {
  Shell shell;
  // The thrown int is not a std::exception, yet Pass must still catch it rather than let it leave
  // the loop.
  shell.world().onUpdate = [](int) { throw 42; };
  EXPECT_NO_THROW(shell.Pass(0));
  EXPECT_TRUE(shell.form().Terminated());
  // Run returns at once because termination is already asked for, and destroys the world on the
  // way out.
  shell.form().Run();
  EXPECT_EQ(shell.form().World(), nullptr);
}

// A data file the game cannot go on without, found damaged while it runs (a stage's archive
// as the stage loads), ends the run as failed, with a message naming the file and what to do
// (on standard error, and in a box when there is a display).
TEST(Shell, ADamagedDataFileEndsTheRunAsFailedWithAMessage) {
  Shell shell;
  // The error carries the file, the entry inside it and the reason; the logged text joins them as
  // "file (entry name) reason".
  shell.world().onUpdate = [](int) { throw EDataFileError("Data/Stage2.BIN", "Zako.bmp", "is cut short"); };
  // The message goes to standard error, so it is captured around the failing pass.
  testing::internal::CaptureStderr();
  shell.Pass(0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(shell.form().Terminated());
  EXPECT_TRUE(shell.form().Failed());
  EXPECT_NE(log.find("Data/Stage2.BIN (entry Zako.bmp) is cut short"), std::string::npos) << log;
  EXPECT_NE(log.find("reinstall the game"), std::string::npos) << log;
}

TEST(Shell, ADamagedMeshOrMapEndsTheRunWithTheSameAdvice) {
  // Mesh and map errors come from other loaders but must end the run the same way, failed with the
  // reinstall advice.
  const std::vector<std::function<void()>> throwers = {
      [] { throw ESXError("SXLib: sea.sx: vertex or index data cut off"); },
      [] { throw EMapError("stage100.stg, line 4: element type -1"); },
  };
  for (const auto& thrower : throwers) {
    Shell shell;
    // Capturing thrower by reference is sound here: it outlives this shell, which is destroyed at
    // the end of the iteration.
    shell.world().onUpdate = [&](int) { thrower(); };
    testing::internal::CaptureStderr();
    shell.Pass(0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(shell.form().Failed());
    EXPECT_NE(log.find("reinstall the game"), std::string::npos) << log;
  }
}

// Pretends to play any file for a set time.
class FakeMovie final : public plat::MoviePlayer {
 public:
  // Holds a reference to the caller's clock pointer, because the clock belongs to the Shell, which
  // is built after the player; the pointer must be set before Play is called.
  explicit FakeMovie(plat::Clock*& clock) : clock_(clock) {}
  bool Load(const std::string&) override { return true; }
  // The comma operator runs both assignments, starting the playing state and recording the start
  // time.
  void Play(bool, bool) override { state_ = kStatePlaying, start_ = clock_->NowMs(); }
  void Stop() override { state_ = kStateStopped; }
  void SetVisible(bool v) override { visible = v; }
  int PollState() override {
    // The movie ends once 100 ms of fake clock have passed since Play; unsigned subtraction keeps
    // this right across a clock wrap.
    if (state_ == kStatePlaying && clock_->NowMs() - start_ >= 100) state_ = kStateEnded;
    return state_;
  }
  // Public so the test can see what SetVisible was last given.
  bool visible = false;

 private:
  plat::Clock*& clock_;
  int state_ = kStateNone;
  uint32_t start_ = 0;
};

TEST(Shell, MissingMovieRaisesSoTheCallerSkipsIt) {
  Shell shell;  // the null player: no movie file is shipped
  // With no file the null player cannot load, and the shell raises EMovieError so its caller can
  // skip the movie.
  EXPECT_THROW(shell.form().LoadMovie(0), app::EMovieError);
  EXPECT_FALSE(shell.form().MoviePlaying());
}

TEST(Shell, PlayingMovieSuspendsWorldDrawingUntilItEndsOrStops) {
  for (bool stopEarly : {false, true}) {
    SCOPED_TRACE(stopEarly ? "stopped" : "ended");
    // Null until the Shell exists; it is set just below, before the movie is played.
    plat::Clock* clock = nullptr;
    ShellOptions o;
    auto movie = std::make_unique<FakeMovie>(clock);
    FakeMovie* m = movie.get();
    o.movie = std::move(movie);
    Shell shell(std::move(o));
    clock = &shell.clock();
    shell.Pass(0);
    shell.form().LoadMovie(0);
    shell.form().PlayMovie();
    EXPECT_TRUE(shell.form().MoviePlaying());
    EXPECT_TRUE(m->visible);
    const int draws = shell.world().draws;
    ASSERT_EQ(shell.Pass(17), 1);  // the world still updates
    EXPECT_EQ(shell.world().draws, draws);
    EXPECT_EQ(shell.form().DrawnFrames(), 1);  // the movie frame is counted
    // Both ways out must end the movie: an explicit stop, or the clock passing the 100 ms the fake
    // plays; the next PumpEvents notices and hides the player.
    if (stopEarly) shell.form().StopMovie();
    else shell.clock().Advance(100);
    shell.form().PumpEvents();
    EXPECT_FALSE(shell.form().MoviePlaying());
    EXPECT_FALSE(m->visible);
  }
}

// desktopFormat is the desktop's pixel format; terminated is true only where that format is
// unusable.
struct StartCase {
  const char* name;
  bool fullScreen;
  int32_t resolutionIndex;
  int desktopW, desktopH, desktopFormat;
  bool wantFull;  // ends in full screen
  int width, height;
  bool terminated;
};

// Each case builds a fresh Shell from the settings as read from the file and checks the mode
// start-up settles on; the world is created even when start-up ends the run.
TEST(Shell, StartUpEntersTheConfiguredDisplayMode) {
  using plat::fmt::kUnknown;
  using plat::fmt::kX8R8G8B8;
  using plat::fmt::kR5G6B5;
  const StartCase cases[] = {
      {"full screen fits the desktop", true, 1, 1280, 1024, kX8R8G8B8, true, 640, 480, false},
      {"full screen too large: the largest window that fits", true, 3, 1024, 768, kX8R8G8B8, false, 1024, 768, false},
      {"window too tall for the desktop: a smaller mode", false, 3, 1280, 720, kX8R8G8B8, false, 640, 480, false},
      {"window at 320 x 240", false, 0, 1280, 1024, kR5G6B5, false, 320, 240, false},
      {"damaged index falls back to 640 x 480", false, 7, 1280, 1024, kX8R8G8B8, false, 640, 480, false},
      {"negative index falls back to 640 x 480", true, -1, 1280, 1024, kX8R8G8B8, true, 640, 480, false},
      {"desktop colour depth unusable: message and end", false, 2, 1280, 1024, kUnknown, false, 640, 480, true},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShellOptions o;
    o.fileSettings.Cfg().FullScreen = c.fullScreen;
    o.fileSettings.Cfg().ResolutionIndex = c.resolutionIndex;
    o.desktopWidth = c.desktopW;
    o.desktopHeight = c.desktopH;
    o.desktopFormat = c.desktopFormat;
    Shell shell(std::move(o));
    EXPECT_EQ(shell.window().IsFullScreen(), c.wantFull);
    // The stored setting follows the mode in force, so a fallback to a window is what gets kept.
    EXPECT_EQ(shell.settings().Cfg().FullScreen, c.wantFull);
    EXPECT_EQ(shell.window().CursorShown(), !c.wantFull);
    EXPECT_EQ(shell.window().ClientWidth(), c.width);
    EXPECT_EQ(shell.window().ClientHeight(), c.height);
    EXPECT_EQ(shell.form().Terminated(), c.terminated);
    EXPECT_NE(shell.form().World(), nullptr);
  }
}

struct ModeChangeCase {
  const char* name;
  int32_t index;
  bool full;
  int32_t colour;
  bool endsFull;
  int width;
  // Counted through the world's release and restore calls, which must always come in equal
  // numbers.
  int deviceResets;  // release/restore pairs of the world's device objects
};

// Every shell starts in a 640-wide window on a 1024 x 768 desktop; a change of colour alone in a
// window keeps the device objects, while a change of size or of full screen rebuilds them once.
TEST(Shell, ChangeDisplayModeRebuildsDeviceObjectsOnlyOnAChange) {
  const ModeChangeCase cases[] = {
      {"same window mode: nothing", 1, false, 1, false, 640, 0},
      {"colour alone in a window: nothing", 1, false, 0, false, 640, 0},
      {"bigger window", 2, false, 1, false, 1024, 1},
      {"to full screen", 1, true, 1, true, 640, 1},
      {"full screen too large: the largest window instead", 3, true, 1, false, 1024, 1},
  };
  for (const ModeChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShellOptions o;
    o.fileSettings.Cfg().FullScreen = false;
    o.desktopWidth = 1024;
    o.desktopHeight = 768;
    Shell shell(std::move(o));
    shell.form().ChangeDisplayMode(c.index, c.full, c.colour);
    EXPECT_EQ(shell.window().IsFullScreen(), c.endsFull);
    EXPECT_EQ(shell.window().CursorShown(), !c.endsFull);
    EXPECT_EQ(shell.window().ClientWidth(), c.width);
    EXPECT_EQ(shell.world().releases, c.deviceResets);
    EXPECT_EQ(shell.world().restores, c.deviceResets);
  }
}

struct WindowSizeCase {
  const char* name;
  int32_t index;
  int maxW, maxH;  // the largest window the display takes
  int width, height;
};

// WindowModeFor takes the asked mode or a smaller one fitting the largest window: with index 3 and
// 1278 x 999, 1280 x 960 is too wide, so 1024 x 768; with 1366 x 705, 1024 x 768 is too tall, so
// 640 x 480.
TEST(Shell, WindowOpensAtTheLargestModeThatFitsTheDisplay) {
  const WindowSizeCase cases[] = {
      {"1280 x 960 fits 1280 x 1024 without a frame", 3, 1280, 1024, 1280, 960},
      {"a frame two pixels wide pushes it to 1024 x 768", 3, 1278, 999, 1024, 768},
      {"a wide, low display", 3, 1366, 705, 640, 480},
      {"never larger than asked", 1, 1920, 1080, 640, 480},
      {"nothing fits: the smallest mode", 2, 300, 200, 320, 240},
      {"damaged index: 640 x 480 when it fits", 9, 1920, 1080, 640, 480},
      {"exactly the display", 2, 1024, 768, 1024, 768},
  };
  for (const WindowSizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    const app::DisplayMode m = app::WindowModeFor(c.index, c.maxW, c.maxH);
    EXPECT_EQ(m.width, c.width);
    EXPECT_EQ(m.height, c.height);
  }
}

TEST(Shell, AltEnterTogglesFullScreenAndKeepsTheSetting) {
  Shell shell;  // full screen at 640 x 480 on a 1280 x 1024 desktop
  const plat::WindowEvent altEnter{plat::WindowEvent::Type::Key, plat::WindowKey::AltEnter};
  // Starting full screen, three presses go to a window, back to full screen and to a window again;
  // the width stays at 640 throughout.
  for (const bool full : {false, true, false}) {
    shell.window().PushEvent(altEnter);
    shell.form().PumpEvents();
    EXPECT_EQ(shell.window().IsFullScreen(), full);
    EXPECT_EQ(shell.settings().Cfg().FullScreen, full);
    EXPECT_EQ(shell.window().CursorShown(), !full);
    EXPECT_EQ(shell.window().ClientWidth(), 640);
  }
  // One release and one restore per toggle.
  EXPECT_EQ(shell.world().releases, 3);
  EXPECT_EQ(shell.world().restores, 3);

  // Full screen the display cannot show: the window stays, and so does the setting.
  ShellOptions o;
  o.fileSettings.Cfg().FullScreen = false;
  o.fileSettings.Cfg().ResolutionIndex = 3;
  o.desktopWidth = 1024;
  o.desktopHeight = 768;
  Shell small(std::move(o));
  small.window().PushEvent(altEnter);
  small.form().PumpEvents();
  EXPECT_FALSE(small.window().IsFullScreen());
  EXPECT_FALSE(small.settings().Cfg().FullScreen);
  EXPECT_EQ(small.window().ClientWidth(), 1024);
}

// Focus loss while full screen marks the display lost; the Resized event that follows re-enters
// full screen, clears the flag and rebuilds the device objects once.
TEST(Shell, ResizeAfterFocusLossReentersFullScreen) {
  Shell shell;  // full screen by default
  ASSERT_TRUE(shell.window().IsFullScreen());
  shell.window().SetActive(false);
  shell.Pass(0);
  ASSERT_TRUE(shell.settings().DisplayLost);
  shell.window().PushEvent({plat::WindowEvent::Type::Resized});
  shell.form().PumpEvents();
  EXPECT_FALSE(shell.settings().DisplayLost);
  EXPECT_EQ(shell.world().releases, 1);
  EXPECT_EQ(shell.world().restores, 1);
}

}  // namespace
