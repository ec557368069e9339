#pragma once
// The climb above the clouds and the descent back under them: two controllers that write the
// world's vertical camera shift every update, so that every enemy, bullet, effect and piece of
// scenery moves by the same amount and the whole playfield rises 1024 pixels on screen (and
// later sinks back) along a half cosine.
#include <cstdint>

#include "objects/Object.h"

class TOBJList;

// The vertical shift of one update of a 1024-pixel move eased along the cosine table: the
// distance between the table's points for the progress Now and the progress Before (both
// in table steps, 0..2048), with the sign the climb uses (objects move down).
int32_t ClimbShift(int32_t Now, int32_t Before);

// The climb: counts the distance flown and, from the start, lifts the view through 1024
// pixels; at the top it lights the sun and sends the fighters that wait above the clouds,
// and once the view has settled a while it starts the cloud bank and ends.
class TVScroll final : public TOBJ {
 public:
  explicit TVScroll(TOBJList& World);
  void Move() override;

  int32_t State = 0;     // 0 starting, 1 rising, 2 past halfway, 3 settled above the clouds
  int32_t Distance = 0;  // pixels flown since it was made

 private:
  TOBJList& W;
};

// The descent: after 500 pixels of flight it sinks the view back through 1024 pixels, then
// ends.
class TDownScroll final : public TOBJ {
 public:
  explicit TDownScroll(TOBJList& World);
  void Move() override;

  int32_t State = 0;  // 0 waiting, 1 sinking
  int32_t Distance = 0;

 private:
  TOBJList& W;
};
