#pragma once
// A playing world without devices or files whose ship input comes from scripted replay
// channels, and a square test object that stands in for enemies and bullets.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SandboxFlow.h"
#include "player/RifleShip.h"
#include "player/BladeShip.h"
#include "player/PlayerContact.h"
#include "world/World.h"

namespace shiptest {

struct Keys {
  int8_t X = 0, Y = 0;
  bool Shot = false, Missile = false, Boost = false;
};

struct ShipWorld {
  std::unique_ptr<TOBJList> World;

  explicit ShipWorld(uint8_t stage = 0, uint8_t boostType = 0, int32_t difficulty = 0) {
    TWorldOptions o = TestWorldOptions();
    World = std::make_unique<TOBJList>(std::move(o));
    TOBJList& w = *World;
    w.State = TPlayState::Playing;
    w.StageIndex = stage;
    w.Difficulty = difficulty;
    w.Frame = 0;
    w.ReplayPlaying = true;  // the ship reads the replay channels below
    w.Replay.RecBoostType = boostType;
    for (bool& f : w.LockFree) f = true;
  }
  TOBJList& W() { return *World; }

  // Frames first..last (inclusive) of the input script.
  void Set(int first, int last, Keys k) {
    for (int f = first; f <= last; ++f) {
      W().Replay.Horizontal[f] = k.X;
      W().Replay.Vertical[f] = k.Y;
      W().Replay.Button[0][f] = k.Shot;
      W().Replay.Button[1][f] = k.Missile;
      W().Replay.Button[2][f] = k.Boost;
    }
  }

  template <class Ship>
  Ship* MakeShip(int32_t x = 320, int32_t y = 240) {
    auto s = std::make_unique<Ship>(W(), x, y);
    Ship* raw = s.get();
    W().SetPlayer(raw);
    W().Add(std::move(s));
    return raw;
  }

  void Run(int updates) {
    for (int i = 0; i < updates; ++i) W().Update();
  }

  int CountNamed(const std::string& name) const {
    int n = 0;
    for (int32_t i = 0; i < World->Count(); ++i)
      if (World->Item(i)->Name == name && !World->Item(i)->Dead) ++n;
    return n;
  }
};

// A square object centred on (x, y): an enemy, an enemy bullet or terrain. It records the
// missiles and blade cuts it takes and pays the graze through its latch.
class Dummy : public TOBJ {
 public:
  Dummy(TOBJList& w, ObjKind kind, int32_t x, int32_t y, int32_t size, int32_t damage = 0, int32_t reserve = 0)
      : TOBJ(w), w_(w) {
    Name = "Dummy";
    Kind = kind;
    Id = w.EnemySerial++;
    Damage = damage;
    HP = 100000;
    LockReserve = reserve;
    X = x;
    Y = y;
    AddJoint(0, 0, 0, size, size, 100, 1);
    TSpriteEX& s = Joints[0]->Sprite();
    const float f = static_cast<float>(size);
    s.MovePivot(f / 2, f / 2);
    s.AddHitArea({0, 0}, {f, 0}, {f, f}, {0, f}, 1);
    s.HitEnabled = true;
    Joints[0]->MoveTo(static_cast<float>(x), static_cast<float>(y));
  }
  void Move() override {
    Graze.Tick(*this);
    TOBJ::Move();
  }
  void Hit(TOBJ& o) override {
    if (o.Kind == ObjKind::PlayerMissile) ++MissileHits;
    if (o.Kind != ObjKind::Player) return;
    if (TakeBladeHit(*this, o)) Cuts.push_back({o.Damage, HitSerial});
    if (Graze.Touch(w_, *this, o)) {
      ++Grazes;
      if (GrazeTally) ++*GrazeTally;
    }
    if (DieOnBodyTouch && o.Touched[shiprig::kBodyJoint]) Kill();
  }

  struct Cut {
    int32_t Damage, Serial;
  };
  std::vector<Cut> Cuts;
  int MissileHits = 0;
  int Grazes = 0;
  int* GrazeTally = nullptr;  // outlives the object (a bullet that dies is freed)
  bool DieOnBodyTouch = false;
  TGrazeLatch Graze;

 private:
  TOBJList& w_;
};

inline Dummy* AddDummy(TOBJList& w, ObjKind kind, int32_t x, int32_t y, int32_t size, int32_t damage = 0,
                       int32_t reserve = 0) {
  auto d = std::make_unique<Dummy>(w, kind, x, y, size, damage, reserve);
  Dummy* raw = d.get();
  w.Add(std::move(d));
  return raw;
}

}  // namespace shiptest
