#pragma once
// The world as the main window and the headless runner drive it: TOBJList behind the
// window's world interface, with an optional scripted or bot player pressing the keys of a
// scripted keyboard before each update.
#include <memory>
#include <string>

#include "app/ShellWorld.h"
#include "input/ScriptedInput.h"
#include "world/World.h"

namespace plat {
struct Platform;
}

class TGameWorldShell final : public app::IShellWorld {
 public:
  // `keyboard` is the keyboard the world polls; the driver (may be null) sets it each update.
  TGameWorldShell(std::unique_ptr<TOBJList> world, std::unique_ptr<IInputDriver> driver = nullptr,
                  plat::input::ScriptedKeyboard* keyboard = nullptr);

  void Update() override;
  void Draw() override { world_->Draw(); }
  void DrawBookkeeping() override { world_->DrawBookkeeping(); }
  void MarkFrameSkipped() override { world_->MarkFrameSkipped(); }
  bool PlayedDrawnFrame() const override {
    return world_->ReplayPlaying && world_->Replay.RecordedIndex() >= 0 && !world_->SkipDraw;
  }
  int32_t Frame() const override { return world_->Frame; }
  int SpeedMode() const override { return world_->SpeedMode; }
  bool SkipDraw() const override { return world_->SkipDraw; }
  void SetUpdatesThisFrame(int32_t n) override { world_->UpdatesThisFrame = n; }
  bool PausesOnFocusLoss() const override;
  bool QuitRequested() const override { return world_->QuitRequested; }
  void RequestPause() override;
  void MuteMusic(bool mute) override;
  void RequestScreenshot() override { world_->ScreenshotRequest = true; }
  void SetFps(int32_t n) override { world_->Fps = n; }
  void ReleaseDeviceObjects() override { world_->ReleaseDeviceObjects(); }
  void RestoreDeviceObjects() override { world_->RestoreDeviceObjects(); }
  app::WorldSummary Summary() const override;

  TOBJList& World() { return *world_; }

 private:
  std::unique_ptr<TOBJList> world_;
  std::unique_ptr<IInputDriver> driver_;
  plat::input::ScriptedKeyboard* keyboard_;
  int64_t updates_ = 0;
};

struct TGameWorldOptions {
  TDGCarad* Device = nullptr;
  // Folder of the configuration, score, replay and screenshot files; empty: no files.
  std::string GameDir;
  // Folder holding "Data/"; empty: the game folder.
  std::string DataDir;
  // A player for runs without a person (needs the platform's keyboard to be scripted).
  std::unique_ptr<IInputDriver> Driver;
  // Sound effects and music (null: none).
  std::unique_ptr<ISoundBank> Sound;
  std::unique_ptr<IMusicPlayer> Music;
  // A flow in place of the game's (tests of the shell).
  std::unique_ptr<IGameFlow> Flow;
};

// The game's world on the platform's keyboard, joystick and window focus: the game's flow and
// scripts, and the device's sprite pass and frame when there is a device. Null when a driver
// is given but the platform's keyboard is not a scripted one.
std::unique_ptr<TGameWorldShell> CreateGameWorld(plat::Platform& platform, TGameWorldOptions options);
