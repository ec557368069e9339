#pragma once
// A playing world without devices, a tally of every object that ever appeared in it, and
// square probe objects that stand in for the player ship, its shots and its blade.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SandboxFlow.h"
#include "world/World.h"

namespace enemytest {

struct Tally {
  std::map<std::string, int> Created;
  std::map<std::string, int> Carriers;
  std::set<std::pair<uint32_t, uint32_t>> Seen;
  int operator[](const std::string& name) const {
    auto it = Created.find(name);
    return it == Created.end() ? 0 : it->second;
  }
  int CarriersOf(const std::string& name) const {
    auto it = Carriers.find(name);
    return it == Carriers.end() ? 0 : it->second;
  }
};

struct EnemyWorld {
  std::unique_ptr<TOBJList> World;
  Tally Objects;

  explicit EnemyWorld(int32_t difficulty = 1, int32_t playerX = 100, int32_t playerY = 400) {
    TWorldOptions o = TestWorldOptions();
    World = std::make_unique<TOBJList>(std::move(o));
    TOBJList& w = *World;
    w.State = TPlayState::Playing;
    w.StageIndex = 0;
    w.Difficulty = difficulty;
    w.Frame = 0;
    w.PlayerX = playerX;
    w.PlayerY = playerY;
    for (bool& f : w.LockFree) f = true;
  }
  TOBJList& W() { return *World; }

  template <class T, class... A>
  T* Add(A&&... args) {
    auto o = std::make_unique<T>(W(), std::forward<A>(args)...);
    T* raw = o.get();
    W().Add(std::move(o));
    Note();
    return raw;
  }

  // Records every object not seen before (name and carrier flag).
  void Note() {
    for (int32_t i = 0; i < World->Count(); ++i) {
      TOBJ* o = World->Item(i);
      const auto key = std::make_pair(o->Handle().Slot, o->Handle().Generation);
      if (!Objects.Seen.insert(key).second) continue;
      ++Objects.Created[o->Name];
      if (o->BonusCarrier) ++Objects.Carriers[o->Name];
    }
  }

  void Run(int updates) {
    for (int i = 0; i < updates; ++i) {
      W().Update();
      Note();
    }
  }

  int Live(const std::string& name) const {
    int n = 0;
    for (int32_t i = 0; i < World->Count(); ++i)
      if (World->Item(i)->Name == name && !World->Item(i)->Dead) ++n;
    return n;
  }
};

// A square probe centred on (x, y). Joints 0..Joints-1 exist; only those listed in HitJoints
// collide. A Once probe removes itself after its first update (a shot that is used up).
class Probe : public TOBJ {
 public:
  Probe(TOBJList& w, ObjKind kind, int32_t x, int32_t y, int32_t size, int32_t damage, int32_t joints,
        std::vector<int32_t> hitJoints, bool once)
      : TOBJ(w), once_(once) {
    Name = "Probe";
    Kind = kind;
    Damage = damage;
    X = x;
    Y = y;
    const float f = static_cast<float>(size);
    for (int32_t j = 0; j < joints; ++j) {
      AddJoint(j, 0, 0, size, size, 100, 1);
      TSpriteEX& s = Joints[static_cast<size_t>(j)]->Sprite();
      s.MovePivot(f / 2, f / 2);
      for (int32_t h : hitJoints)
        if (h == j) {
          s.AddHitArea({0, 0}, {f, 0}, {f, f}, {0, f}, 1);
          s.HitEnabled = true;
        }
      Joints[static_cast<size_t>(j)]->MoveTo(static_cast<float>(x), static_cast<float>(y));
    }
  }
  void Move() override {
    TOBJ::Move();
    if (once_) Kill();
  }
  void Hit(TOBJ& /*other*/) override {
    ++Hits;
    if (once_) Kill();
  }
  int Hits = 0;

 private:
  bool once_;
};

// A rifle shot of Damage at (x, y).
inline Probe* AddShot(EnemyWorld& e, int32_t x, int32_t y, int32_t damage = 5) {
  return e.Add<Probe>(ObjKind::PlayerShot, x, y, 16, damage, 1, std::vector<int32_t>{0}, true);
}

// The player with its proximity square (joint 0) and, when Blade, its blade (joint 17).
inline Probe* AddPlayer(EnemyWorld& e, int32_t x, int32_t y, bool proximity, bool blade, int32_t damage = 90,
                        int32_t serial = 1, int32_t size = 64) {
  std::vector<int32_t> hits;
  if (proximity) hits.push_back(0);
  if (blade) hits.push_back(17);
  Probe* p = e.Add<Probe>(ObjKind::Player, x, y, size, damage, 18, hits, false);
  p->HitSerial = serial;
  return p;
}

inline float PivotX(const TOBJ& o) { return o.Joints[0]->Sprite().PivotX; }
inline float PivotY(const TOBJ& o) { return o.Joints[0]->Sprite().PivotY; }

}  // namespace enemytest
