#pragma once
// TReplayAsk2: the "save replay ?" question after a game's ranking. "yes" saves the game as a
// new replay file in "Replay" (never over an existing one); either answer then lets the game
// go on to what follows the ranking.
#include <cstdint>
#include <memory>
#include <string>

#include "objects/Object.h"

class TOBJList;
class TCursorList;

namespace front {
class TScreenCursor;
}

class TReplayAsk2 final : public TOBJ {
 public:
  static constexpr int32_t kYes = 0, kNo = 1;
  // How long a failed save is reported before the game goes on.
  static constexpr int32_t kFailureShownFor = 150;

  explicit TReplayAsk2(TOBJList& World);
  ~TReplayAsk2() override;
  void Move() override;
  void Destroy() override;

  int32_t Choice() const;
  // The file the last save wrote ("" when none).
  std::string SavedFile;
  // The save failed: the message is on the screen until FailedAt + kFailureShownFor.
  bool SaveFailed = false;

 private:
  // Saves the current game as a replay file; false when it could not be written.
  bool SaveReplay();
  void Answer(bool Save);
  void GoOn();

  TOBJList& W;
  std::unique_ptr<TCursorList> texts_;
  std::unique_ptr<front::TScreenCursor> cursor_;
  int32_t failedAt_ = 0;
  bool lost_ = false;  // the game ended in a loss
  int32_t lastAxis_ = 0;
};
