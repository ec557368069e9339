/*
 * Asks the yes/no question with a text list and a glass cursor that has two positions, index 0 at
 * "no" (y 256) and index 1 at "yes" (y 192). Move steps the cursor with the vertical axis, and a
 * decide or a cancel kills the object after setting what comes next.
 */
#include "frontend/ConnectAsk.h"

#include "effects/GlassCursor.h"
#include "flow/ScreenParts.h"
#include "hud/MenuItems.h"
#include "objects/ObjectFactory.h"
#include "objects/SoundEffects.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TConnectAsk);

TConnectAsk::TConnectAsk(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TConnectAsk";
  Kind = ObjKind::System;
  W.State = TPlayState::NoGame;
  texts_ = std::make_unique<TCursorList>(W, -640, 0);
  texts_->AddItem("would you connect to network ?", 0, 120, 1, 640, 0, 1, 0, 1);
  texts_->AddItem("", 32, 152, 1, 576, 1, 0, 3, 1);
  texts_->AddItem("no", 224, 256, 16, 160, 3, 0, 2, 1);
  texts_->AddItem("yes", 224, 192, 16, 160, 2, 0, 2, 1);
  // The cursor is created over "no", the first position added.
  auto* cursor = SpawnIn<TGlassCursor>(W, 224, 256, 160);
  cursor->AddPosition(224, 256);
  cursor->AddPosition(224, 192);
  cursor_ = cursor->Handle();
}

TConnectAsk::~TConnectAsk() = default;

void TConnectAsk::Destroy() {
  texts_.reset();
  if (TOBJ* c = W.ResolveLive(cursor_)) c->Kill();
  TOBJ::Destroy();
}

int32_t TConnectAsk::Choice() const {
  // With the cursor gone, the answer reads as 0, "no".
  const auto* c = W.ResolveAs<TGlassCursor>(cursor_);
  return c ? c->Index() : 0;
}

void TConnectAsk::Move() {
  TOBJ::Move();
  AddScreenBands(W);
  if (!W.WindowActive()) return;
  if (const int32_t move = vertical_.Step(W.Pad ? W.Pad->AxisY : 0)) {
    if (auto* c = W.ResolveAs<TGlassCursor>(cursor_)) c->Step(move);
    W.PlaySoundEffect(sound::kSelect, 0, 100);
  }
  if (TakeDecide()) {
    W.Settings.AutoUpload = Choice() == 1;
    // The name entry comes next; without it, the tutorial it leads to.
    if (!SpawnObject(W, ObjectClassKnown("TNameEntry2") ? "TNameEntry2" : "TTutorial", {1}))
      W.Transition = TTransition::Difficulty;
    W.PlaySoundEffect(sound::kDecide, 1, 100);
    Kill();
    return;
  }
  if (TakeCancel()) {
    // Cancel leaves AutoUpload as it was.
    W.Transition = TTransition::Title;
    Kill();
  }
}
