/*
 * Keeps the type-to-maker table in a function-local static, so registrations from other files'
 * static initializers find it already built; registering a type again replaces its maker.
 */
#include "world/SetPieces.h"

#include <map>

namespace {

std::map<int32_t, TSetPieceMaker>& Registry() {
  static std::map<int32_t, TSetPieceMaker> r;
  return r;
}

}  // namespace

void RegisterSetPiece(int32_t Type, TSetPieceMaker Maker) { Registry()[Type] = Maker; }

TSetPieceMaker FindSetPiece(int32_t Type) {
  const auto it = Registry().find(Type);
  return it == Registry().end() ? nullptr : it->second;
}
