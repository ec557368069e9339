#pragma once
// What every game object needs from its world: the object list with handles, the score and
// kill count, the loaded sprite layouts and motion rows, the default graphics device and
// the hooks for sprites and sound. The full world derives from this and overrides the hooks;
// the defaults do nothing, so objects can be run and tested without devices.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/SpriteJoint.h"
#include "objects/Handle.h"
#include "objects/ObjectStore.h"

class TDGCarad;
class TSpriteEX;
class TOBJ;

// Creates T(World, args...) with the world as the caller holds it (the full world for
// classes that need it) and adds it; returns the object, owned by the world.
template <class T, class W, class... A>
T* SpawnIn(W& World, A&&... Args) {
  auto o = std::make_unique<T>(World, std::forward<A>(Args)...);
  T* raw = o.get();
  World.Add(std::move(o));
  return raw;
}

class TWorldBase {
 public:
  TWorldBase();
  // Removes every object (two-phase) before the world's own state goes. A derived world
  // should call Objects.Clear() in its own destructor first, so that destructor behaviour
  // still reaches its overrides and state.
  virtual ~TWorldBase();
  TWorldBase(const TWorldBase&) = delete;
  TWorldBase& operator=(const TWorldBase&) = delete;

  TObjectStore Objects;
  int32_t GameScore = 0;
  int32_t KillCount = 0;  // enemies defeated this stage
  TDGCarad* Device = nullptr;
  std::vector<TSpriteDataList> SpriteData;  // in load order
  std::vector<TMotionData> MotionData;      // rows numbered across all motion files

  TOBJ* Add(std::unique_ptr<TOBJ> Object) { return Objects.Add(std::move(Object)); }
  // Creates T(world, args...) and adds it.
  template <class T, class... Args>
  T* Spawn(Args&&... args) {
    auto obj = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T* raw = obj.get();
    Add(std::move(obj));
    return raw;
  }
  // The object until it is freed (dead objects still resolve until the removal step).
  TOBJ* Resolve(ObjectHandle Handle) const { return Objects.Resolve(Handle); }
  // The object only while it is alive (not Dead).
  TOBJ* ResolveLive(ObjectHandle Handle) const;
  template <class T>
  T* ResolveAs(ObjectHandle Handle) const {
    return dynamic_cast<T*>(Resolve(Handle));
  }
  const TMotionData* MotionRow(int32_t Row) const;
  const TSpriteDataList* SpriteDataList(int32_t Index) const;

  // Hands a sprite to this frame's sprite list.
  virtual void SubmitSprite(TSpriteEX& Sprite);
  // Plays sound effect Index on Channel at Volume percent when sound effects are on.
  virtual void PlaySoundEffect(int32_t Index, int32_t Channel, int32_t Volume);
};
