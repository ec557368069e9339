#pragma once
// The game as the headless runner runs it: the null window, a fake clock that moves only when
// the loop sleeps, the null graphics device (or OpenGL on a surfaceless context) and a world
// that reads and writes no configuration or score file, so a run depends only on what it is
// given. Shared by the runner and by the programs that check recorded games.
#include <functional>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/MainWindow.h"
#include "app/ShellSettings.h"
#include "platform/Platform.h"

class IInputDriver;
class TGameWorldShell;
class TOBJList;

namespace headless {

struct GameOptions {
  bool gl = false;          // a real OpenGL device instead of the null one
  bool verifyOnly = false;  // run the updates without drawing frames
  int width = 0, height = 0;  // a display mode the configuration file's cannot override; 0: the file's
  std::unique_ptr<IInputDriver> driver;  // the player; none: nothing is pressed
  std::unique_ptr<TDDSD> sound;          // a real sound device; none: silent
  // Called once the world exists, before the first update.
  std::function<void(TGameWorldShell&)> onWorld;
};

class HeadlessGame {
 public:
  HeadlessGame();
  ~HeadlessGame();
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;

  // Creates the device, the game and the window and runs the window's start-up (which makes
  // the game folder the current one and creates the world). False with `error` when there is
  // no graphics device.
  bool Start(GameOptions options, std::string& error);
  // The world made at start-up, or null when it could not be created.
  TOBJList* World();
  app::TForm1& Form() { return *form_; }
  app::TGameApp& App() { return *app_; }
  // The fake clock the main loop paces itself by.
  plat::FakeClock& Clock() { return static_cast<plat::FakeClock&>(*platform_.clock); }
  // One pass of the main loop: pending window events, then the updates and the frame due.
  void Pass();
  // Destroys the world and the window's contents (once; also done by the destructor).
  void Destroy();

 private:
  plat::Platform platform_;
  app::ShellSettings settings_;
  std::unique_ptr<app::TGameApp> app_;  // outlives the window using it
  std::unique_ptr<app::TForm1> form_;
  bool destroyed_ = false;
};

// Starts a game at `stage` instead of the title: the stage loads behind the loading screen,
// then starts with its opening demo or ready countdown, as a game chosen on the title would.
// A negative difficulty keeps the world's.
void StartStage(TOBJList& world, int difficulty, int stage, bool shipVariant, bool practice);

// Skips episode 2's sprite demo and the episode opening under way the way the shot button
// does (a skipped opening leaves play as a played-through one would), so that a directly
// started game goes to its countdown at once. Called before every pass; does nothing once the
// opening has been skipped or has ended.
void SkipOpenings(TOBJList& world);

}  // namespace headless
