#include "app/MainWindow.h"

#include <cmath>

#include "app/EmptyWorld.h"
#include "archive/DataArchive.h"
#include "gfx/scene/SXMesh.h"
#include "world/Background3D.h"
#include "platform/sys/Dialog.h"
#include "platform/sys/Fs.h"
#include "platform/sys/Log.h"
#include "objects/GameMath.h"

namespace app {

const char* GameTitle();

TForm1::TForm1(plat::Platform& platform, ShellSettings& settings, TForm1Hooks hooks)
    : platform_(platform),
      settings_(settings),
      hooks_(std::move(hooks)),
      renderer_(std::make_unique<ClearRenderer>(*platform.window)) {
  if (!hooks_.FillAngleTables) hooks_.FillAngleTables = InitAngleTables;
  if (!hooks_.ReadDisplaySettings) hooks_.ReadDisplaySettings = [](ShellSettings& s) { ReadDisplaySettingsFromConfig(s); };
  if (!hooks_.CreateWorld) hooks_.CreateWorld = [](TForm1&) { return std::make_unique<EmptyWorld>(); };
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::SetFrameRenderer(std::unique_ptr<IFrameRenderer> renderer) { renderer_ = std::move(renderer); }

void TForm1::FormCreate() {
  // All data paths are relative to the data folder.
  if (hooks_.EnterDataFolder)
    hooks_.EnterDataFolder();
  else
    plat::SetCwdToExeDir();
  // Numbers are formatted with "." because the C locale is never changed.
  // There is no desktop composition to switch off here.
  platform_.movie->SetVisible(false);
  if (hooks_.FillAngleTables) hooks_.FillAngleTables();
  if (hooks_.SeedGeneralRandom) hooks_.SeedGeneralRandom(platform_.clock->EntropySeed());

  framesRun_ = 0;
  drawnFrames_ = 0;
  lastFpsTime_ = 0;
  settings_.Cfg().MusicOn = settings_.Cfg().SoundOn = true;
  settings_.Cfg().FullScreen = settings_.Cfg().ExEffects = settings_.ExEffectsActive = true;
  settings_.Cfg().ColourMode = 1;
  settings_.Cfg().ResolutionIndex = kDefaultResolutionIndex;
  active_ = true;
  lastTime_ = 0;
  prevSkip_ = 1;
  prevElapsed_ = 0;
  moviePlaying_ = false;
  periodIndex_ = 0;

  hooks_.ReadDisplaySettings(settings_);
  if (settings_.Cfg().ResolutionIndex < 0 || settings_.Cfg().ResolutionIndex > 3) settings_.Cfg().ResolutionIndex = kDefaultResolutionIndex;

  if (!(settings_.Cfg().FullScreen && EnterFullScreen(settings_.Cfg().ResolutionIndex, settings_.Cfg().ColourMode))) {
    settings_.Cfg().FullScreen = false;
    if (DesktopFormatUsable()) EnterWindowMode(settings_.Cfg().ResolutionIndex);
    platform_.movie->SetVisible(false);
  }

  world_ = hooks_.CreateWorld(*this);
  if (hooks_.LoadScripts) hooks_.LoadScripts(*world_);
  idleInstalled_ = true;
  if (hooks_.InitSoundFormat) hooks_.InitSoundFormat();
}

bool TForm1::DesktopFormatUsable() {
  const int f = platform_.window->DesktopFormat();
  if (f == plat::fmt::kX1R5G5B5 || f == plat::fmt::kR5G6B5 || f == plat::fmt::kX8R8G8B8 || f == plat::fmt::kA8R8G8B8) {
    return true;
  }
  plat::ShowMessage("", kColourDepthMessage);
  Terminate();
  return false;
}

bool TForm1::EnterFullScreen(int32_t index, int32_t colour) {
  const DisplayMode m = ModeFor(index);
  if (!platform_.window->SetFullScreen(m.width, m.height)) return false;
  renderer_->ModeChanged(m.width, m.height, true, colour == 0 ? plat::fmt::kR5G6B5 : plat::fmt::kX8R8G8B8);
  platform_.window->ShowCursor(false);
  settings_.DisplayLost = false;
  return true;
}

// A window never opens larger than the display takes: a smaller mode is used instead, and
// the configured index is kept for full screen and the next start.
void TForm1::EnterWindowMode(int32_t index) {
  int maxW = 0, maxH = 0;
  platform_.window->LargestWindowSize(maxW, maxH);
  const DisplayMode m = WindowModeFor(index, maxW, maxH);
  platform_.window->SetWindowMode(m.width, m.height);
  renderer_->ModeChanged(m.width, m.height, false, platform_.window->DesktopFormat());
}

uint32_t TForm1::NextPeriod() {
  uint32_t p = kPeriods[periodIndex_];
  periodIndex_ = (periodIndex_ + 1) % 3;
  if (world_->SpeedMode() == IShellWorld::kSpeedSlow) p *= 2;
  return p;
}

void TForm1::TrackFocus() {
  const bool appActive = platform_.window->IsActive();
  if (!appActive && active_) {
    settings_.DisplayLost = true;
    if (world_->PausesOnFocusLoss()) world_->RequestPause();
    if (settings_.Cfg().MusicOn) world_->MuteMusic(true);
    active_ = false;
  } else if (appActive && !active_) {
    if (settings_.Cfg().MusicOn) world_->MuteMusic(false);
    active_ = true;
  }
}

// The time of the last two batches against the period, less what the last batch already ran,
// so a single late frame is caught up once rather than twice.
int32_t TForm1::UpdateCount(uint32_t elapsed, uint32_t period) const {
  int32_t n = 1;
  if (lastTime_ != 0 && framesRun_ > 10 && world_->Frame() > 10) {
    const long double batches =
        static_cast<long double>(static_cast<int64_t>(elapsed) + prevElapsed_) / static_cast<long double>(period);
    const long long rounded = std::llround(batches);  // halves away from zero
    const long long want = rounded - prevSkip_;
    n = want < 1 ? 1 : (want > kMaxCatchUpUpdates ? kMaxCatchUpUpdates : static_cast<int32_t>(want));
  }
  if (world_->SpeedMode() == IShellWorld::kSpeedFast) n *= 2;
  return n;
}

void TForm1::RunBatch(int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    try {
      ++updatesRun_;
      world_->Update();
      if (world_->QuitRequested()) {
        Terminate();
        return;
      }
      if (i + 1 < n) {
        world_->MarkFrameSkipped();
        // Watching a replay, an update inside the batch that the recording followed with a
        // drawn frame gets what a drawn frame does to the world (the picture is not drawn), so
        // the replay sees the frames the recording saw however this machine's frames fall.
        if (world_->PlayedDrawnFrame()) world_->DrawBookkeeping();
      }
    } catch (const std::exception& e) {
      EndOnUpdateError(&e);
    } catch (...) {  // anything else ends the run the same way, so the files are still written
      EndOnUpdateError(nullptr);
    }
  }
}

void TForm1::EndOnUpdateError(const std::exception* e) {
  Terminate();
  failed_ = true;
  if (const auto* data = dynamic_cast<const EDataFileError*>(e)) {
    plat::ShowError(GameTitle(), data->what());
    return;
  }
  // A mesh or a 3D map that cannot be read ends the game the same way: the player is told
  // which file it was and what to do, not only the log.
  if (dynamic_cast<const ESXError*>(e) || dynamic_cast<const EMapError*>(e)) {
    plat::ShowError(GameTitle(), std::string(e->what()) +
                                     ". The game's data is damaged or incomplete: reinstall the game (or rebuild its"
                                     " data with `make build`) and start it again.");
    return;
  }
  plat::LogLine(std::string("update failed: ") + (e ? e->what() : "unknown error"));
}

void TForm1::AppIdle() {
  if (!world_) return;
  const uint32_t period = NextPeriod();
  TrackFocus();

  try {
    switch (renderer_->TestCooperativeLevel()) {
      case IFrameRenderer::DeviceState::NeedsReset:
        world_->ReleaseDeviceObjects();
        renderer_->ResetDevice();
        world_->RestoreDeviceObjects();
        return;
      case IFrameRenderer::DeviceState::Lost: return;
      case IFrameRenderer::DeviceState::Ready: break;
    }
  } catch (const std::exception& e) {
    plat::LogLine(std::string("device reset failed: ") + e.what());
    Terminate();
    return;
  } catch (...) {
    plat::LogLine("device reset failed: unknown error");
    Terminate();
    return;
  }

  const uint32_t now = platform_.clock->NowMs();
  const uint32_t elapsed = now - lastTime_;
  if (period > elapsed) {
    platform_.clock->SleepMs(verifyOnly_ ? period - elapsed : 1);
  } else {
    const int32_t n = UpdateCount(elapsed, period);
    lastBatchPeriod_ = period;
    world_->SetUpdatesThisFrame(n);
    prevElapsed_ = static_cast<int32_t>(now - lastTime_);
    lastTime_ = now;
    RunBatch(n);
    if (!world_->SkipDraw()) {
      if (verifyOnly_) world_->DrawBookkeeping();
      else if (!moviePlaying_) DrawWorld();
      ++drawnFrames_;
    }
    ++framesRun_;
    prevSkip_ = n;
  }

  if (now - lastFpsTime_ >= 1000) {
    lastFpsTime_ = now;
    settings_.Fps = drawnFrames_;
    if (world_) world_->SetFps(settings_.Fps);
    drawnFrames_ = 0;
  }
}

// A device error while drawing (the device layer halts on errors) ends the program like an
// error inside an update.
void TForm1::DrawWorld() {
  try {
    renderer_->DrawFrame(*world_);
  } catch (const std::exception& e) {
    plat::LogLine(std::string("drawing failed: ") + e.what());
    Terminate();
  } catch (...) {
    plat::LogLine("drawing failed: unknown error");
    Terminate();
  }
}

void TForm1::FormKeyDown(plat::WindowKey key) {
  switch (key) {
    case plat::WindowKey::Escape: Terminate(); break;
    case plat::WindowKey::B: settings_.Cfg().BackgroundLayer = !settings_.Cfg().BackgroundLayer; break;
    case plat::WindowKey::F: settings_.Cfg().Smoothing = !settings_.Cfg().Smoothing; break;
    case plat::WindowKey::P:
      if (world_) world_->RequestScreenshot();
      break;
    case plat::WindowKey::AltEnter: ToggleFullScreen(); break;
  }
}

// Alt+Enter: window to full screen and back at the configured resolution and colours; the
// setting is kept in the configuration like any other change of display mode.
void TForm1::ToggleFullScreen() {
  if (!world_) return;
  TSettings& c = settings_.Cfg();
  ChangeDisplayMode(c.ResolutionIndex, !c.FullScreen, c.ColourMode);
  c.FullScreen = platform_.window->IsFullScreen();
}

bool TForm1::SwitchDisplayMode(int32_t index, bool wantFullScreen, int32_t colour) {
  ChangeDisplayMode(index, wantFullScreen, colour);
  return platform_.window->IsFullScreen();
}

void TForm1::FormResize() {
  if (world_ && platform_.window->IsFullScreen() && settings_.DisplayLost) {
    world_->ReleaseDeviceObjects();
    EnterFullScreen(settings_.Cfg().ResolutionIndex, settings_.Cfg().ColourMode);
    settings_.DisplayLost = false;
    world_->RestoreDeviceObjects();
  }
  platform_.movie->SetVisible(false);
}

void TForm1::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  settings_.DisplayLost = false;
  if (hooks_.DestroyScripts) hooks_.DestroyScripts();
  settings_.Bind(nullptr);  // the world's settings go with it
  world_.reset();
  idleInstalled_ = false;
}

