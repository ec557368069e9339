#pragma once
// Game classes by name. The script commands, the stage-1 wave rows, the stage set-up and the
// flow's screens create their objects through here, so adding a class never means editing a
// central switch. Each class registers itself from its own source file:
//
//   VL_REGISTER_OBJECT(TZ01Gene, int32_t, int32_t, int32_t, bool);
//
// which makes SpawnObject(world, "TZ01Gene", {x, y, pattern, carrier}) create
// TZ01Gene(world, x, y, pattern, carrier) and add it. The argument types after the class are
// the constructor's, in order, after the world. A class that later work replaces registers
// with VL_REGISTER_STAND_IN; a real registration of the same name wins whatever the order in
// which the two run.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "world/World.h"

class TOBJ;

// One constructor argument: an integer, a single, a flag or a text.
struct TObjArg {
  enum class Type : uint8_t { Int, Single, Bool, Str };
  TObjArg(int32_t v) : type(Type::Int), i(v) {}
  TObjArg(float v) : type(Type::Single), f(v) {}
  TObjArg(bool v) : type(Type::Bool), b(v) {}
  TObjArg(std::string v) : type(Type::Str), s(std::move(v)) {}
  TObjArg(const char* v) : type(Type::Str), s(v) {}
  Type type;
  int32_t i = 0;
  float f = 0.0f;
  bool b = false;
  std::string s;
};

// The arguments of one creation, read by position. A missing argument reads as 0, 0.0, false
// or an empty text; an argument of another type is converted (a single to an integer
// truncates toward zero, a number to a flag is "not zero").
class TObjArgs {
 public:
  TObjArgs() = default;
  TObjArgs(std::initializer_list<TObjArg> items) : Items(items) {}
  int32_t Int(size_t i) const;
  float Single(size_t i) const;
  bool Bool(size_t i) const;
  std::string Str(size_t i) const;
  size_t Count() const { return Items.size(); }
  std::vector<TObjArg> Items;
};

using TObjMaker = TOBJ* (*)(TOBJList& World, const TObjArgs& Args);

// Registers Make under Name. A stand-in never replaces a real class; a real class replaces a
// stand-in. Returns true so that it can initialise a static.
bool RegisterObjectClass(std::string_view Name, TObjMaker Make, bool StandIn);
bool ObjectClassKnown(std::string_view Name);
bool ObjectClassIsStandIn(std::string_view Name);
// Creates the named class with Args and adds it to World. An unknown name spawns nothing and
// writes one log line (once per name); the result is then null.
TOBJ* SpawnObject(TOBJList& World, std::string_view Name, const TObjArgs& Args = {});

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

template <class T, class... A, size_t... I>
TOBJ* MakeWith(TOBJList& w, const TObjArgs& a, std::index_sequence<I...>) {
  return w.Add(std::make_unique<T>(w, Get<A>(a, I)...));
}
template <class T, class... A>
TOBJ* Make(TOBJList& w, const TObjArgs& a) {
  return MakeWith<T, A...>(w, a, std::index_sequence_for<A...>{});
}
}  // namespace objfactory_detail

#define VL_REGISTER_OBJECT(T, ...)                                                                \
  [[maybe_unused]] static const bool vl_registered_##T =                                          \
      RegisterObjectClass(#T, &objfactory_detail::Make<T __VA_OPT__(, ) __VA_ARGS__>, false)
#define VL_REGISTER_STAND_IN(T, ...)                                                              \
  [[maybe_unused]] static const bool vl_registered_##T =                                          \
      RegisterObjectClass(#T, &objfactory_detail::Make<T __VA_OPT__(, ) __VA_ARGS__>, true)
