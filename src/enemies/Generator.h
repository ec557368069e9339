#pragma once
// Wave generators: invisible objects that count the distance flown (or the updates) and
// release enemies at fixed spacings, then remove themselves after the last one.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

class TGeneratorBase : public TOBJ {
 public:
  TGeneratorBase(TOBJList& World, const char* Name, int32_t X, int32_t Y, int32_t Pattern);
  int32_t Pattern;
  int32_t Spawned = 0;
  int32_t Travel = 0;

 protected:
  TOBJList& W;
  // Travel grows by Growth; true when enemy number Spawned is due at Spacing per enemy (the
  // first one at once).
  bool TravelDue(int32_t Spacing, int32_t Growth);
  // Travel grows by the scroll speed plus Extra.
  bool ScrollDue(int32_t Spacing, int32_t Extra);
  bool FrameDue(int32_t Every) const { return FrameCount % Every == 0; }
  // Counts a release; after Total releases the generator removes itself.
  void Released(int32_t Total);
};
