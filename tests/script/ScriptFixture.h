#pragma once
// A world without files or title whose script manager records the objects it would create
// (class name and arguments) instead of creating them, with recording sound, scene and bloom
// services, and owner objects for the owner commands.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "SandboxFlow.h"
#include "gfx/Sprite.h"
#include "script/ScriptManager.h"
#include "script/ScriptOwners.h"
#include "objects/ObjectFactory.h"
#include "world/World.h"

namespace scripttest {

struct TSpawned {
  std::string Name;
  std::vector<TObjArg> Args;
  // The arguments, read as the created class would read them.
  TObjArgs A() const {
    TObjArgs a;
    a.Items = Args;
    return a;
  }
  // The argument types in order: 'i' integer, 's' single, 'b' flag, 't' text.
  std::string Types() const {
    std::string t;
    for (const TObjArg& a : Args) t += "isbt"[static_cast<int>(a.type)];
    return t;
  }
};

struct TRecord {
  std::vector<std::array<int32_t, 3>> Sounds;
  std::vector<float> ClipNear;
  std::vector<std::array<float, 3>> CameraPositions;
  std::vector<std::array<int32_t, 3>> CameraAngles;
  std::vector<std::array<int32_t, 5>> Blooms;
};

class TRecSound : public ISoundBank {
 public:
  explicit TRecSound(TRecord& r) : r_(r) {}
  void PlaySE(int32_t i, int32_t c, int32_t v) override { r_.Sounds.push_back({i, c, v}); }

 private:
  TRecord& r_;
};

class TRecScene : public ISceneManager {
 public:
  explicit TRecScene(TRecord& r) : r_(r) {}
  void SetClipNear(float n) override { r_.ClipNear.push_back(n); }
  void SetCameraPosition(float x, float y, float z) override { r_.CameraPositions.push_back({x, y, z}); }
  void SetCameraAngles(int32_t x, int32_t y, int32_t z) override { r_.CameraAngles.push_back({x, y, z}); }

 private:
  TRecord& r_;
};

// The stage's bloom object, recording what reaches it.
class TRecBloom : public TOBJ, public IBloom {
 public:
  TRecBloom(TWorldBase& W, TRecord& r) : TOBJ(W), r_(r) {}
  void SetBloom(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) override { r_.Blooms.push_back({a, b, c, d, e}); }

 private:
  TRecord& r_;
};

// An owner that only counts its frames (a plain object, not one of the owner kinds).
class TPlainOwner : public TOBJ {
 public:
  explicit TPlainOwner(TWorldBase& W) : TOBJ(W) {}
};

class TTutorialOwner : public TOBJ, public IScriptTutorialOwner {
 public:
  explicit TTutorialOwner(TWorldBase& W) : TOBJ(W) {}
  void TutorialInput(const TReplayRecord& r) override { Inputs.push_back(r); }
  void DismissAll(int32_t dx, int32_t dy) override { Calls.push_back("dismiss " + std::to_string(dx) + "," + std::to_string(dy)); }
  void AddItem(const TScriptCursorItem& item) override {
    Items.push_back(item);
    Calls.push_back("add " + item.Text);
  }
  std::vector<TReplayRecord> Inputs;
  std::vector<TScriptCursorItem> Items;
  std::vector<std::string> Calls;
};

class TNightVisionOwner : public TOBJ, public IScriptNightVisionOwner {
 public:
  explicit TNightVisionOwner(TWorldBase& W) : TOBJ(W) {}
  void ShowGrid(bool on) override { Calls.push_back(on ? "grid on" : "grid off"); }
  void StartWhite() override { Calls.push_back("white"); }
  std::vector<std::string> Calls;
};

class TDemoOwner : public TOBJ, public IScriptSpriteOwner {
 public:
  explicit TDemoOwner(TWorldBase& W) : TOBJ(W) {}
  std::vector<std::unique_ptr<TSpriteEX>>& DemoSprites() override { return Sprites; }
  TDGTexture* DemoTexture(int32_t i) override {
    return i >= 0 && static_cast<size_t>(i) < Textures.size() ? Textures[static_cast<size_t>(i)] : nullptr;
  }
  std::vector<std::unique_ptr<TSpriteEX>> Sprites;
  std::vector<TDGTexture*> Textures;
};

class ScriptWorld : public ::testing::Test {
 protected:
  ScriptWorld() {
    TWorldOptions o = TestWorldOptions();
    o.Services.Sound = std::make_unique<TRecSound>(rec);
    o.Services.Scene = std::make_unique<TRecScene>(rec);
    world = std::make_unique<TOBJList>(std::move(o));
    world->BloomObject = world->Spawn<TRecBloom>(rec)->Handle();
    scripts = std::make_unique<TScriptManager>([this](TOBJList&, std::string_view name, const TObjArgs& args) {
      spawned.push_back({std::string(name), args.Items});
      return static_cast<TOBJ*>(nullptr);
    });
  }

  // Compiles `text` as script `index` (stage 2's script by default); the test fails on an error.
  void Compile(const std::string& text, int32_t index = kScriptStage2) {
    std::string error;
    ASSERT_TRUE(scripts->CompileScript(index, text, &error)) << error;
  }
  void Run(TOBJ* owner = nullptr, int32_t index = kScriptStage2) { scripts->RunScript(*world, index, owner); }
  std::vector<std::string> SpawnedNames() const {
    std::vector<std::string> names;
    for (const TSpawned& s : spawned) names.push_back(s.Name);
    return names;
  }
  std::vector<int32_t> ResolvedTimes(int32_t index = kScriptStage2) const {
    std::vector<int32_t> t;
    for (const TCommandSet& c : scripts->Engine(index)->Commands()) t.push_back(c.Data.Time);
    return t;
  }

  TRecord rec;
  std::vector<TSpawned> spawned;
  std::unique_ptr<TOBJList> world;
  std::unique_ptr<TScriptManager> scripts;
};

}  // namespace scripttest
