/*
 * Builds a test world whose sprite, scene, object and flow services write what they receive into
 * one shared Recorded instance, and supplies a small test object to put in it. Fixture creates
 * that instance and the scripted keyboard first, hands references to them to the four recorders,
 * and then moves the options into the world, which owns the recorders from then on. RecObjects
 * forwards glyphs and layer markers to the base class, so those objects still enter the world,
 * while lock markers and transitions are only logged. Thing copies its joint's pivot back into X
 * and Y on every move, so tests read positions directly.
 */
#pragma once
// A world on recording managers and a scripted keyboard, with no files and no title, and
// test objects made of square hit joints.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SandboxFlow.h"
#include "platform/input/Input.h"
#include "platform/sys/Fs.h"
#include "world/World.h"

namespace worldtest {

// All four recorders append to the same instance; nothing clears these fields, so tests that check
// one update's output clear them first.
struct Recorded {
  std::vector<std::pair<int32_t, int32_t>> Offsets;  // sprite layer offsets, in call order
  std::vector<int32_t> CameraTurns;                  // x of each camera turn
  int Submitted = 0;
  std::vector<std::string> Screenshots;
  struct Glyph {
    // Filled in AddGlyph's argument order, so Offset holds the ax argument and AnchorY holds ay.
    int32_t Glyph, Style, X, Y, Offset, AnchorY;
  };
  std::vector<Glyph> Glyphs;
  std::vector<int32_t> LockMarkers;
  std::vector<uint16_t> LayerMarkers;
  std::vector<TTransition> Transitions;
};

class RecSprites : public ISpriteManager {
 public:
  explicit RecSprites(Recorded& r) : r_(r) {}
  void SetOffset(int32_t x, int32_t y) override { r_.Offsets.emplace_back(x, y); }
  void Submit(TSpriteEX&) override { ++r_.Submitted; }
  bool SaveScreenshot(const std::string& path) override {
    r_.Screenshots.push_back(path);
    // Writes a two-byte file so that the recorded path also exists on disk; the result is whatever
    // the file write returns.
    return plat::WriteFileAtomic(path, "BM", 2);
  }

 private:
  Recorded& r_;
};

class RecScene : public ISceneManager {
 public:
  explicit RecScene(Recorded& r) : r_(r) {}
  void RotateCamera(int32_t x, int32_t, int32_t) override { r_.CameraTurns.push_back(x); }

 private:
  Recorded& r_;
};

class RecObjects : public IWorldObjects {
 public:
  explicit RecObjects(Recorded& r) : r_(r) {}
  void AddGlyph(TOBJList& w, int32_t g, int32_t s, int32_t x, int32_t y, int32_t ax, int32_t ay) override {
    r_.Glyphs.push_back({g, s, x, y, ax, ay});
    // Calls the base after recording so the glyph is still added to the world list.
    IWorldObjects::AddGlyph(w, g, s, x, y, ax, ay);
  }
  void AddLayerMarker(TOBJList& w, uint16_t p) override {
    r_.LayerMarkers.push_back(p);
    IWorldObjects::AddLayerMarker(w, p);
  }
  // Only recorded: the base is not called, so no lock marker object enters the world.
  void AddLockMarker(TOBJList&, int32_t slot) override { r_.LockMarkers.push_back(slot); }

 private:
  Recorded& r_;
};

// Records transitions instead of performing them.
class RecFlow : public IGameFlow {
 public:
  explicit RecFlow(Recorded& r) : r_(r) {}
  void BeginLoading(TOBJList&, uint8_t, uint8_t) override {}
  void PerformTransition(TOBJList& w) override {
    r_.Transitions.push_back(w.Transition);
    w.Transition = TTransition::None;
  }

 private:
  Recorded& r_;
};

// Rec and Keys are declared before World, so they are built before the world and destroyed after
// it, outliving the recorders and the keyboard pointer that refer to them.
struct Fixture {
  Recorded Rec;
  plat::input::ScriptedKeyboard Keys;
  std::unique_ptr<TOBJList> World;

  explicit Fixture(std::string gameDir = {}) {
    TWorldOptions o = TestWorldOptions();
    o.Keyboard = &Keys;
    o.StartTitle = false;
    o.GameDir = std::move(gameDir);
    o.Services.Sprites = std::make_unique<RecSprites>(Rec);
    o.Services.Scene = std::make_unique<RecScene>(Rec);
    o.Services.Objects = std::make_unique<RecObjects>(Rec);
    o.Services.Flow = std::make_unique<RecFlow>(Rec);
    World = std::make_unique<TOBJList>(std::move(o));
  }
  TOBJList& W() { return *World; }
};

// A test object: square hit joints at the given corners; logs its hits as "me>other".
class Thing : public TOBJ {
 public:
  // The hit area runs from (0, 0) to (size, size) in the sprite's own coordinates; with the
  // default size of 10, objects placed a few pixels apart overlap.
  Thing(TWorldBase& w, ObjKind kind, int32_t x, int32_t y, std::string tag = {}, int32_t size = 10)
      : TOBJ(w) {
    Kind = kind;
    Name = std::move(tag);
    X = x;
    Y = y;
    AddJoint(0, x, y, size, size, 100, 1);
    const float f = static_cast<float>(size);
    TSpriteEX& s = Joints[0]->Sprite();
    s.AddHitArea({0, 0}, {f, 0}, {f, f}, {0, f}, 1);
    s.HitEnabled = true;
  }
  void Move() override {
    TOBJ::Move();
    X = RoundNearest(Joints[0]->Sprite().PivotX);
    Y = RoundNearest(Joints[0]->Sprite().PivotY);
    // The hook runs after X and Y are refreshed. A joint moved inside it shows in X only after the
    // next move.
    if (OnMove) OnMove(*this);
  }
  void Hit(TOBJ& other) override {
    if (Log) Log->push_back(Name + ">" + other.Name);
    // Kills on the first hit. The collision tests use this to end an outer object's row.
    if (DieOnHit) Kill();
  }
  int32_t Draw() override {
    ++Draws;
    return TOBJ::Draw();
  }

  std::vector<std::string>* Log = nullptr;
  bool DieOnHit = false;
  int Draws = 0;
  std::function<void(Thing&)> OnMove;
};

template <class... Args>
Thing* Add(TOBJList& w, Args&&... args) {
  // Returns the pointer from Spawn, which tests keep and dereference across updates.
  return w.Spawn<Thing>(std::forward<Args>(args)...);
}

}  // namespace worldtest
