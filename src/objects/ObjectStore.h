#pragma once
// The world's ordered list of objects, their handle registry and the two-phase removal of
// dead objects: first every dead object's destructor behaviour runs (in list order, while
// nothing has been freed), then they are all freed. An object killed by another's
// destructor behaviour in the same step is removed in that step too.
#include <cstdint>
#include <memory>
#include <vector>

#include "objects/Handle.h"

class TOBJ;

class TObjectStore {
 public:
  TObjectStore();
  ~TObjectStore();
  TObjectStore(const TObjectStore&) = delete;
  TObjectStore& operator=(const TObjectStore&) = delete;

  // Appends and takes ownership; returns the object (null stays null).
  TOBJ* Add(std::unique_ptr<TOBJ> Object);
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  TOBJ* Item(int32_t Index) const;
  // Marks every object dead; the next RemoveDead frees them.
  void KillAll();
  // Two-phase removal; returns how many objects were freed.
  int32_t RemoveDead();
  // Kills and removes everything (world end, full clears).
  void Clear();

  ObjectHandle Register(TOBJ* Object);
  void Unregister(ObjectHandle Handle);
  // The object, or null once it has been freed (or for the null handle).
  TOBJ* Resolve(ObjectHandle Handle) const;

 private:
  struct Slot {
    TOBJ* Object = nullptr;
    uint32_t Generation = 1;
  };
  std::vector<std::unique_ptr<TOBJ>> items_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  std::vector<std::unique_ptr<TOBJ>> doomed_;  // reused between removals
};
