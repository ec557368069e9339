#include "objects/ObjectStore.h"

#include "objects/Object.h"

TObjectStore::TObjectStore() = default;

TObjectStore::~TObjectStore() { Clear(); }

TOBJ* TObjectStore::Add(std::unique_ptr<TOBJ> Object) {
  TOBJ* raw = Object.get();
  if (raw) items_.push_back(std::move(Object));
  return raw;
}

TOBJ* TObjectStore::Item(int32_t Index) const {
  if (Index < 0 || Index >= Count()) return nullptr;
  return items_[static_cast<size_t>(Index)].get();
}

void TObjectStore::KillAll() {
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->Dead = true;
}

int32_t TObjectStore::RemoveDead() {
  // Phase 1: destructor behaviour of every dead object, in list order, repeated for objects
  // that this behaviour kills. Nothing is freed yet, so everything it reaches still exists.
  bool again = true;
  while (again) {
    again = false;
    for (size_t i = 0; i < items_.size(); ++i) {  // the list may grow meanwhile
      TOBJ* o = items_[i].get();
      if (o->Dead && !o->destroyRan_) {
        o->RunDestroy();
        again = true;
      }
    }
  }
  // Phase 2: take the dead out (order of the living kept), then free them.
  doomed_.clear();
  size_t keep = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i]->Dead)
      doomed_.push_back(std::move(items_[i]));
    else
      items_[keep++] = std::move(items_[i]);
  }
  items_.resize(keep);
  const auto freed = static_cast<int32_t>(doomed_.size());
  for (auto& o : doomed_) o.reset();
  doomed_.clear();
  return freed;
}

void TObjectStore::Clear() {
  // Destructor behaviour may add objects; those are killed and removed in further rounds.
  for (int round = 0; round < 64 && !items_.empty(); ++round) {
    KillAll();
    RemoveDead();
  }
  items_.clear();
}

ObjectHandle TObjectStore::Register(TOBJ* Object) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.push_back(Slot{});
  }
  slots_[index].Object = Object;
  return ObjectHandle{index, slots_[index].Generation};
}

void TObjectStore::Unregister(ObjectHandle Handle) {
  if (Handle.IsNull() || Handle.Slot >= slots_.size()) return;
  Slot& s = slots_[Handle.Slot];
  if (s.Generation != Handle.Generation) return;
  s.Object = nullptr;
  if (++s.Generation == 0) s.Generation = 1;  // never hand out the null generation
  freeSlots_.push_back(Handle.Slot);
}

TOBJ* TObjectStore::Resolve(ObjectHandle Handle) const {
  if (Handle.IsNull() || Handle.Slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[Handle.Slot];
  return s.Generation == Handle.Generation ? s.Object : nullptr;
}
