#include "objects/GameText.h"
#include "flow/ReadyScreen.h"

#include <algorithm>

#include "objects/ObjectFactory.h"
#include "flow/ScreenParts.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TReady, int32_t);

TReady::TReady(TOBJList& W, int32_t Ms) : TOBJ(W), Milliseconds(Ms), world_(W) {
  Name = "TReady";
  Kind = ObjKind::System;
}

void TReady::Move() {
  TOBJ::Move();
  // The ship starts boosting at once when boost is already held as play begins.
  world_.BoostHold = world_.Replay.Current.Buttons[2];
  AddScreenBands(world_);
  DrawTexts();
  if (FrameCount > kBandDelay) {
    DrawCountdown();
    Milliseconds -= kStepMs;
  }
  if (world_.ReplayPlaying) {
    world_.SpawnTextRight("button1:slow", 640, 352, 0, 0);
    world_.SpawnTextRight("button2:skip", 640, 384, 0, 0);
  }
  if (world_.StageIndex != 0) world_.ScrollPos = WrapAdd(world_.ScrollPos, world_.ScrollSpeed);
  if (Milliseconds <= 0) Start();
}

void TReady::DrawTexts() {
  world_.SpawnText(EpisodeTitle(world_.StageIndex), 320, 0, 4, 3);
  world_.SpawnText("get ready", 320, 448, 32, 3);
}

void TReady::DrawCountdown() {
  // A band behind the time that opens by one pixel per update, up to 16 each way.
  const int32_t h = std::min(FrameCount - kBandDelay, 16);
  AddScreenBox(world_, 0, 240 - h, 640, 240 + h, 0, kBandDepth, 255);
  world_.SpawnTextLeft(FormatSeconds(Milliseconds), 304, 224, 0, 0);
}

void TReady::Start() {
  Kill();
  SpawnObject(world_, "TBoxContrl", {4});
  world_.State = kStatePlaying;
  world_.Services.Flow->AddHud(world_);
}
