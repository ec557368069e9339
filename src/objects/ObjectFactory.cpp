#include "objects/ObjectFactory.h"

#include <map>
#include <set>

#include "platform/sys/Log.h"
#include "objects/Object.h"

namespace {

struct Entry {
  TObjMaker Real = nullptr;
  TObjMaker StandIn = nullptr;
  // The real maker wins whenever one is registered, whatever order the two registrations ran in.
  TObjMaker Make() const { return Real ? Real : StandIn; }
};

std::map<std::string, Entry, std::less<>>& Registry() {
  // A function-local static is built on first use, so registrations from other files' static
  // initialisers find it ready whatever the initialisation order. The std::less<> comparator lets
  // string_view names be looked up without building a string.
  static std::map<std::string, Entry, std::less<>> registry;
  return registry;
}

const Entry* Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second;
}

}  // namespace

int32_t TObjArgs::Int(size_t i) const {
  if (i >= Items.size()) return 0;
  const TObjArg& a = Items[i];
  switch (a.type) {
    case TObjArg::Type::Int: return a.i;
    case TObjArg::Type::Single:
      // Only values strictly between -2^31 and 2^31 are truncated: 3.9 gives 3 and -3.9 gives -3,
      // while 3e9 and NaN give 0.
      if (!(a.f > -2147483648.0f && a.f < 2147483648.0f)) return 0;  // NaN or out of range
      return static_cast<int32_t>(a.f);
    case TObjArg::Type::Bool: return a.b ? 1 : 0;
    case TObjArg::Type::Str: case TObjArg::Type::Object: return 0;
  }
  return 0;
}

float TObjArgs::Single(size_t i) const {
  if (i >= Items.size()) return 0.0f;
  const TObjArg& a = Items[i];
  switch (a.type) {
    case TObjArg::Type::Int: return static_cast<float>(a.i);
    case TObjArg::Type::Single: return a.f;
    case TObjArg::Type::Bool: return a.b ? 1.0f : 0.0f;
    case TObjArg::Type::Str: case TObjArg::Type::Object: return 0.0f;
  }
  return 0.0f;
}

bool TObjArgs::Bool(size_t i) const {
  if (i >= Items.size()) return false;
  const TObjArg& a = Items[i];
  switch (a.type) {
    case TObjArg::Type::Int: return a.i != 0;
    case TObjArg::Type::Single: return a.f != 0.0f;
    case TObjArg::Type::Bool: return a.b;
    case TObjArg::Type::Str: case TObjArg::Type::Object: return false;
  }
  return false;
}

std::string TObjArgs::Str(size_t i) const {
  if (i >= Items.size() || Items[i].type != TObjArg::Type::Str) return {};
  return Items[i].s;
}

ObjectHandle TObjArgs::Object(size_t i) const {
  if (i >= Items.size() || Items[i].type != TObjArg::Type::Object) return {};
  return Items[i].h;
}

bool RegisterObjectClass(std::string_view Name, TObjMaker Make, bool StandIn) {
  auto& r = Registry();
  auto it = r.find(Name);
  if (it == r.end()) it = r.emplace(std::string(Name), Entry{}).first;
  (StandIn ? it->second.StandIn : it->second.Real) = Make;
  return true;
}

bool ObjectClassKnown(std::string_view Name) { return Find(Name) != nullptr; }

bool ObjectClassIsStandIn(std::string_view Name) {
  const Entry* e = Find(Name);
  return e && !e->Real;
}

std::vector<std::string> StandInsBesideRealClasses() {
  std::vector<std::string> names;
  for (const auto& [name, e] : Registry())
    if (e.Real && e.StandIn) names.push_back(name);
  return names;
}

TOBJ* SpawnObject(TWorldBase& World, std::string_view Name, const TObjArgs& Args) {
  if (const Entry* e = Find(Name)) return e->Make()(World, Args);
  // The set lives for the whole process, so each unknown name is logged once however often it is
  // spawned.
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(Name)).second) plat::LogLine("no game class named " + std::string(Name));
  return nullptr;
}
