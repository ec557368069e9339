#pragma once
// A reference to a game object that resolves to nothing once the object has been freed.
// Objects never keep raw pointers to each other across updates; they keep one of these and
// resolve it through the world each time (slot + generation, so a reused slot never
// resolves to the wrong object).
#include <cstdint>

struct ObjectHandle {
  uint32_t Slot = 0;
  uint32_t Generation = 0;  // 0: the null handle

  bool IsNull() const { return Generation == 0; }
  explicit operator bool() const { return Generation != 0; }
  friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};
