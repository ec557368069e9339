#include "objects/GameText.h"
#include "flow/ReadyScreen.h"

#include <algorithm>

#include "objects/ObjectFactory.h"
#include "flow/ScreenParts.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TReady, int32_t);

TReady::TReady(TOBJList& W, int32_t Ms) : TOBJ(W), Milliseconds(Ms), W(W) {
  Name = "TReady";
  Kind = ObjKind::System;
}

void TReady::Move() {
  TOBJ::Move();
  // The ship starts boosting at once when boost is already held as play begins.
  W.BoostHold = W.Replay.Current.Buttons[2];
  AddScreenBands(W);
  DrawTexts();
  if (FrameCount > kBandDelay) {
    DrawCountdown();
    Milliseconds -= kStepMs;
  }
  if (W.ReplayPlaying) {
    W.SpawnTextRight("button1:slow", 640, 352, 0, 0);
    W.SpawnTextRight("button2:skip", 640, 384, 0, 0);
  }
  if (W.StageIndex != 0) W.ScrollPos = WrapAdd(W.ScrollPos, W.ScrollSpeed);
  if (Milliseconds <= 0) Start();
}

void TReady::DrawTexts() {
  W.SpawnText(EpisodeTitle(W.StageIndex), 320, 0, 4, 3);
  W.SpawnText("get ready", 320, 448, 32, 3);
}

void TReady::DrawCountdown() {
  // A band behind the time that opens by one pixel per update, up to 16 each way.
  const int32_t h = std::min(FrameCount - kBandDelay, 16);
  AddScreenBox(W, 0, 240 - h, 640, 240 + h, 0, kBandDepth, 255);
  W.SpawnTextLeft(FormatSeconds(Milliseconds), 304, 224, 0, 0);
}

void TReady::Start() {
  Kill();
  SpawnObject(W, "TBoxContrl", {4});
  W.State = TPlayState::Playing;
  W.Services.Flow->AddHud(W);
}
