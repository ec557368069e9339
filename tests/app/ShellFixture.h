/*
 * Runs a TForm1 on a FakeClock whose sleeps do not advance time and on a NullWindow of the chosen
 * desktop size, with hooks that create a ScriptedWorld and copy only the display fields of the
 * given file settings. Tests call Pass to advance the clock and run one AppIdle, then read
 * ScriptedWorld's counters. The fields at the top of ScriptedWorld set what the world reports back
 * to the loop.
 */
#pragma once
// A main window on a fake clock and a null window, driving a scripted world that records
// what the loop asked of it.
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/MainWindow.h"
#include "platform/movie/NullMovie.h"
#include "platform/sys/Clock.h"
#include "platform/window/NullWindow.h"

namespace apptest {

class ScriptedWorld final : public app::IShellWorld {
 public:
  int speed = kSpeedNormal;
  bool skipDraw = false;
  bool pausesOnFocusLoss = false;
  // Frame reports the lower of updates and frameLimit; e.g. limit 10 after 15 updates reports 10.
  int32_t frameLimit = INT32_MAX;  // Frame() stays at or below this
  std::function<void(int update)> onUpdate;

  int updates = 0, skipped = 0, draws = 0, pauseRequests = 0, screenshots = 0;
  int releases = 0, restores = 0;
  int32_t updatesThisFrame = 0;
  std::vector<bool> muteCalls;

  void Update() override {
    ++updates;
    // The callback gets the count of updates so far, starting at 1.
    if (onUpdate) onUpdate(updates);
  }
  void Draw() override { ++draws; }
  void MarkFrameSkipped() override { ++skipped; }
  int32_t Frame() const override { return updates < frameLimit ? updates : frameLimit; }
  int SpeedMode() const override { return speed; }
  bool SkipDraw() const override { return skipDraw; }
  void SetUpdatesThisFrame(int32_t n) override { updatesThisFrame = n; }
  bool PausesOnFocusLoss() const override { return pausesOnFocusLoss; }
  void RequestPause() override { ++pauseRequests; }
  void MuteMusic(bool mute) override { muteCalls.push_back(mute); }
  void RequestScreenshot() override { ++screenshots; }
  void ReleaseDeviceObjects() override { ++releases; }
  void RestoreDeviceObjects() override { ++restores; }
  app::WorldSummary Summary() const override { return {}; }
};

struct ShellOptions {
  uint32_t startMs = 1000;
  int desktopWidth = 1280, desktopHeight = 1024, desktopFormat = plat::fmt::kX8R8G8B8;
  app::ShellSettings fileSettings;  // what the configuration file holds
  std::unique_ptr<plat::MoviePlayer> movie;
};

class Shell {
 public:
  explicit Shell(ShellOptions o = {}) {
    auto clock = std::make_unique<plat::FakeClock>(o.startMs);
    // Time moves only when a test advances the clock, as Pass does.
    clock->SetSleepAdvances(false);
    clock_ = clock.get();
    auto window = std::make_unique<plat::NullWindow>(o.desktopWidth, o.desktopHeight, o.desktopFormat);
    window_ = window.get();
    platform_.clock = std::move(clock);
    platform_.window = std::move(window);
    platform_.movie = o.movie ? std::move(o.movie) : std::make_unique<plat::NullMovie>();
    app::TForm1Hooks hooks;
    // The lambda holds its own copy of fileSettings and copies only FullScreen, ColourMode and
    // ResolutionIndex.
    hooks.ReadDisplaySettings = [s = o.fileSettings](app::ShellSettings& out) {
      out.Cfg().FullScreen = s.Cfg().FullScreen;
      out.Cfg().ColourMode = s.Cfg().ColourMode;
      out.Cfg().ResolutionIndex = s.Cfg().ResolutionIndex;
    };
    // world_ is set only when the form calls this hook; Pass and world() dereference it.
    hooks.CreateWorld = [this](app::TForm1&) {
      auto w = std::make_unique<ScriptedWorld>();
      world_ = w.get();
      return w;
    };
    form_ = std::make_unique<app::TForm1>(platform_, settings_, std::move(hooks));
    // FormCreate runs in the constructor, so a Shell is ready for Pass as soon as it exists.
    form_->FormCreate();
  }

  // Advances the clock, runs one pass and returns the updates it ran (0 when it only slept).
  int Pass(uint32_t advanceMs) {
    clock_->Advance(advanceMs);
    const int before = world_->updates;
    form_->AppIdle();
    // The difference of the update counts; 0 when the pass ran no update.
    return world_->updates - before;
  }

  app::TForm1& form() { return *form_; }
  ScriptedWorld& world() { return *world_; }
  plat::FakeClock& clock() { return *clock_; }
  plat::NullWindow& window() { return *window_; }
  app::ShellSettings& settings() { return settings_; }
  plat::Platform& platform() { return platform_; }

 private:
  plat::Platform platform_;
  plat::FakeClock* clock_ = nullptr;
  plat::NullWindow* window_ = nullptr;
  ScriptedWorld* world_ = nullptr;
  app::ShellSettings settings_;
  std::unique_ptr<app::TForm1> form_;
};

}  // namespace apptest
