#pragma once
// TTutorial, the lesson before the first choice of difficulty: the tutorial script
// ("keyboard.txt") flies a ship through the on-screen keyboard and puts up captions; a new
// press of shot (or the script's end) moves on to the difficulty select.
#include <cstdint>
#include <memory>

#include "objects/Object.h"
#include "script/ScriptOwners.h"

class TOBJList;
class TCursorList;

class TTutorial final : public TOBJ, public IScriptTutorialOwner {
 public:
  static constexpr int32_t kScript = 0;
  static constexpr int32_t kShipX = -32, kShipY = 144;

  explicit TTutorial(TOBJList& World);
  ~TTutorial() override;
  void Move() override;
  void Kill() override;
  void Destroy() override;

  void TutorialInput(const TReplayRecord& Record) override;
  void DismissAll(int32_t Dx, int32_t Dy) override;
  void AddItem(const TScriptCursorItem& Item) override;
  size_t CaptionCount() const;

 private:
  TOBJList& W;
  std::unique_ptr<TCursorList> captions_;
  ObjectHandle keyboard_, ship_;
  bool skipLatch_ = true;  // a shot held when the tutorial starts does not end it
};
