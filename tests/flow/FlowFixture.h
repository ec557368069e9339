#pragma once
// A world with the game flow installed, a scripted keyboard, no files and no title, plus
// stand-ins for the in-game screens that act as the game's own do where a test relies on them
// (the game's classes replace them when they exist).
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "SandboxFlow.h"
#include "input/Inputs.h"
#include "platform/input/Input.h"
#include "flow/GameFlow.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace flowtest {

using namespace gameflow;

// The object is of the class `name` (by its name field or by its type).
inline bool IsClass(const TOBJ& o, std::string_view name) {
  if (o.Name == name) return true;
  const std::string mangled = typeid(o).name();
  const std::string tail = std::to_string(name.size()) + std::string(name);
  const size_t at = mangled.rfind(tail);
  if (at == std::string::npos) return false;
  const size_t end = at + tail.size();
  return end == mangled.size() || mangled[end] == 'E';
}

inline int CountLive(const TOBJList& w, std::string_view name) {
  int n = 0;
  for (int32_t i = 0; i < w.Count(); ++i)
    if (!w.Item(i)->Dead && IsClass(*w.Item(i), name)) ++n;
  return n;
}

inline int CountDead(const TOBJList& w) {
  int n = 0;
  for (int32_t i = 0; i < w.Count(); ++i) n += w.Item(i)->Dead ? 1 : 0;
  return n;
}

struct FlowWorld {
  plat::input::ScriptedKeyboard Keys;
  std::unique_ptr<TOBJList> World;

  explicit FlowWorld(bool startTitle = false, std::string gameDir = {}) {
    ResetInputGlobals();
    TWorldOptions o = TestWorldOptions();
    o.Keyboard = &Keys;
    o.StartTitle = startTitle;
    o.GameDir = std::move(gameDir);
    o.Services.Flow = CreateGameFlow();
    World = std::make_unique<TOBJList>(std::move(o));
  }
  TOBJList& W() { return *World; }

  void Run(int updates) {
    for (int i = 0; i < updates; ++i) W().Update();
  }
  // Updates until `done` holds (true) or `limit` updates have run (false); the shot key is
  // pressed on every other update when `press` is set.
  template <class Done>
  bool RunUntil(Done done, int limit, bool press = false) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Keys.Set(plat::input::Key::Z, press && (i % 2 == 0));
      W().Update();
    }
    Keys.Set(plat::input::Key::Z, false);
    return done();
  }
  // One key held for an update, then released for one.
  void Tap(plat::input::Key k) {
    Keys.Set(k, true);
    W().Update();
    Keys.Set(k, false);
    W().Update();
  }
  // From the title, by the keys: the menu, "Game Start" (a name is entered first, so no
  // network question), the tutorial ended, normal, the ship (blade with `blade`) and the
  // Sequence game. True once episode 1 is loading.
  bool StartSequenceFromTitle(bool blade) {
    using plat::input::Key;
    for (int i = 0; i < 8; ++i) W().Settings.PlayerName[i] = i;
    Tap(Key::Z);   // the menu
    Tap(Key::Z);   // "Game Start": the tutorial
    Tap(Key::Z);   // its end: the difficulty select
    Run(32);       // its input opens
    Tap(Key::Z);   // normal
    if (blade) Tap(Key::Right);
    Tap(Key::Z);   // the Sequence game
    return RunUntil([&] { return W().StageIndex == 0; }, 200);
  }
  // A stage of the current mode set up and started as the flow does after loading it.
  void EnterStage(uint8_t stage) {
    W().StageIndex = stage;
    StageReset(W());
    StageStart(W());
  }
};

}  // namespace flowtest
