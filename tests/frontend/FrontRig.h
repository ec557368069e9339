/*
 * Each Rig builds a world whose keyboard, joystick, flow and display are the rig's own, so a test
 * scripts input through Keys and Joy and reads what the world did from C, DisplayCalls and
 * MusicVolumes. Start may be called again to build a fresh world on the same folder. Update counts
 * each step in C.Updates before advancing the world. The destructor drops the world before
 * deleting the folder.
 */
#pragma once
// A world for the front-end screens: a scripted keyboard and joystick, recording stand-ins for
// the game flow, music, sound and display, and a game folder of its own in a temporary
// directory (removed afterwards) for the configuration and replay files.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "flow/ScreensFixture.h"
#include "platform/input/Input.h"

namespace fronttest {

using plat::input::Key;

struct DisplayCall {
  int32_t Index;
  bool FullScreen;
  int32_t Colour;
};

class RecordingDisplay : public IDisplayModes {
 public:
  explicit RecordingDisplay(std::vector<DisplayCall>& calls) : calls_(calls) {}
  bool ChangeDisplayMode(int32_t index, bool fullScreen, int32_t colour) override {
    calls_.push_back({index, fullScreen, colour});
    // Each call is recorded, and the result simply echoes the requested full-screen flag.
    return fullScreen;
  }

 private:
  std::vector<DisplayCall>& calls_;
};

class VolumeMusic : public screentest::FakeMusic {
 public:
  VolumeMusic(screentest::Calls& c, std::vector<int32_t>& volumes) : FakeMusic(c), volumes_(volumes) {}
  void SetMusicVolume(int32_t v) override { volumes_.push_back(v); }

 private:
  std::vector<int32_t>& volumes_;
};

struct Rig {
  screentest::Calls C;
  plat::input::ScriptedKeyboard Keys;
  plat::input::ScriptedJoystick Joy;
  std::vector<DisplayCall> DisplayCalls;
  std::vector<int32_t> MusicVolumes;
  std::filesystem::path Dir;
  std::unique_ptr<TOBJList> World;

  explicit Rig(bool files = true) {
    // The process id plus this counter gives every Rig in a run its own folder; remove_all first
    // clears leftovers from an earlier run that reused the same name.
    static int serial = 0;
    if (files) {
      Dir = std::filesystem::temp_directory_path() /
            ("vl-front-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
      std::filesystem::remove_all(Dir);
      std::filesystem::create_directories(Dir);
    }
    Start();
  }
  ~Rig() {
    // The world goes first so it can write its files while the folder still exists.
    World.reset();
    ResetInputGlobals();
    if (!Dir.empty()) std::filesystem::remove_all(Dir);
  }

  // A new world on the same folder, as after a restart (the old one writes its files).
  void Start() {
    // The old world is destroyed before the new one is built, so its files are on disk for the new
    // world to read.
    World.reset();
    ResetInputGlobals();
    TWorldOptions o = TestWorldOptions();
    o.Keyboard = &Keys;
    o.Joystick = &Joy;
    o.GameDir = Dir.string();
    o.Services.Flow = std::make_unique<screentest::FakeFlow>(C);
    o.Services.Display = std::make_unique<RecordingDisplay>(DisplayCalls);
    World = std::make_unique<TOBJList>(std::move(o));
    // Music and sound are placed on the built world's services rather than passed through the
    // options.
    W().Services.Music = std::make_unique<VolumeMusic>(C, MusicVolumes);
    W().Services.Sound = std::make_unique<screentest::FakeSound>(C);
  }

  TOBJList& W() { return *World; }
  std::string ReplayDir() const { return (Dir / "Replay").string(); }

  void Update(int n = 1) {
    for (int i = 0; i < n; ++i) {
      ++C.Updates;
      World->Update();
    }
  }
  // Pressed for one update and released for the next, so screens that act only on new presses see
  // exactly one press.
  void Tap(Key k) {
    Keys.Set(k, true);
    Update();
    Keys.Set(k, false);
    Update();
  }
  void TapButton(int b) {
    Joy.State().buttons |= 1u << b;
    Update();
    Joy.State().buttons &= ~(1u << b);
    Update();
  }
  template <class T>
  T* Add(const char* name, const TObjArgs& args = {}) {
    return dynamic_cast<T*>(SpawnObject(*World, name, args));
  }
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (int32_t i = 0; i < World->Count(); ++i)
      if (World->Item(i)->Name == name && !World->Item(i)->Dead) ++n;
    return n;
  }
  std::vector<TTransition> Transitions() const {
    std::vector<TTransition> out;
    for (const auto& t : C.Transitions) out.push_back(t.Transition);
    return out;
  }
  std::vector<std::string> ReplayFiles() const {
    std::vector<std::string> out;
    if (!std::filesystem::is_directory(ReplayDir())) return out;
    // Names are sorted because directory order is unspecified; a missing Replay folder gives an
    // empty list.
    for (const auto& e : std::filesystem::directory_iterator(ReplayDir())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace fronttest
