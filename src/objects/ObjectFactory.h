#pragma once
// Game classes by name. The script commands, the stage-1 wave rows, the stage set-up, the
// flow's screens and every object that makes another create their objects through here, so
// adding a class never means editing a central switch or a shared header. Each class
// registers itself from its own source file:
//
//   VL_REGISTER_OBJECT(TZ01Gene, int32_t, int32_t, int32_t, bool);
//
// which makes SpawnObject(world, "TZ01Gene", {x, y, pattern, carrier}) create
// TZ01Gene(world, x, y, pattern, carrier) and add it. The argument types after the class are
// the constructor's, in order, after the world (which is the full world for classes whose
// constructor takes one, see below).
//
// A class that is not written yet has a stand-in: a class of its own in namespace standin,
// in a small StandIns.cpp of the folder where the real class will live, registered under the
// real class's name:
//
//   VL_REGISTER_STAND_IN_AS("TBoxContrl", standin::TBoxContrl, int32_t);
//
// The factory keeps both registrations; the real class is the one made when both exist. The
// game's tests fail while a name has both, so the change that writes a real class deletes its
// stand-in.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "objects/Handle.h"
#include "objects/Object.h"
#include "objects/WorldBase.h"

// The full world (world/World.h). Classes whose constructor takes it are made on it; in a
// bare object world they cannot be made and spawn nothing.
class TOBJList;

// One constructor argument: an integer, a single, a flag, a text or an object.
struct TObjArg {
  enum class Type : uint8_t { Int, Single, Bool, Str, Object };
  TObjArg(int32_t v) : type(Type::Int), i(v) {}
  TObjArg(float v) : type(Type::Single), f(v) {}
  TObjArg(bool v) : type(Type::Bool), b(v) {}
  TObjArg(std::string v) : type(Type::Str), s(std::move(v)) {}
  TObjArg(const char* v) : type(Type::Str), s(v) {}
  TObjArg(ObjectHandle v) : type(Type::Object), h(v) {}
  Type type;
  int32_t i = 0;
  float f = 0.0f;
  bool b = false;
  std::string s;
  ObjectHandle h;
};

// The arguments of one creation, read by position. A missing argument reads as 0, 0.0, false,
// an empty text or the null handle; an argument of another type is converted (a single to an
// integer truncates toward zero, a number to a flag is "not zero"; nothing converts to or from
// an object).
class TObjArgs {
 public:
  TObjArgs() = default;
  TObjArgs(std::initializer_list<TObjArg> items) : Items(items) {}
  int32_t Int(size_t i) const;
  float Single(size_t i) const;
  bool Bool(size_t i) const;
  std::string Str(size_t i) const;
  ObjectHandle Object(size_t i) const;
  size_t Count() const { return Items.size(); }
  std::vector<TObjArg> Items;
};

using TObjMaker = TOBJ* (*)(TWorldBase& World, const TObjArgs& Args);

// Registers Make under Name, as the real class or as its stand-in. Returns true so that it
// can initialise a static.
bool RegisterObjectClass(std::string_view Name, TObjMaker Make, bool StandIn);
bool ObjectClassKnown(std::string_view Name);
// Only a stand-in is registered under Name.
bool ObjectClassIsStandIn(std::string_view Name);
// The names registered both as a real class and as a stand-in, in name order.
std::vector<std::string> StandInsBesideRealClasses();
// Creates the named class with Args and adds it to World. An unknown name spawns nothing and
// writes one log line (once per name); the result is then null.
TOBJ* SpawnObject(TWorldBase& World, std::string_view Name, const TObjArgs& Args = {});

namespace objfactory_detail {
template <class A>
A Get(const TObjArgs& a, size_t i);
template <>
inline int32_t Get<int32_t>(const TObjArgs& a, size_t i) { return a.Int(i); }
template <>
inline float Get<float>(const TObjArgs& a, size_t i) { return a.Single(i); }
template <>
inline bool Get<bool>(const TObjArgs& a, size_t i) { return a.Bool(i); }
template <>
inline std::string Get<std::string>(const TObjArgs& a, size_t i) { return a.Str(i); }
template <>
inline ObjectHandle Get<ObjectHandle>(const TObjArgs& a, size_t i) { return a.Object(i); }

// The full world's type, named only where a class is registered (and its header included).
template <class T>
struct FullWorld {
  using Type = TOBJList;
};

template <class T, class... A, size_t... I>
TOBJ* MakeWith(TWorldBase& w, const TObjArgs& a, std::index_sequence<I...>) {
  if constexpr (std::is_constructible_v<T, TWorldBase&, A...>) {
    return w.Add(std::make_unique<T>(w, Get<A>(a, I)...));
  } else {
    auto* full = dynamic_cast<typename FullWorld<T>::Type*>(&w);
    if (!full) return nullptr;
    return w.Add(std::make_unique<T>(*full, Get<A>(a, I)...));
  }
}
template <class T, class... A>
TOBJ* Make(TWorldBase& w, const TObjArgs& a) {
  return MakeWith<T, A...>(w, a, std::index_sequence_for<A...>{});
}
}  // namespace objfactory_detail

#define VL_FACTORY_JOIN2(a, b) a##b
#define VL_FACTORY_JOIN(a, b) VL_FACTORY_JOIN2(a, b)

// Registers class T under its own name.
#define VL_REGISTER_OBJECT(T, ...)                                                                \
  [[maybe_unused]] static const bool vl_registered_##T =                                          \
      RegisterObjectClass(#T, &objfactory_detail::Make<T __VA_OPT__(, ) __VA_ARGS__>, false)
// Registers class T as the stand-in of the class named NAME.
#define VL_REGISTER_STAND_IN_AS(NAME, T, ...)                                                     \
  [[maybe_unused]] static const bool VL_FACTORY_JOIN(vl_stand_in_, __LINE__) =                    \
      RegisterObjectClass(NAME, &objfactory_detail::Make<T __VA_OPT__(, ) __VA_ARGS__>, true)
