#pragma once
// A benchmark's game world: on the null or the OpenGL device, in a scratch folder holding a
// copy of the shared textures, with every object removed and the world in play.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameWorldShell.h"
#include "gfx/GraphicsDevice.h"
#include "gfx/WindowDevice.h"
#include "platform/Platform.h"
#include "world/World.h"

namespace benchworld {

namespace fs = std::filesystem;

// The game world on a device, in a scratch folder holding a copy of the shared textures.
struct Stage {
  std::unique_ptr<TDGCarad> Device;
  fs::path Dir;
  plat::Platform Platform = plat::CreateHeadless();
  std::unique_ptr<TGameWorldShell> Shell;
  std::string Error;

  Stage(bool Gl, const std::string& Tag) {
    const fs::path ich = fs::path(VL_GAME_DIR) / "Data" / "Ich.BIN";
    if (!fs::exists(ich)) {
      Error = "no built data at " + ich.string();
      return;
    }
    Device = CreateHeadlessDevice(Gl, 640, 480, &Error);
    if (!Device || !Device->Loaded()) {
      Error = "no device: " + Error;
      return;
    }
    Dir = fs::temp_directory_path() / ("vl_bench_" + Tag + "_" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir / "Data");
    fs::copy_file(ich, Dir / "Data" / "Ich.BIN");
    TGameWorldOptions o;
    o.Device = Device.get();
    o.GameDir = Dir.string();
    o.Flow = std::make_unique<IGameFlow>();
    Shell = CreateGameWorld(Platform, std::move(o));
    if (!Shell) {
      Error = "no world";
      return;
    }
    Shell->Update();
    TOBJList& w = Shell->World();
    w.KillAll();
    w.RemoveDead();
    w.State = TPlayState::Playing;
  }
  ~Stage() {
    Shell.reset();
    std::error_code ec;
    if (!Dir.empty()) fs::remove_all(Dir, ec);
  }
  TOBJList& W() { return Shell->World(); }
};

}  // namespace benchworld
