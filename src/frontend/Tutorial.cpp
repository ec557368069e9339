/*
 * Runs the tutorial as an object that puts the world into demo play. It spawns the on-screen
 * keyboard, a ship and a caption list, and each update lets script kScript drive them through the
 * IScriptTutorialOwner calls. Kill, from the script or from a fresh shot press, sends the flow to
 * the difficulty select. Destroy then removes the captions and keyboard and clears the demo and
 * ending flags.
 */
#include "frontend/Tutorial.h"

#include "frontend/TutorialKeys.h"
#include "hud/MenuItems.h"
#include "input/Inputs.h"
#include "objects/ObjectFactory.h"
#include "player/ShipBase.h"
#include "world/World.h"

VL_REGISTER_OBJECT(TTutorial);

TTutorial::TTutorial(TOBJList& World) : TOBJ(World), W(World) {
  Name = "TTutorial";
  Kind = ObjKind::System;
  W.DemoRunning = true;
  W.HiScore = 0;
  W.State = TPlayState::Playing;
  // The ship flies by the record the script writes, not by the keys.
  W.EndingRunning = true;
  W.Replay.ClearCurrent();
  keyboard_ = SpawnIn<TKeyBoard>(W)->Handle();
  captions_ = std::make_unique<TCursorList>(W);
  if (TOBJ* ship = SpawnObject(W, "TJiki", {kShipX, kShipY})) {
    ship_ = ship->Handle();
    // Only a ship derived from TShipBase is put into its entry move.
    if (auto* s = dynamic_cast<TShipBase*>(ship)) s->StartEntry();
  }
  W.Services.Flow->AddHud(W);
  W.Services.Scripts->ResetScript(kScript);
}

TTutorial::~TTutorial() = default;

void TTutorial::Move() {
  TOBJ::Move();
  W.Services.Scripts->RunScript(W, kScript, this);
  if (Dead) return;  // the script ended it
  // The latch clears only on release, so a shot must be let go and pressed again to skip.
  if (!Inputs[0]) skipLatch_ = false;
  if (Inputs[0] && !skipLatch_ && W.WindowActive()) {
    skipLatch_ = true;
    InputLatch[0] = true;
    Kill();
  }
}

void TTutorial::Kill() {
  // The guard keeps a second Kill from setting the transition again.
  if (Dead) return;
  TOBJ::Kill();
  W.Transition = TTransition::Difficulty;
}

void TTutorial::Destroy() {
  captions_.reset();
  if (TOBJ* k = W.ResolveLive(keyboard_)) k->Kill();
  W.EndingRunning = false;
  W.DemoRunning = false;
  TOBJ::Destroy();
}

void TTutorial::TutorialInput(const TReplayRecord& R) {
  if (auto* k = W.ResolveAs<TKeyBoard>(keyboard_)) k->ShowKeys(R.Horizontal, R.Vertical, R.Buttons[0], R.Buttons[1], R.Buttons[2]);
}

void TTutorial::DismissAll(int32_t Dx, int32_t Dy) {
  if (captions_) captions_->DismissAll(Dx, Dy);
}

void TTutorial::AddItem(const TScriptCursorItem& I) {
  if (captions_)
    captions_->AddItem(I.Text, I.X, I.Y, I.Spacing, I.BarWidth, I.SlideDelay, I.TextStyle, I.Style, I.Alignment,
                       static_cast<uint8_t>(I.Red), static_cast<uint8_t>(I.Green), static_cast<uint8_t>(I.Blue));
}

size_t TTutorial::CaptionCount() const { return captions_ ? captions_->Count() : 0; }
