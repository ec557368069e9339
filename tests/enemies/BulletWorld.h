#pragma once
// A playing world with the rifle ship (still, fed by empty replay channels) for the enemy-fire
// tests, with helpers to place fire and count what the world holds.
#include <memory>
#include <string>
#include <utility>

#include "player/ShipWorld.h"
#include "enemies/EnemyFire.h"
#include "world/World.h"

namespace bullettest {

struct BulletWorld : shiptest::ShipWorld {
  TJiki* Ship = nullptr;

  explicit BulletWorld(int32_t shipX = 320, int32_t shipY = 240, int32_t difficulty = 1, uint8_t stage = 0)
      : ShipWorld(stage, 0, difficulty) {
    Ship = MakeShip<TJiki>(shipX, shipY);
    Run(1);  // the ship settles and writes its position
  }

  template <class T, class... A>
  T* Add(A&&... args) {
    return SpawnIn<T>(W(), std::forward<A>(args)...);
  }

  // Objects of that name still listed, dead or alive (an effect stand-in created in the
  // collision pass has already ended itself by the end of the update).
  int CountListed(const std::string& name) const {
    int n = 0;
    for (int32_t i = 0; i < World->Count(); ++i) n += World->Item(i)->Name == name ? 1 : 0;
    return n;
  }

  bool Alive(ObjectHandle h) const {
    const TOBJ* o = World->Resolve(h);
    return o && !o->Dead;
  }
};

}  // namespace bullettest
