#pragma once
// TEndingStarter, after the last episode has been cleared: the screen and the music fade
// out, and four seconds later the ending loads.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

class TEndingStarter final : public TOBJ {
 public:
  static constexpr int32_t kUpdates = 240;
  explicit TEndingStarter(TOBJList& World);
  void Move() override;

 private:
  TOBJList& W;
};
