/*
 * Common base for wave generators: an object fixed at its place with kind Generator. A subclass
 * asks TravelDue or ScrollDue each update whether the next enemy is due, then calls Released after
 * spawning it.
 */
#include "enemies/Generator.h"

#include "world/World.h"

TGeneratorBase::TGeneratorBase(TOBJList& World, const char* N, int32_t PX, int32_t PY, int32_t P)
    : TOBJ(World), Pattern(P), W(World) {
  Name = N;
  Kind = ObjKind::Generator;
  X = PX;
  Y = PY;
}

bool TGeneratorBase::TravelDue(int32_t Spacing, int32_t Growth) {
  Travel = WrapAdd(Travel, Growth);
  // The comparison is done in 64 bits so Spawned * Spacing cannot overflow. With Spacing 40 and
  // Growth 8, enemy 0 is due on the first call and enemy 1 on the fifth, when Travel reaches 40.
  return static_cast<int64_t>(Travel) >= static_cast<int64_t>(Spawned) * Spacing;
}

bool TGeneratorBase::ScrollDue(int32_t Spacing, int32_t Extra) { return TravelDue(Spacing, W.ScrollSpeed + Extra); }

void TGeneratorBase::Released(int32_t Total) {
  ++Spawned;
  // Using >= means a Total of 0 or less still ends the generator after its first release.
  if (Spawned >= Total) Kill();
}
