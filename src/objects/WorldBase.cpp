/*
 * Supplies the base world's out-of-line parts: a handle lookup that drops dead objects,
 * bounds-checked table access, and hooks that do nothing until a derived world overrides them.
 */
#include "objects/WorldBase.h"

#include "objects/Object.h"

TWorldBase::TWorldBase() = default;

TWorldBase::~TWorldBase() { Objects.Clear(); }

TOBJ* TWorldBase::ResolveLive(ObjectHandle Handle) const {
  TOBJ* o = Objects.Resolve(Handle);
  return o && !o->Dead ? o : nullptr;
}

const TMotionData* TWorldBase::MotionRow(int32_t Row) const {
  // A negative or past-the-end row gives null instead of reading outside the vector: with 5 rows
  // loaded, Row 5 is null.
  if (Row < 0 || static_cast<size_t>(Row) >= MotionData.size()) return nullptr;
  return &MotionData[static_cast<size_t>(Row)];
}

const TSpriteDataList* TWorldBase::SpriteDataList(int32_t Index) const {
  if (Index < 0 || static_cast<size_t>(Index) >= SpriteData.size()) return nullptr;
  return &SpriteData[static_cast<size_t>(Index)];
}

void TWorldBase::SubmitSprite(TSpriteEX&) {}

void TWorldBase::PlaySoundEffect(int32_t, int32_t, int32_t) {}