void TForm1::ChangeDisplayMode(int32_t index, bool wantFullScreen, int32_t colour) {
  if (index < 0 || index > 3 || !world_) return;
  const DisplayMode m = ModeFor(index);
  if (wantFullScreen && platform_.window->IsModeSupported(m.width, m.height)) {
    if (settings_.Cfg().FullScreen != wantFullScreen || settings_.Cfg().ColourMode != colour || settings_.Cfg().ResolutionIndex != index) {
      world_->ReleaseDeviceObjects();
      EnterFullScreen(index, colour);
      world_->RestoreDeviceObjects();
    }
    return;
  }
  if (settings_.Cfg().FullScreen != wantFullScreen || settings_.Cfg().ResolutionIndex != index) {
    if (!DesktopFormatUsable()) return;
    world_->ReleaseDeviceObjects();
    EnterWindowMode(index);
    world_->RestoreDeviceObjects();
    platform_.window->ShowCursor(true);
  }
}

void TForm1::LoadMovie(int which) {
  if (which != 0) return;
  if (!platform_.movie->Load(kMoviePath)) throw EMovieError(std::string("cannot play ") + kMoviePath);
}

void TForm1::PlayMovie() {
  moviePlaying_ = true;
  platform_.movie->Play(true, platform_.window->IsFullScreen());
  platform_.movie->SetVisible(true);
}

void TForm1::StopMovie() { platform_.movie->Stop(); }

void TForm1::MoviePlayer1PlayStateChange(int newState) {
  if (newState == plat::MoviePlayer::kStateStopped || newState == plat::MoviePlayer::kStateEnded) {
    platform_.movie->SetVisible(false);
    moviePlaying_ = false;
  }
}

void TForm1::PumpEvents() {
  plat::WindowEvent ev;
  while (platform_.window->PollEvent(ev)) {
    switch (ev.type) {
      case plat::WindowEvent::Type::Quit: Terminate(); break;
      case plat::WindowEvent::Type::Key: FormKeyDown(ev.key); break;
      case plat::WindowEvent::Type::Resized: FormResize(); break;
      case plat::WindowEvent::Type::FocusGained:
      case plat::WindowEvent::Type::FocusLost: break;  // read once per pass in AppIdle
    }
  }
  const int state = platform_.movie->PollState();
  if (state != lastMovieState_) {
    lastMovieState_ = state;
    MoviePlayer1PlayStateChange(state);
  }
}

void TForm1::Run() {
  while (!terminated_ && idleInstalled_) {
    PumpEvents();
    if (!terminated_) AppIdle();
  }
  FormDestroy();
}

}  // namespace app
