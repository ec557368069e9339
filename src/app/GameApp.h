#pragma once
// What the main window is made of in the game and in the headless runner: the graphics
// device, the sound device, and the world created on them (or a debug scene in its place).
// Hooks() gives the window's start-up steps; MakeRenderer() the frames through the device.
// Keep this object alive longer than the TForm1 using it: the world goes in FormDestroy,
// before the devices it was drawing and playing on.
#include <functional>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "audio/SoundDevice.h"
#include "gfx/GraphicsDevice.h"
#include "app/GameWorldShell.h"

namespace app {

class TMusicService;

struct TGameAppOptions {
  // Loaded device (the window's, or a headless one); required.
  std::unique_ptr<TDGCarad> Device;
  // Null: no sound effects and no music.
  std::unique_ptr<TDDSD> Sound;
  // Folder of the configuration, score, replay and screenshot files; empty: the world reads
  // and writes none of them (the headless runner, for runs that depend on nothing outside).
  std::string GameDir = ".";
  // Folder holding "Data/"; empty: the game folder.
  std::string DataDir;
  // A player for runs without a person (the platform's keyboard must be scripted).
  std::unique_ptr<IInputDriver> Driver;
  // A scene shown in place of the world (a debug view such as the sprite lab), made on the
  // device with the extra effects setting; empty: the game's world.
  std::function<std::unique_ptr<IShellWorld>(TDGCarad& device, bool exEffects)> Scene;
  // Called once the world exists, before the first update.
  std::function<void(TGameWorldShell&)> OnWorld;
};

class TGameApp {
 public:
  TGameApp(plat::Platform& platform, TGameAppOptions options);
  ~TGameApp();
  TGameApp(const TGameApp&) = delete;
  TGameApp& operator=(const TGameApp&) = delete;

  TForm1Hooks Hooks();
  std::unique_ptr<IFrameRenderer> MakeRenderer();

  TDGCarad& Device() { return *options_.Device; }
  // The world made by the last CreateWorld (null in a debug scene or before the form's start-up).
  TGameWorldShell* GameWorld() { return world_; }
  TMusicService* Music() { return music_; }

 private:
  std::unique_ptr<IShellWorld> CreateWorld(TForm1& form);
  void AddSound(TGameWorldOptions& o, ShellSettings& settings);

  plat::Platform& platform_;
  TGameAppOptions options_;
  TGameWorldShell* world_ = nullptr;
  TMusicService* music_ = nullptr;
};

}  // namespace app
