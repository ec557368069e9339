#include "frontend/ReplayQuestion.h"

#include "flow/GameFlow.h"
#include "flow/ScreenParts.h"
#include "frontend/FrontInput.h"
#include "frontend/ScreenCursor.h"
#include "hud/MenuItems.h"
#include "objects/ObjectFactory.h"
#include "platform/sys/Log.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TReplayAsk2);

namespace {
constexpr int32_t kEpisodeMode = 3;
}

TReplayAsk2::TReplayAsk2(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TReplayAsk2";
  Kind = ObjKind::System;
  lost_ = W.State == TPlayState::Lost;
  W.State = TPlayState::Finished;
  texts_ = std::make_unique<TCursorList>(W, -640, 0);
  texts_->AddItem("save replay ?", 0, 120, 1, 640, 0, 1, 0, 1);
  texts_->AddItem("", 32, 152, 1, 576, 1, 0, 3, 1);
  texts_->AddItem("yes", 224, 192, 16, 160, 2, 0, 2, 1);
  texts_->AddItem("no", 224, 256, 16, 160, 3, 0, 2, 1);
  cursor_ = std::make_unique<front::TScreenCursor>(W, 224, 192, 160);
  cursor_->AddPosition(224, 192);
  cursor_->AddPosition(224, 256);
  front::LatchHeld();  // the press that closed the ranking does not answer here
  lastAxis_ = front::AxisY(W);
}

TReplayAsk2::~TReplayAsk2() = default;

void TReplayAsk2::Destroy() {
  texts_.reset();
  cursor_.reset();
  TOBJ::Destroy();
}

int32_t TReplayAsk2::Choice() const { return cursor_ ? cursor_->Index() : kNo; }

void TReplayAsk2::Move() {
  TOBJ::Move();
  AddScreenBands(W);
  if (SaveFailed) {
    W.SpawnText("the replay could not be saved", 320, 224, 0, 0);
    if (FrameCount - failedAt_ >= kFailureShownFor) GoOn();
    return;
  }
  if (!W.WindowActive()) return;
  front::ClearLatches();
  const int32_t axis = front::AxisY(W);
  if (axis != 0 && axis != lastAxis_) {
    cursor_->Step(axis);
    front::PlayMove(W);
  }
  lastAxis_ = axis;
  if (front::TakePress(front::kDecide)) {
    Answer(Choice() == kYes);
  } else if (front::TakePress(front::kCancel)) {
    Answer(false);
  }
}

void TReplayAsk2::Answer(bool Save) {
  if (Save) {
    if (!SaveReplay()) {
      // The player is told, and the files already in "Replay" stay as they were.
      SaveFailed = true;
      failedAt_ = FrameCount;
      texts_->DismissAll(640, 0);
      if (cursor_) cursor_->SetVisible(false);
      return;
    }
    front::PlayDecide(W);
  }
  GoOn();
}

bool TReplayAsk2::SaveReplay() {
  if (W.GameDir.empty()) return true;  // a world without a game folder keeps no files
  if (W.Difficulty == kEpisodeMode) {
    gameflow::FillResultHeader(W);
    SavedFile = W.Replay.SaveEpisodeFile(W.ResultBlock, W.GameDir);
  } else {
    gameflow::PackStageReplay(W);  // the header, and the last stage's inputs
    SavedFile = W.Replay.SaveSequenceFile(W.Difficulty, W.ResultBlock, W.GameDir);
  }
  if (!SavedFile.empty()) plat::LogLine("replay saved as Replay/" + SavedFile);
  return !SavedFile.empty();
}

void TReplayAsk2::GoOn() {
  if (Dead) return;
  Kill();
  // A lost game ends at the title; a finished one goes on as its stage's end decides (the
  // title, or the ending after the last episode).
  if (lost_) {
    W.Frozen = false;
    W.Transition = TTransition::Title;
  } else {
    W.Services.Flow->StageEnd(W);
  }
}
