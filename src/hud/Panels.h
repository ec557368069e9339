#pragma once
// Plain panels of the play screen.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

// The dark panel behind a line of the score display, Width x 28 at (X, Y): shown while a game
// is played, no demo runs and the score display is not hidden.
class TMojiBack final : public TOBJ {
 public:
  TMojiBack(TOBJList& World, int32_t X, int32_t Y, int32_t Width);
  void Move() override;

 private:
  TOBJList& W;
};
