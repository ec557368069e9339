#pragma once
// The stand-in the stages' opening demos share until they are written (see
// world/StandInBases.h).
#include <cstdint>

#include "world/StandInBases.h"

namespace standin {

// An episode's opening demo jumped to its end point: the retry position, normal scrolling, the
// ship at the centre and the ready countdown (transition 8). With Music it starts the
// episode's music (slot 0) as the demo does when it begins.
class TStartingDemo : public TQuiet {
 public:
  TStartingDemo(TOBJList& World, const char* Name, int32_t ScrollStart, bool Demo, bool Music = true);
  void Move() override;

 private:
  int32_t scrollStart_;
};

}  // namespace standin
