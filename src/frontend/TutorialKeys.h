#pragma once
// TKeyBoard, the tutorial's on-screen keyboard: the three buttons (z, x, c) and the four
// arrows, each a key cap with a light that comes on while the tutorial presses it.
#include <cstdint>
#include <memory>

#include "objects/Object.h"

class TOBJList;
class TCursorList;

class TKeyBoard final : public TOBJ {
 public:
  static constexpr int32_t kKeyCount = 7;
  explicit TKeyBoard(TOBJList& World);
  ~TKeyBoard() override;
  void Destroy() override;

  // Lights the keys the tutorial presses and writes them into the replay's current input
  // record, which the tutorial's ship reads: button 1 (z), 2 (x), 3 (c); horizontal below 0
  // the left arrow, above 0 the right; vertical below 0 up, above 0 down.
  void ShowKeys(int32_t Horizontal, int32_t Vertical, bool Button1, bool Button2, bool Button3);
  bool KeyLit(int32_t Key) const;

 private:
  TOBJList& W;
  std::unique_ptr<TCursorList> caps_;
  ObjectHandle lights_[kKeyCount];
};
