#pragma once
// The main window: start-up, the main loop with its 60 Hz pacing and frame skipping, the
// window keys, focus handling, display-mode changes and the movie control.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/FrameRenderer.h"
#include "app/ShellSettings.h"
#include "app/ShellWorld.h"
#include "platform/Platform.h"

namespace app {

class TForm1;

// Raised by LoadMovie when the movie cannot be loaded; the caller skips the movie.
class EMovieError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Start-up steps whose real work belongs to parts of the game that plug in here. Every member
// left empty is a no-op, except FillAngleTables (the shared math tables), ReadDisplaySettings
// (the configuration file) and CreateWorld (a stand-in world; the game's come from TGameApp::Hooks).
struct TForm1Hooks {
  // HOOK: make the folder holding "Data/" the current folder (default: the executable's).
  std::function<void()> EnterDataFolder;
  // HOOK: fill SinTable/CosTable and copy entry 0 of each into entry 4096.
  std::function<void()> FillAngleTables;
  // HOOK: seed the general random generator used outside the game rules.
  std::function<void(uint32_t seed)> SeedGeneralRandom;
  // HOOK: read FullScreen, ColourMode, ResolutionIndex and ExEffects from the configuration.
  std::function<void(ShellSettings&)> ReadDisplaySettings;
  // HOOK: create the world (which reads its files and starts the title).
  std::function<std::unique_ptr<IShellWorld>(TForm1&)> CreateWorld;
  // HOOK: create the script manager with the world, load and compile the scripts.
  std::function<void(IShellWorld&)> LoadScripts;
  // HOOK: set the sound device's primary format to 44100 Hz, 16 bits.
  std::function<void()> InitSoundFormat;
  // HOOK: destroy the script manager (before the world goes).
  std::function<void()> DestroyScripts;
};

class TForm1 {
 public:
  // Frame period table, used in turn (60 updates a second on average).
  static constexpr uint32_t kPeriods[3] = {17, 17, 16};
  // Most updates one pass may run to catch up. A long stall (a debugger stop, a suspended
  // machine) would otherwise make the next pass run one update per 17 ms missed, all at
  // once; ordinary late frames need far fewer and are unaffected. Fast replay speed doubles
  // the capped count.
  static constexpr int32_t kMaxCatchUpUpdates = 10;
  static constexpr const char* kMoviePath = "./Data/opening.wmv";
  static constexpr const char* kColourDepthMessage = "画面の色数を16bitか32bitにして起動してください";

  TForm1(plat::Platform& platform, ShellSettings& settings, TForm1Hooks hooks = {});
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  void FormCreate();
  // One pass of the main loop.
  void AppIdle();
  void FormKeyDown(plat::WindowKey key);
  void FormResize();
  void FormDestroy();
  void ChangeDisplayMode(int32_t index, bool wantFullScreen, int32_t colour);
  void ToggleFullScreen();
  // A display change asked for by the game (its configuration screen): answers whether full
  // screen is in force afterwards.
  bool SwitchDisplayMode(int32_t index, bool wantFullScreen, int32_t colour);

  void LoadMovie(int which);  // raises EMovieError when the movie is missing
  void PlayMovie();
  void StopMovie();
  void MoviePlayer1PlayStateChange(int newState);

  // Handles pending window events and movie state changes.
  void PumpEvents();
  // Runs until termination is requested, then destroys the form's contents.
  void Run();

  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // The run ended on a fatal error (shown to the player); the program should exit non-zero.
  bool Failed() const { return failed_; }
  bool MoviePlaying() const { return moviePlaying_; }
  IShellWorld* World() { return world_.get(); }
  ShellSettings& Settings() { return settings_; }
  // Replaces how frames are drawn (the graphics device's renderer).
  void SetFrameRenderer(std::unique_ptr<IFrameRenderer> renderer);
  // For checking replays on a simulated clock: frames are not drawn (the world still does
  // what a drawn frame does to it), and a pass that has to wait sleeps the whole remaining
  // period at once. The updates run are the same.
  void SetVerifyOnly(bool on) { verifyOnly_ = on; }

  // Loop state, for the frame-rate display and tests.
  uint32_t FramesRun() const { return framesRun_; }
  // World updates run since start (all batches).
  uint64_t UpdatesRun() const { return updatesRun_; }
  int32_t PrevSkip() const { return prevSkip_; }
  int32_t DrawnFrames() const { return drawnFrames_; }
  // The period (ms) the last batch waited for.
  uint32_t LastBatchPeriod() const { return lastBatchPeriod_; }

 private:
  uint32_t NextPeriod();
  void TrackFocus();
  int32_t UpdateCount(uint32_t elapsed, uint32_t period) const;
  void RunBatch(int32_t n);
  bool DesktopFormatUsable();
  bool EnterFullScreen(int32_t index, int32_t colour);
  void EnterWindowMode(int32_t index);
  void DrawWorld();
  // Ends the run on an error raised inside an update: logged, and when a data file the game
  // needs is missing or damaged, shown to the player in a message naming it.
  void EndOnUpdateError(const std::exception* e);

  plat::Platform& platform_;
  ShellSettings& settings_;
  TForm1Hooks hooks_;
  std::unique_ptr<IShellWorld> world_;
  std::unique_ptr<IFrameRenderer> renderer_;

  int32_t periodIndex_ = 0;
  uint32_t lastTime_ = 0;
  int32_t prevElapsed_ = 0;
  int32_t prevSkip_ = 1;
  uint32_t framesRun_ = 0;
  uint64_t updatesRun_ = 0;
  uint32_t lastBatchPeriod_ = 0;
  int32_t drawnFrames_ = 0;
  uint32_t lastFpsTime_ = 0;
  bool active_ = true;
  bool moviePlaying_ = false;
  bool verifyOnly_ = false;
  int lastMovieState_ = plat::MoviePlayer::kStateNone;
  bool idleInstalled_ = false;
  bool terminated_ = false;
  bool failed_ = false;
  bool destroyed_ = false;
};

}  // namespace app
