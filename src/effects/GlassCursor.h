#pragma once
// The glass highlight bar of the front-end screens: a dark glass bar (left cap, middle
// stretched to the width, right cap) with a soft light laid over it. Its owner gives it the
// places it can stand on and moves it between them; it glides there. Its light can be put
// out, as the keys of the tutorial's keyboard do.
#include <cstdint>
#include <vector>

#include "objects/Object.h"

class TOBJList;

class TGlassCursor final : public TOBJ {
 public:
  // A bar Width wide whose top-left corner stands at (X, Y), lit.
  TGlassCursor(TOBJList& World, int32_t X, int32_t Y, int32_t Width);
  void Move() override;

  // Adds a place the bar can stand on (top-left corner); returns its index.
  int32_t AddPosition(int32_t X, int32_t Y);
  int32_t PositionCount() const { return static_cast<int32_t>(positions_.size()); }
  int32_t Index() const { return index_; }
  // Moves to place I (ignored outside the places); Glide false jumps there.
  void SetIndex(int32_t I, bool Glide = true);
  // Moves by Delta places, wrapping at both ends.
  void Step(int32_t Delta);
  // Glides to (X, Y), or jumps there.
  void GlideTo(int32_t X, int32_t Y);
  void JumpTo(int32_t X, int32_t Y);
  void SetLight(bool On);
  bool Lit() const { return lit_; }
  void SetVisible(bool On);

  int32_t Width;
  static constexpr int32_t kGlideDivisor = 3;

 private:
  struct TPlace {
    int32_t X, Y;
  };
  void Place(float X, float Y);
  void ApplyLook();
  TOBJList& W;
  std::vector<TPlace> positions_;
  int32_t index_ = 0;
  float x_, y_;
  int32_t targetX_, targetY_;
  bool gliding_ = false;
  bool lit_ = true;
  bool visible_ = true;
};
