#include "app/GameApp.h"

#include <unistd.h>

#include "app/DeviceRenderer.h"
#include "app/SoundServices.h"
#include "app/EmptyWorld.h"
#include "gfx/GraphicsDevice.h"
#include "platform/sys/Log.h"

namespace app {

namespace {

// The main window's display, as the game's configuration screen changes it.
class TFormDisplay final : public IDisplayModes {
 public:
  explicit TFormDisplay(TForm1& form) : form_(form) {}
  bool ChangeDisplayMode(int32_t index, bool fullScreen, int32_t colour) override {
    return form_.SwitchDisplayMode(index, fullScreen, colour);
  }

 private:
  TForm1& form_;
};

}  // namespace

TGameApp::TGameApp(plat::Platform& platform, TGameAppOptions options)
    : platform_(platform), options_(std::move(options)) {}

TGameApp::~TGameApp() = default;

TForm1Hooks TGameApp::Hooks() {
  TForm1Hooks h;
  h.CreateWorld = [this](TForm1& form) { return CreateWorld(form); };
  if (!options_.DataDir.empty()) {
    h.EnterDataFolder = [this] {
      if (::chdir(options_.DataDir.c_str()) != 0) plat::LogLine("cannot enter the data folder " + options_.DataDir);
    };
  }
  if (!options_.GameDir.empty())
    h.ReadDisplaySettings = [this](ShellSettings& s) { ReadDisplaySettingsFromConfig(s, options_.GameDir); };
  h.InitSoundFormat = [this] {
    if (options_.Sound) options_.Sound->SetPrimaryFormat(44100, 16, true);
  };
  return h;
}

std::unique_ptr<IFrameRenderer> TGameApp::MakeRenderer() { return std::make_unique<TDeviceRenderer>(*options_.Device); }

// The bank and player are handed to the world, which owns them from then on; they read the
// volumes from the settings in force each time they play.
void TGameApp::AddSound(TGameWorldOptions& o, ShellSettings& settings) {
  if (!options_.Sound) return;
  TSettings file;
  if (!options_.GameDir.empty()) ReadConfig(file, options_.GameDir, [] { return std::string(); });
  ShellSettings* s = &settings;
  if (file.SoundOn) o.Sound = MakeSoundBank(*options_.Sound, [s] { return s->Cfg().SeVolume; });
  if (file.MusicOn) {
    std::unique_ptr<TMusicService> music = MakeMusic(*options_.Sound, [s] { return s->Cfg().BgmVolume; });
    if (music) {
      music->LoadTitleTrack(file.TitleTrack);
      music_ = music.get();
      o.Music = std::move(music);
    }
  }
}

std::unique_ptr<IShellWorld> TGameApp::CreateWorld(TForm1& form) {
  ShellSettings& settings = form.Settings();
  world_ = nullptr;
  music_ = nullptr;
  if (options_.Scene) return options_.Scene(*options_.Device, settings.Cfg().ExEffects);

  TGameWorldOptions o;
  o.Device = options_.Device.get();
  o.GameDir = options_.GameDir;
  o.DataDir = options_.DataDir;
  o.Driver = std::move(options_.Driver);
  AddSound(o, settings);
  std::unique_ptr<TGameWorldShell> shell = CreateGameWorld(platform_, std::move(o));
  if (!shell) {
    plat::LogLine("the world needs a scripted keyboard for its player; running without a world");
    music_ = nullptr;
    return std::make_unique<EmptyWorld>();
  }
  TOBJList& world = shell->World();
  for (const std::string& e : world.LoadErrors) plat::LogLine(e);
  world.Services.Display = std::make_unique<TFormDisplay>(form);
  settings.Bind(&world.Settings);
  settings.ExEffectsActive = world.ExEffectsActive;
  world_ = shell.get();
  try {
    // The title's music, until the title screen starts it itself.
    if (music_ && world.Settings.MusicOn) {
      music_->Player().LoadTrack(3, 3);
      music_->Player().FadeInTrack(3, 2.0f, 1.0f);
    }
    if (options_.OnWorld) options_.OnWorld(*shell);
  } catch (...) {
    // The world is freed on the way out: nothing may keep pointing into it.
    settings.Bind(nullptr);
    world_ = nullptr;
    music_ = nullptr;
    throw;
  }
  return shell;
}

}  // namespace app
