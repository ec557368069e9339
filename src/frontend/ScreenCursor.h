#pragma once
// The glass bar that marks the chosen row of a front-end screen: it stands on one of the
// places its screen gives it and glides from place to place. The screen owns it; it goes
// when the screen lets it go.
#include <cstdint>
#include <vector>

#include "objects/Handle.h"

class TOBJList;
class TMojiAndGlassCursor;

namespace front {

class TScreenCursor {
 public:
  // A bar Width wide, first standing at (X, Y) (its top-left corner).
  TScreenCursor(TOBJList& World, int32_t X, int32_t Y, int32_t Width);
  ~TScreenCursor();
  TScreenCursor(const TScreenCursor&) = delete;
  TScreenCursor& operator=(const TScreenCursor&) = delete;

  int32_t AddPosition(int32_t X, int32_t Y);
  int32_t Count() const { return static_cast<int32_t>(places_.size()); }
  int32_t Index() const { return index_; }
  // Moves to place I (ignored outside the places).
  void SetIndex(int32_t I);
  // Moves by Delta places, wrapping at both ends.
  void Step(int32_t Delta);
  void SetVisible(bool On);

 private:
  struct TPlace {
    int32_t X, Y;
  };
  TMojiAndGlassCursor* Bar() const;
  TOBJList& W;
  ObjectHandle bar_;
  std::vector<TPlace> places_;
  int32_t index_ = 0;
};

}  // namespace front
