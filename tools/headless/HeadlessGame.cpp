/*
 * Builds and drives the game for the headless runner. Start creates the graphics device, the game
 * app and its window, then runs the window's start-up. After that, World gives the world, Pass
 * runs one loop pass, and Destroy tears the window down once. StartStage and SkipOpenings act on
 * that world directly to begin a chosen stage and move past its openings.
 */
#include "HeadlessGame.h"

#include "gfx/WindowDevice.h"
#include "flow/GameFlow.h"
#include "frontend/DemoManager.h"
#include "stages/EpisodeOpening.h"
#include "app/GameWorldShell.h"
#include "input/ScriptedInput.h"
#include "platform/sys/Fs.h"
#include "platform/sys/GameFolders.h"
#include "world/World.h"

namespace headless {

HeadlessGame::HeadlessGame() : platform_(plat::CreateHeadless()) {}

HeadlessGame::~HeadlessGame() { Destroy(); }

bool HeadlessGame::Start(GameOptions options, std::string& error) {
  app::TGameAppOptions o;
  const bool sized = options.width > 0 && options.height > 0;
  // Without a requested mode the device is made at 640x480; Start fails when no device comes back
  // or the device did not load.
  o.Device = CreateHeadlessDevice(options.gl, sized ? options.width : 640, sized ? options.height : 480, &error);
  if (!o.Device || !o.Device->Loaded()) return false;
  o.GameDir.clear();
  // Beside the runner in a build or portable copy, under <prefix>/share when installed.
  o.DataDir = plat::FindDataFolder(plat::ExeDir(), "vesperlance", plat::SystemFolderProbe());
  o.Driver = std::move(options.driver);
  o.Sound = std::move(options.sound);
  o.OnWorld = std::move(options.onWorld);
  app_ = std::make_unique<app::TGameApp>(platform_, std::move(o));
  app::TForm1Hooks hooks = app_->Hooks();
  // The requested mode is written over whatever the configuration read gives, so the file cannot
  // change it. A size that is none of the four display modes keeps the default index, while the
  // device keeps the requested size.
  if (sized) {
    int32_t index = app::kDefaultResolutionIndex;
    for (int32_t i = 0; i < 4; ++i)
      if (app::kDisplayModes[i].width == options.width && app::kDisplayModes[i].height == options.height) index = i;
    hooks.ReadDisplaySettings = [read = hooks.ReadDisplaySettings, index](app::ShellSettings& s) {
      if (read)
        read(s);
      else
        app::ReadDisplaySettingsFromConfig(s);
      s.Cfg().ResolutionIndex = index;
    };
  }
  form_ = std::make_unique<app::TForm1>(platform_, settings_, std::move(hooks));
  form_->SetFrameRenderer(app_->MakeRenderer());
  form_->SetVerifyOnly(options.verifyOnly);
  form_->FormCreate();
  return true;
}

TOBJList* HeadlessGame::World() {
  if (!app_ || !app_->GameWorld()) return nullptr;
  return &app_->GameWorld()->World();
}

void HeadlessGame::Pass() {
  form_->PumpEvents();
  form_->AppIdle();
}

void HeadlessGame::Destroy() {
  // Also returns when Start never made the window, so the destructor can call it after a failed
  // Start.
  if (destroyed_ || !form_) return;
  destroyed_ = true;
  form_->FormDestroy();
}

void StartStage(TOBJList& world, int difficulty, int stage, bool shipVariant, bool practice) {
  if (difficulty >= 0) world.Difficulty = difficulty;
  world.ShipVariant = shipVariant;
  world.Practice = practice;
  world.StageChoice = static_cast<uint8_t>(stage);
  gameflow::SetDifficultyValues(world);  // a game's start values, also on a later episode
  world.KillAll();
  world.Services.Flow->BeginLoading(world, static_cast<uint8_t>(stage), gameflow::kLoadStartStage);
}

void SkipOpenings(TOBJList& world) {
  // Count() is read on every round, so an object added during the loop is reached in the same
  // call.
  for (int32_t i = 0; i < world.Count(); ++i) {  // a skipped sprite demo adds the opening after it
    TOBJ* o = world.Item(i);
    if (o->Dead) continue;
    if (auto* demo = dynamic_cast<TDemoManager*>(o); demo && demo->DemoKind == 0) demo->Kill();
    if (auto* opening = dynamic_cast<TEpisodeOpening*>(o); opening && !opening->Ended() && opening->FrameCount < opening->EndAt)
      opening->Skip();
  }
}

}  // namespace headless
